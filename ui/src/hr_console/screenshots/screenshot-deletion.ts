// The four kinds of screenshot deletion: the confirmation each opens, the request it sends and
// the notice of its reply. A request names its target by verified integer ids only; the empty
// body that deletes the whole library comes from nothing but the delete-all confirmation with
// its phrase typed, so a missing or unreadable id can never widen a deletion to everything.
import { shortDisplayName } from '../../shared/hr-text';
import type { ScreenshotOwner } from './screenshot-library';

export type ScreenshotDeletionKind = 'single' | 'employee' | 'selected' | 'all';

export interface ScreenshotDeletion {
  kind: ScreenshotDeletionKind;
  screenshotId?: number;
  employee?: ScreenshotOwner;
  screenshotIds?: number[];
  title: string;
  message: string;
  dangerNote: string;
  confirmLabel: string;
  requirePhrase?: string;
}

export const deleteAllPhrase = 'DELETE';

export const isRecordId = (value: unknown): value is number =>
  typeof value === 'number' && Number.isSafeInteger(value) && value > 0;

const plural = (n: number, word: string) => `${word}${n === 1 ? '' : 's'}`;

// Each returns none when its target is not a verified id (or list of ids).
export function singleDeletion(screenshotId: unknown): ScreenshotDeletion | null {
  if (!isRecordId(screenshotId)) return null;
  return {
    kind: 'single',
    screenshotId,
    title: 'Delete Screenshot',
    message: 'This screenshot will be removed from Cloudinary and its database record will be deleted.',
    dangerNote: 'This action cannot be undone.',
    confirmLabel: 'Delete Screenshot',
  };
}

export function employeeDeletion(employee: ScreenshotOwner | null | undefined): ScreenshotDeletion | null {
  if (!employee || !isRecordId(employee.id)) return null;
  return {
    kind: 'employee',
    employee,
    title: 'Delete Employee Screenshots',
    message: `Delete all screenshots for ${shortDisplayName(employee.name)} from Cloudinary and the database.`,
    dangerNote: 'The employee record remains, but all of their screenshot evidence will be removed.',
    confirmLabel: 'Delete Employee Screenshots',
  };
}

export function selectedDeletion(ids: Iterable<unknown>): ScreenshotDeletion | null {
  const list = [...ids];
  if (list.length === 0 || !list.every(isRecordId)) return null;
  const n = list.length;
  return {
    kind: 'selected',
    screenshotIds: list,
    title: 'Delete Selected Screenshots',
    message: `Delete ${n} selected ${plural(n, 'screenshot')} from Cloudinary and the database.`,
    dangerNote: 'Only the selected screenshots will be removed.',
    confirmLabel: `Delete Selected (${n})`,
  };
}

export function allDeletion(libraryTotal: number): ScreenshotDeletion {
  return {
    kind: 'all',
    title: 'Delete All Screenshots',
    message: `Delete all ${libraryTotal} screenshots from Cloudinary and remove all screenshot records from the database.`,
    dangerNote: 'This is the final cleanup action for the entire screenshot library.',
    confirmLabel: 'Delete All Screenshots',
    requirePhrase: deleteAllPhrase,
  };
}

// The key of a running deletion, which disables its own control.
export function deletionKey(deletion: ScreenshotDeletion): string {
  if (deletion.kind === 'single') return `shot-${deletion.screenshotId}`;
  if (deletion.kind === 'employee') return `employee-${deletion.employee?.id}`;
  return deletion.kind;
}

export type DeletionRequest =
  | { kind: 'one'; screenshotId: number }
  | { kind: 'body'; body: { employee_id: number } | { screenshot_ids: number[] } | Record<string, never> };

// The request a confirmation sends, or none: while a required phrase differs from what was
// typed (exactly, case and blanks counting), or when its ids do not verify.
export function deletionRequest(deletion: ScreenshotDeletion, typedPhrase: string): DeletionRequest | null {
  if (deletion.requirePhrase !== undefined && typedPhrase !== deletion.requirePhrase) return null;
  switch (deletion.kind) {
    case 'single': {
      const id = deletion.screenshotId;
      return isRecordId(id) ? { kind: 'one', screenshotId: id } : null;
    }
    case 'employee': {
      const id = deletion.employee?.id;
      return isRecordId(id) ? { kind: 'body', body: { employee_id: id } } : null;
    }
    case 'selected': {
      const ids = deletion.screenshotIds ?? [];
      return ids.length > 0 && ids.every(isRecordId) ? { kind: 'body', body: { screenshot_ids: [...ids] } } : null;
    }
    case 'all':
      return deletion.requirePhrase === deleteAllPhrase ? { kind: 'body', body: {} } : null;
  }
}

// The success notice: the reply's `deleted_count` as it stands; only when it is absent, one for
// a single deletion and zero for the others.
export function deletedNotice(kind: ScreenshotDeletionKind, reply: Record<string, unknown>): string {
  const count = reply.deleted_count;
  const given = typeof count === 'number' ? count : typeof count === 'string' && count.trim() !== '' ? Number(count) : NaN;
  const n = Number.isFinite(given) ? given : kind === 'single' ? 1 : 0;
  return `Deleted ${n} ${plural(n, 'screenshot')}.`;
}
