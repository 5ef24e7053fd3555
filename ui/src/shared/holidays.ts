// The holiday calendar's free-text fields read into their few known values.

export type HolidayType = 'Public' | 'Mercantile' | 'Company';
export type HolidayStatus = 'Scheduled' | 'Postponed' | 'Cancelled';

export function normalizeHolidayType(type?: string | null): HolidayType {
  const text = (type ?? 'Public').trim().toLowerCase();
  if (text.includes('mercantile')) return 'Mercantile';
  if (text.includes('company')) return 'Company';
  return 'Public';
}

// "Holiday", "Announcement", "Event", or the category's own text when it is none of them.
export function normalizeHolidayCategory(category?: string | null): string {
  const text = (category ?? 'Holiday').trim();
  const lower = text.toLowerCase();
  if (lower.includes('announcement') || lower.includes('notice')) return 'Announcement';
  if (lower.includes('event') || lower.includes('upcoming')) return 'Event';
  if (lower === 'holiday') return 'Holiday';
  return text || 'Holiday';
}

export function normalizeHolidayStatus(status?: string | null): HolidayStatus {
  const text = (status ?? 'Scheduled').trim().toLowerCase();
  if (text === 'postponed') return 'Postponed';
  if (text === 'cancelled') return 'Cancelled';
  return 'Scheduled';
}

export function isCalendarCategory(category?: string | null): boolean {
  const normalized = normalizeHolidayCategory(category);
  return normalized === 'Holiday' || normalized === 'Announcement' || normalized === 'Event';
}
