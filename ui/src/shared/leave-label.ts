// The text of a leave range's type pill, the same in both consoles: "Medical" for a stored half
// day, then the hours, the medical duration, the day count of a multi-day annual range or the
// special leave's kind in parentheses.
export interface LeaveLabelFacts {
  type: string;
  hours?: number | null;
  medicalDuration?: string | null;
  specialType?: string | null;
  specialOther?: string | null;
  dayCount: number;
}

export function leaveTypeText({ type, hours, medicalDuration, specialType, specialOther, dayCount }: LeaveLabelFacts): string {
  const shown = type === 'Half Day' ? 'Medical' : type;
  if (type === 'Short Leave' && hours) return `${shown} (${hours}h)`;
  if (type === 'Medical') return `${shown} (${medicalDuration === 'half_day' ? 'Half Day' : 'Full Day'})`;
  if (type === 'Half Day') return `${shown} (Half Day)`;
  if (type === 'Annual' && dayCount > 1) return `${shown} (${dayCount} days)`;
  if (type === 'Special Leave' && specialType) return `${shown} (${specialType === 'Other' ? specialOther || 'Other' : specialType})`;
  return shown;
}
