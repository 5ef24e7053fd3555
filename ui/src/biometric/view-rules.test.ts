// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { biometricShortName, formatBiometricDateTime, formatBiometricTime, httpErrorText, replyDetailText, timeInputValue } from './biometric-text';
import type { BiometricDailySummary, EmployeeTrackingDay } from './types';
import { deviceRecordText, editHistoryTooltip, filterMappings, filterSummaries, showTrackingAlert, trackingHistory } from './view-rules';

describe('error texts', () => {
  const url = 'http://localhost:8000/biometric/overview?date=2026-07-12&search=ab';
  it.each([
    [404, {}, `Backend endpoint is not deployed (HTTP 404): GET ${url}`],
    [401, { detail: 'x' }, `Authentication failed or expired (HTTP 401): GET ${url}`],
    [403, undefined, `HR permission was rejected (HTTP 403): GET ${url}`],
    [422, { detail: [{ msg: 'field required' }] }, `Request failed. (HTTP 422: GET ${url})`],
    [500, { detail: 'Boom', message: 'ignored' }, `Boom (HTTP 500: GET ${url})`],
    [502, { message: 'Gateway' }, `Gateway (HTTP 502: GET ${url})`],
  ])('%i %j', (status, body, text) => {
    expect(httpErrorText(status, body, 'get', url)).toBe(text);
  });

  it('replyDetailText reads detail, then message, then the fallback', () => {
    expect(replyDetailText(null, 'F')).toBe('F');
    expect(replyDetailText({ detail: 5, message: 'M' }, 'F')).toBe('M');
  });
});

describe('formatters', () => {
  it.each([
    ['Nimal Perera Silva', 'PERERA SILVA'],
    ['  nimal ', 'NIMAL'],
    ['   ', ''],
  ])('biometricShortName(%j)', (name, text) => {
    expect(biometricShortName(name)).toBe(text);
  });

  it('times in the local zone; unreadable values as sent', () => {
    expect(formatBiometricTime('2026-07-12T03:05:00Z')).toMatch(/^0?8:35/);
    expect(timeInputValue('2026-07-12T12:40:00Z')).toBe('18:10');
    expect(timeInputValue('later')).toBe('');
    expect(formatBiometricTime('later')).toBe('later');
    expect(formatBiometricDateTime('not a date')).toBe('not a date');
    expect(formatBiometricDateTime('')).toBe('—');
  });
});

const row = (fields: Partial<BiometricDailySummary>): BiometricDailySummary => ({
  id: 1,
  date: '2026-07-12',
  emp_code: 'e001',
  employee: { id: 7, name: 'Nimal Perera', email: 'nimal@veraro.test' },
  raw_exception_code: 'missing_checkout',
  ...fields,
});

describe('the tracking alert needs all four conditions', () => {
  const stopped: Record<string, EmployeeTrackingDay> = { '7': { sessions: [{ id: 1, is_active: false }], has_active_session: false } };
  it.each<[string, BiometricDailySummary, Record<string, EmployeeTrackingDay>, boolean]>([
    ['all hold', row({}), stopped, true],
    ['another day', row({ date: '2026-07-11' }), stopped, false],
    ['unmatched', row({ employee: null }), stopped, false],
    ['no tracking that day', row({}), {}, false],
    ['no sessions', row({}), { '7': { sessions: [], has_active_session: false } }, false],
    ['still tracking', row({}), { '7': { sessions: [{ id: 1, is_active: true }], has_active_session: true } }, false],
    ['checked out', row({ raw_exception_code: null }), stopped, false],
  ])('%s', (_name, summary, days, shown) => {
    expect(showTrackingAlert(summary, '2026-07-12', days)).toBe(shown);
  });
});

describe('searches and marks', () => {
  it('presence search ignores case and blanks', () => {
    const rows = [row({}), row({ id: 2, emp_code: 'X9', employee: { name: 'Kamala', email: 'k@veraro.test' } })];
    expect(filterSummaries(rows, ' E001 ').map((r) => r.id)).toEqual([1]);
    expect(filterSummaries(rows, 'VERARO').map((r) => r.id)).toEqual([1, 2]);
    expect(filterSummaries(rows, '   ')).toHaveLength(2);
    expect(filterMappings([{ id: 1, emp_code: 'Z1', biometric_name: 'Ravi K' }], 'ravi')).toHaveLength(1);
  });

  it('edit history tooltip and the device record', () => {
    expect(editHistoryTooltip(row({ is_manually_adjusted: true, has_ignored_punch: true }))).toBe(
      'HR manually adjusted this record · One or more punches were ignored — click for details',
    );
    expect(editHistoryTooltip(row({}))).toBeNull();
    const t = '2026-07-12T03:00:00Z';
    expect(deviceRecordText({ id: 1, device_first_punch: t, device_last_punch: t })).toMatch(/ → Not recorded$/);
    expect(deviceRecordText({ id: 1, raw_first_punch: t, device_last_punch: '2026-07-12T12:00:00Z' })).not.toContain('Not recorded');
  });

  it('tracking history sums the sessions and finds the last stopped one', () => {
    const history = trackingHistory({
      sessions: [
        { id: 2, check_in: '2026-07-12T06:00:00Z', check_out: '2026-07-12T08:00:00Z', total_seconds: 7200, is_active: false },
        { id: 1, check_in: '2026-07-12T03:00:00Z', check_out: '2026-07-12T05:00:00Z', total_seconds: 'x' as unknown as number, is_active: false },
        { id: 3, check_in: '2026-07-12T09:00:00Z', is_active: true },
      ],
    });
    expect(history.sessions.map((s) => s.id)).toEqual([1, 2, 3]);
    expect(history.totalSeconds).toBe(7200);
    expect(history.lastStopped?.id).toBe(2);
  });
});
