// @vitest-environment node
import { describe, expect, it } from 'vitest';
import {
  allDeletion,
  deletedNotice,
  deletionKey,
  deletionRequest,
  employeeDeletion,
  selectedDeletion,
  singleDeletion,
  type ScreenshotDeletion,
} from './screenshot-deletion';
import {
  employeeView,
  libraryTotal,
  libraryView,
  readScreenshotLibrary,
  screenshotLabel,
  toggleVisible,
  type EmployeeScreenshots,
} from './screenshot-library';

const nimal = { id: 4, name: 'Nimal Kumara Perera', email: 'nimal@veraro.test', role: 'Developer' };

describe('screenshot deletion', () => {
  it.each<[string, ScreenshotDeletion | null, string, unknown]>([
    ['one screenshot', singleDeletion(17), '', { kind: 'one', screenshotId: 17 }],
    ['an employee', employeeDeletion(nimal), '', { kind: 'body', body: { employee_id: 4 } }],
    ['a selection', selectedDeletion(new Set([3, 9])), '', { kind: 'body', body: { screenshot_ids: [3, 9] } }],
    ['everything, phrase typed', allDeletion(12), 'DELETE', { kind: 'body', body: {} }],
    ['everything, phrase in lower case', allDeletion(12), 'delete', null],
    ['everything, phrase with a blank', allDeletion(12), 'DELETE ', null],
    ['everything, nothing typed', allDeletion(12), '', null],
  ])('%s sends %j', (_what, deletion, phrase, request) => {
    expect(deletion).not.toBeNull();
    expect(deletionRequest(deletion!, phrase)).toEqual(request);
  });

  it.each([
    ['a missing screenshot id', () => singleDeletion(undefined)],
    ['a screenshot id as text', () => singleDeletion('17')],
    ['a fractional screenshot id', () => singleDeletion(1.5)],
    ['a screenshot id of 0', () => singleDeletion(0)],
    ['no employee', () => employeeDeletion(null)],
    ['an employee without an id', () => employeeDeletion({ ...nimal, id: Number(undefined) })],
    ['an empty selection', () => selectedDeletion([])],
    ['a selection holding a non-id', () => selectedDeletion([3, Number.NaN])],
  ])('%s opens no deletion at all', (_what, open) => {
    expect(open()).toBeNull();
  });

  it('never turns a target whose id went missing into the empty body', () => {
    const employee = employeeDeletion(nimal)!;
    const broken = { ...employee, employee: { ...nimal, id: undefined as unknown as number } };
    expect(deletionRequest(broken, '')).toBeNull();
    expect(deletionRequest({ ...selectedDeletion([3])!, screenshotIds: [] }, '')).toBeNull();
    // Only the confirmation of the delete-all action, with its own phrase, sends {}.
    expect(deletionRequest({ ...allDeletion(3), requirePhrase: '' }, '')).toBeNull();
  });

  it('confirmation texts and keys of the four kinds', () => {
    expect(singleDeletion(17)).toMatchObject({ title: 'Delete Screenshot', confirmLabel: 'Delete Screenshot' });
    expect(employeeDeletion(nimal)).toMatchObject({
      message: 'Delete all screenshots for KUMARA PERERA from Cloudinary and the database.',
      confirmLabel: 'Delete Employee Screenshots',
    });
    expect(selectedDeletion([5])).toMatchObject({
      message: 'Delete 1 selected screenshot from Cloudinary and the database.',
      confirmLabel: 'Delete Selected (1)',
    });
    expect(selectedDeletion([5, 6])?.message).toBe('Delete 2 selected screenshots from Cloudinary and the database.');
    expect(allDeletion(12)).toMatchObject({
      message: 'Delete all 12 screenshots from Cloudinary and remove all screenshot records from the database.',
      requirePhrase: 'DELETE',
    });
    expect([singleDeletion(17)!, employeeDeletion(nimal)!, selectedDeletion([1])!, allDeletion(1)].map(deletionKey)).toEqual([
      'shot-17',
      'employee-4',
      'selected',
      'all',
    ]);
  });

  it.each<[ScreenshotDeletion['kind'], Record<string, unknown>, string]>([
    ['single', {}, 'Deleted 1 screenshot.'],
    ['employee', {}, 'Deleted 0 screenshots.'],
    ['selected', {}, 'Deleted 0 screenshots.'],
    ['all', {}, 'Deleted 0 screenshots.'],
    ['single', { deleted_count: 0 }, 'Deleted 0 screenshots.'],
    ['selected', { deleted_count: 0 }, 'Deleted 0 screenshots.'],
    ['employee', { deleted_count: 1 }, 'Deleted 1 screenshot.'],
    ['all', { deleted_count: 42 }, 'Deleted 42 screenshots.'],
    ['selected', { deleted_count: '3' }, 'Deleted 3 screenshots.'],
    ['single', { deleted_count: null }, 'Deleted 1 screenshot.'],
  ])('%s with the reply %j: %s', (kind, reply, notice) => {
    expect(deletedNotice(kind, reply)).toBe(notice);
  });
});

describe('screenshot library', () => {
  const library: EmployeeScreenshots[] = readScreenshotLibrary({
    employees: [
      {
        employee: nimal,
        screenshots: [
          { id: 1, image_url: 'https://img/1.jpg', captured_at: '2026-03-09T04:00:00Z', active_app: 'Code', session_id: 31 },
          // 18:45 UTC on 9 March is already 10 March in Colombo.
          { id: 2, image_url: '/static/2.jpg', captured_at: '2026-03-09T18:45:00Z', window_title: 'Budget.xlsx', session_id: 31 },
          { id: 3, image_url: 'shot.jpg', session_id: 32 },
        ],
      },
      { employee: { id: 5, name: 'Kamala Silva', email: 'kamala@veraro.test', role: 'QA' }, screenshots: [] },
      { employee: { id: 6, name: 'Ruwan', email: 'ruwan@veraro.test', role: 'Designer' }, screenshots: [{ id: 7, image_url: 'https://img/7.jpg', captured_at: '2026-03-10T05:00:00Z', active_app: 'Figma' }] },
      { screenshots: [{ id: 9 }] },
      'junk',
    ],
  });

  it('reads the groups of the reply and nothing from anything else', () => {
    expect(library.map((g) => g.employee.id)).toEqual([4, 5, 6]);
    expect(libraryTotal(library)).toBe(4);
    expect(readScreenshotLibrary({})).toEqual([]);
    expect(readScreenshotLibrary({ employees: 'none' })).toEqual([]);
    expect(readScreenshotLibrary(null)).toEqual([]);
  });

  it.each([
    ['', '', [[4, [2, 1, 3]], [6, [7]]]],
    ['', '2026-03-10', [[4, [2]], [6, [7]]]],
    ['', '2026-03-09', [[4, [1]]]],
    ['figma', '', [[6, [7]]]],
    ['kumara perera', '', [[4, [2, 1, 3]]]],
    ['budget', '2026-03-09', []],
    ['  CODE ', '', [[4, [2, 1, 3]]]],
    ['ruwan@', '', [[6, [7]]]],
  ])('library view, search %j and date %j', (search, date, groups) => {
    expect(libraryView(library, search, date).map((g) => [g.employee.id, g.screenshots.map((s) => s.id)])).toEqual(groups);
  });

  it.each([
    ['', '', [1, 2, 3]],
    ['', '2026-03-10', [2]],
    ['32', '', [3]],
    ['budget', '', [2]],
    ['code', '2026-03-10', []],
  ])('employee view, search %j and date %j', (search, date, ids) => {
    expect(employeeView(library[0].screenshots, search, date).map((s) => s.id)).toEqual(ids);
  });

  it('selects the visible screenshots, or clears them when all are selected', () => {
    const some = toggleVisible(new Set([9]), [1, 2]);
    expect([...some].sort()).toEqual([1, 2, 9]);
    expect([...toggleVisible(some, [1, 2])]).toEqual([9]);
    expect([...toggleVisible(new Set([1]), [1, 2])].sort()).toEqual([1, 2]);
  });

  it.each([
    [{ id: 1, image_url: '', active_app: 'Code', window_title: 'x' }, 'Code'],
    [{ id: 1, image_url: '', window_title: 'Budget.xlsx' }, 'Budget.xlsx'],
    [{ id: 1, image_url: '', session_id: 31 }, 'Session #31'],
  ])('label of %j', (shot, label) => expect(screenshotLabel(shot)).toBe(label));
});
