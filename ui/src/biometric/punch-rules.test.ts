// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { punchStateLabel } from './biometric-text';
import { derivedPunchStates, punchHistoryRows } from './punch-rules';
import type { BiometricDailySummary, BiometricPunch } from './types';

const punch = (id: number, code: string, time: string, fields: Partial<BiometricPunch> = {}): BiometricPunch => ({
  id,
  emp_code: code,
  punch_time: `2026-07-12T${time}:00+05:30`,
  ...fields,
});

describe('derived punch states', () => {
  const labels = (punches: BiometricPunch[]) => {
    const states = derivedPunchStates(punches);
    return punches.map((p) => punchStateLabel(states.get(String(p.id))));
  };

  it.each<[string, BiometricPunch[], string[]]>([
    ['alternate in time order', [punch(1, 'E1', '08:00'), punch(2, 'E1', '12:00'), punch(3, 'E1', '17:00')], ['Check-in', 'Check-out', 'Check-in']],
    [
      'an ignored punch gets no state and the next moves up',
      [punch(1, 'E1', '08:00'), punch(2, 'E1', '12:00', { is_ignored: true }), punch(3, 'E1', '17:00')],
      ['Check-in', '—', 'Check-out'],
    ],
    ['received newest first', [punch(3, 'E1', '17:00'), punch(2, 'E1', '12:00'), punch(1, 'E1', '08:00')], ['Check-in', 'Check-out', 'Check-in']],
    [
      'each employee counts on his own',
      [punch(1, 'E1', '08:00'), punch(2, 'E2', '08:30'), punch(3, 'E1', '17:00'), punch(4, 'E2', '09:00')],
      ['Check-in', 'Check-in', 'Check-out', 'Check-out'],
    ],
    ['only ignored punches', [punch(1, 'E1', '08:00', { is_ignored: true })], ['—']],
  ])('%s', (_name, punches, expected) => {
    expect(labels(punches)).toEqual(expected);
  });

  it.each([
    [undefined, '—'],
    ['', '—'],
    [0, 'Check-in'],
    ['1', 'Check-out'],
    [4, 'OT In'],
    [255, 'Unspecified'],
    [9, '9'],
    ['constructor', 'constructor'],
  ])('punchStateLabel(%j) = %s', (value, label) => {
    expect(punchStateLabel(value)).toBe(label);
  });
});

describe('punch history rows', () => {
  const summary = (fields: Partial<BiometricDailySummary>): BiometricDailySummary => ({
    id: 40,
    emp_code: 'E1',
    is_manually_adjusted: true,
    adjusted_by: { name: 'Asha HR' },
    ...fields,
  });
  const punches = [punch(2, 'E1', '17:30', { verify_type: 'manual' }), punch(1, 'E1', '08:10'), punch(9, 'E2', '08:00')];

  it('adds the manual check-in when the correction moved it by a whole minute or more, in time order', () => {
    const rows = punchHistoryRows('E1', punches, [
      summary({ raw_first_punch: '2026-07-12T08:10:00+05:30', first_punch: '2026-07-12T08:00:00+05:30' }),
    ]);
    expect(rows.map((r) => [r.id, r.is_manual, r.is_manual ? r.manual_label : '', r.adjusted_by])).toEqual([
      ['manual-checkin-40', true, 'Manual Check-in', 'Asha HR'],
      [1, false, '', 'Asha HR'],
      [2, true, 'Manual Checkout', 'Asha HR'],
    ]);
  });

  it('a move within the same minute adds no row; without a name the entry is by HR', () => {
    const rows = punchHistoryRows('E1', punches, [
      summary({ raw_first_punch: '2026-07-12T08:10:05+05:30', first_punch: '2026-07-12T08:10:55+05:30', adjusted_by: null }),
    ]);
    expect(rows.map((r) => r.id)).toEqual([1, 2]);
    expect(rows[0].adjusted_by).toBe('HR');
  });

  it('no summary: only the punches of the code', () => {
    expect(punchHistoryRows('E2', punches, []).map((r) => r.id)).toEqual([9]);
  });
});
