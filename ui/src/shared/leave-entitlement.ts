// The annual leave entitlement both consoles apply: nothing before the first anniversary of
// joining, a share by the joining quarter in the anniversary's year, the policy's total from the
// year after. Dates are local calendar days (YYYY-MM-DD read as local midnight).

// The local midnight of a YYYY-MM-DD key, or null when the key does not read as one.
export function parseDateKey(key: string | null | undefined): Date | null {
  if (!key) return null;
  const [y, m, d] = key.split('-').map((part) => Number(part));
  if (!y || !m || !d || !Number.isFinite(y) || !Number.isFinite(m) || !Number.isFinite(d)) {
    return null;
  }
  return new Date(y, m - 1, d);
}

function anniversaryOf(joined: Date): Date {
  // 29 February plus one year rolls over to 1 March, as the local calendar does.
  return new Date(joined.getFullYear() + 1, joined.getMonth(), joined.getDate());
}

// The annual days of a calendar year: none before the first anniversary's year, a share by the
// joining quarter in that year (7, 5, 3, 2, whatever the total), the policy's total afterwards.
export function annualEntitlementForYear(joiningDate: string | null | undefined, year: number, total = 7): number {
  const joined = parseDateKey(joiningDate);
  if (!joined) return total;
  const anniversary = anniversaryOf(joined);
  if (year < anniversary.getFullYear()) return 0;
  if (year > anniversary.getFullYear()) return total;
  const month = joined.getMonth();
  if (month <= 2) return 7;
  if (month <= 5) return 5;
  if (month <= 8) return 3;
  return 2;
}

// The entitlement on one day: none before the first anniversary, else that year's.
export function annualEntitlementOn(joiningDate: string | null | undefined, date: Date, total = 7): number {
  const joined = parseDateKey(joiningDate);
  if (!joined) return total;
  if (date.getTime() < anniversaryOf(joined).getTime()) return 0;
  return annualEntitlementForYear(joiningDate, date.getFullYear(), total);
}

// The annual days available on `date`: its entitlement plus what the previous year's entitlement
// left over after `takenLastYear` approved days.
export function annualDaysWithCarryOver(joiningDate: string | null | undefined, date: Date, takenLastYear: number, total = 7): number {
  const carryOver = Math.max(0, annualEntitlementForYear(joiningDate, date.getFullYear() - 1, total) - takenLastYear);
  return annualEntitlementOn(joiningDate, date, total) + carryOver;
}
