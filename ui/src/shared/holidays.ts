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

export interface BuiltInHoliday {
  id: string;
  date: string;
  name: string;
  type: HolidayType;
  source: 'Official';
}

const official = (id: string, date: string, name: string, type: HolidayType): BuiltInHoliday => ({
  id,
  date,
  name,
  type,
  source: 'Official',
});

// The year's official public holidays, built into the console: the holiday calendar shows them
// beside the stored items and the progress report counts their dates as non-working days.
// Holidays of other years come from the backend only.
export const builtInPublicHolidays: readonly BuiltInHoliday[] = [
  official('lk-2026-01-03-duruthu', '2026-01-03', 'Duruthu Full Moon Poya Day', 'Public'),
  official('lk-2026-01-15-thai-pongal', '2026-01-15', 'Tamil Thai Pongal Day', 'Mercantile'),
  official('lk-2026-02-01-navam', '2026-02-01', 'Navam Full Moon Poya Day', 'Public'),
  official('lk-2026-02-04-independence', '2026-02-04', 'Independence Day', 'Mercantile'),
  official('lk-2026-02-15-mahasivarathri', '2026-02-15', 'Mahasivarathri Day', 'Public'),
  official('lk-2026-03-02-medin', '2026-03-02', 'Medin Full Moon Poya Day', 'Public'),
  official('lk-2026-03-21-ramazan', '2026-03-21', 'Id-Ul-Fitre (Ramazan Festival Day)', 'Public'),
  official('lk-2026-04-01-bak', '2026-04-01', 'Bak Full Moon Poya Day', 'Public'),
  official('lk-2026-04-03-good-friday', '2026-04-03', 'Good Friday', 'Public'),
  official('lk-2026-04-13-new-year-eve', '2026-04-13', 'Day prior to Sinhala & Tamil New Year Day', 'Mercantile'),
  official('lk-2026-04-14-new-year', '2026-04-14', 'Sinhala & Tamil New Year Day', 'Mercantile'),
  official('lk-2026-05-01-vesak', '2026-05-01', 'Vesak Full Moon Poya Day', 'Public'),
  official('lk-2026-05-01-may-day', '2026-05-01', "May Day (International Workers' Day)", 'Mercantile'),
  official('lk-2026-05-02-vesak-following', '2026-05-02', 'Day following Vesak Full Moon Poya Day', 'Mercantile'),
  official('lk-2026-05-28-hadji', '2026-05-28', 'Id-Ul-Alha (Hadji Festival Day)', 'Public'),
  official('lk-2026-05-30-adhi-poson', '2026-05-30', 'Adhi Poson Full Moon Poya Day', 'Public'),
  official('lk-2026-06-29-poson', '2026-06-29', 'Poson Full Moon Poya Day', 'Public'),
  official('lk-2026-07-29-esala', '2026-07-29', 'Esala Full Moon Poya Day', 'Public'),
  official('lk-2026-08-26-milad', '2026-08-26', "Milad-Un-Nabi (Holy Prophet's Birthday)", 'Mercantile'),
  official('lk-2026-08-27-nikini', '2026-08-27', 'Nikini Full Moon Poya Day', 'Public'),
  official('lk-2026-09-26-binara', '2026-09-26', 'Binara Full Moon Poya Day', 'Public'),
  official('lk-2026-10-25-vap', '2026-10-25', 'Vap Full Moon Poya Day', 'Public'),
  official('lk-2026-11-08-deepawali', '2026-11-08', 'Deepawali Festival Day', 'Public'),
  official('lk-2026-11-24-ill', '2026-11-24', 'Ill Full Moon Poya Day', 'Public'),
  official('lk-2026-12-23-unduwap', '2026-12-23', 'Unduwap Full Moon Poya Day', 'Public'),
  official('lk-2026-12-25-christmas', '2026-12-25', 'Christmas Day', 'Mercantile'),
];
