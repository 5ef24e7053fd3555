// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { clockTime, durationLine, entryDuration, filterManualHours, manualEntryBody, manualEntryErrors, manualHoursList, normalizeManualHoursEntry } from './manual-hours-rules';

const form = { date: '2026-12-16', startTime: '09:00', endTime: '10:00', activityType: 'Office Meeting', reason: 'Planning', notes: '' };

describe('backend times', () => {
  it.each([
    ['9:00', '09:00'],
    ['09:00:00', '09:00'],
    ['9:5', '09:05'],
    [' 17:30 ', '17:30'],
    ['24:00', null],
    ['nine', null],
    [undefined, null],
  ])('%s reads %s', (value, time) => {
    expect(clockTime(value)).toBe(time);
  });
});

describe('normalizeManualHoursEntry', () => {
  it('reads either name of a field, with the defaults', () => {
    const entry = normalizeManualHoursEntry({ id: 4, employee_id: 9, start_time: '9:00', end_time: '10:30:00', entry_source: 'HR', hours: '1.5' });
    expect(entry).toMatchObject({ id: 4, employeeId: 9, employeeName: 'Unknown Employee', startTime: '09:00', endTime: '10:30', entrySource: 'employee', status: 'Pending', hours: 1.5, reason: '' });
    expect(normalizeManualHoursEntry({ entrySource: 'hr' }).entrySource).toBe('hr');
  });

  it.each([
    [[{ id: 1 }], 1],
    [{ data: [{ id: 1 }, { id: 2 }] }, 2],
    [{ results: [{ id: 1 }] }, 1],
    [{ requests: [] }, 0],
    ['nothing', 0],
  ])('takes the list from %o', (body, count) => {
    expect(manualHoursList(body)).toHaveLength(count);
  });
});

describe('the entry dialog', () => {
  const today = '2026-12-16';
  it.each([
    ['one hour', form, 1, {}],
    ['backwards times are refused (no crossing of midnight)', { ...form, startTime: '10:00', endTime: '09:30' }, 1, { endTime: 'End time must be later than start time.' }],
    ['"9:30" is earlier than "10:00"', { ...form, startTime: '9:30', endTime: '10:00' }, 1, {}],
    ['tomorrow is refused', { ...form, date: '2026-12-17' }, 1, { date: 'Future dates are not allowed.' }],
    ['everything missing', { ...form, date: '', startTime: '', endTime: '', reason: '  ' }, 0, { employees: 'Select at least one employee.', date: 'Select a work date.', startTime: 'Select a start time.', endTime: 'Select an end time.', reason: 'Enter a reason or description.' }],
  ])('%s', (_name, values, selected, errors) => {
    expect(manualEntryErrors(values, selected, false, today)).toEqual(errors);
  });

  it('refuses equal start and end times', () => {
    expect(manualEntryErrors({ ...form, startTime: '09:00', endTime: '9:00' }, 1, false, today)).toEqual({ endTime: 'End time must be later than start time.' });
  });

  it.each([
    ['09:00', '10:00', 'Duration: 1.00 hours per employee'],
    ['09:00', '09:01', 'Duration: 0.02 hours per employee'],
    ['00:00', '23:59', 'Duration: 23.98 hours per employee'],
    ['09:00', '09:00', 'Select a valid time range'],
    ['9:00', '09:00', 'Select a valid time range'],
    ['10:00', '09:30', 'Select a valid time range'],
    ['', '10:00', 'Select a valid time range'],
    ['09:00', '', 'Select a valid time range'],
  ])('the duration line of %s to %s: %s', (start, end, line) => {
    expect(durationLine(start, end)).toBe(line);
  });

  it('needs no employee selection for an edit', () => {
    expect(manualEntryErrors(form, 0, true, today)).toEqual({});
  });

  it('computes the duration and sends trimmed texts with empty notes as null', () => {
    expect(entryDuration('09:00', '10:00')).toBe(1);
    expect(entryDuration('9:15', '10:00')).toBe(0.75);
    expect(entryDuration('10:00', '09:30')).toBeNull();
    expect(manualEntryBody({ ...form, startTime: '9:00', reason: '  Planning ', notes: '   ' })).toEqual({ date: '2026-12-16', start_time: '09:00', end_time: '10:00', activity_type: 'Office Meeting', reason: 'Planning', notes: null });
  });
});

describe('filterManualHours', () => {
  const entries = [
    normalizeManualHoursEntry({ id: 1, employee_name: 'Nimal Perera', status: 'Pending', date: '2026-12-15', reason: 'Client visit' }),
    normalizeManualHoursEntry({ id: 2, employee_name: 'Ayesha Khan', status: 'Pending', date: '2026-12-14', entry_source: 'hr', activity_type: 'Training' }),
    normalizeManualHoursEntry({ id: 3, employee_name: 'Kamal Silva', status: 'Approved', date: '2026-12-15' }),
  ];
  it.each([
    [{ search: '', status: 'Pending', date: '2026-12-15' }, [1]],
    [{ search: 'hr added', status: 'all', date: '' }, [2]],
    [{ search: 'client', status: 'all', date: '' }, [1]],
    [{ search: 'employee request', status: 'all', date: '' }, [1, 3]],
  ])('%o', (filters, ids) => {
    expect(filterManualHours(entries, filters).map((e) => e.id)).toEqual(ids);
  });
});
