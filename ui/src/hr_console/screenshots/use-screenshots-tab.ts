// The Screenshots tab's state: the library's reloads, the filters, the open employee and the
// selection, the preview, and the deletion dialog with its request.
import { useCallback, useState } from 'react';
import { apiErrorText } from '../../shared/hr-text';
import type { HrConsoleContext } from '../kit/console-context';
import { apiPath, failureMessage, hrRequest, replyObject } from '../kit/hr-api';
import { useRequestSequence } from '../kit/request-sequence';
import type { ScreenshotLibrary } from '../kit/records';
import type { StatusNotice } from '../kit/types';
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
import { loadScreenshotLibrary as loadLibrary, screenshotLibraryPath } from './screenshot-loaders';
import { libraryTotal, type EmployeeScreenshots, type HrScreenshot, type ScreenshotOwner } from './screenshot-library';

// `stored` and `store`: the library as the console holds it (its loads fill it too).
export function useScreenshots(token: string, stored: ScreenshotLibrary, store: (library: ScreenshotLibrary) => void) {
  const library = stored.groups;
  const [loading, setLoading] = useState(false);
  const [search, setSearch] = useState('');
  const [dateFilter, setDateFilterState] = useState('');
  const [owner, setOwner] = useState<ScreenshotOwner | null>(null);
  const [selection, setSelection] = useState<Set<number>>(() => new Set());
  const [pending, setPending] = useState<ScreenshotDeletion | null>(null);
  const [phrase, setPhrase] = useState('');
  const [deletingKey, setDeletingKey] = useState<string | null>(null);
  const [notice, setNotice] = useState<StatusNotice | null>(null);
  const [preview, setPreview] = useState<HrScreenshot | null>(null);
  const loads = useRequestSequence();

  // "Refresh", "Retry" and the reload after a deletion; only the latest reply is kept.
  const loadScreenshotLibrary = useCallback(async () => {
    const ticket = loads.next();
    setLoading(true);
    const result = await loadLibrary(token);
    if (!loads.isCurrent(ticket)) return;
    store(result);
    setLoading(false);
  }, [token, loads, store]);

  const emptySelection = () => setSelection(new Set());

  const openDeletion = (deletion: ScreenshotDeletion | null) => {
    if (!deletion) return;
    setPending(deletion);
    setPhrase('');
  };

  const closeDeletion = () => {
    if (deletingKey) return;
    setPending(null);
    setPhrase('');
  };

  const confirmDeletion = async () => {
    if (!pending || deletingKey) return;
    const request = deletionRequest(pending, phrase);
    if (!request) return;
    const deletion = pending;
    setDeletingKey(deletionKey(deletion));
    setNotice(null);
    try {
      const reply =
        request.kind === 'one'
          ? await hrRequest(token, apiPath('tracking', 'hr', 'screenshots', request.screenshotId), { method: 'DELETE' })
          : await hrRequest(token, screenshotLibraryPath, { method: 'DELETE', json: request.body });
      if (!reply.ok) {
        setNotice({ type: 'error', message: apiErrorText(reply.body, 'Failed to delete screenshots') });
        return;
      }
      setNotice({ type: 'success', message: deletedNotice(deletion.kind, replyObject(reply.body)) });
      emptySelection();
      if (deletion.kind === 'employee') setOwner(null);
      setPending(null);
      setPhrase('');
      void loadScreenshotLibrary();
    } catch (failure) {
      setNotice({ type: 'error', message: failureMessage(failure, 'Failed to delete screenshots.') });
    } finally {
      setDeletingKey(null);
    }
  };

  const openEmployee = (employee: ScreenshotOwner) => {
    setOwner(employee);
    emptySelection();
    setSearch('');
  };

  return {
    library,
    total: libraryTotal(library),
    loading,
    loadError: stored.error,
    search,
    setSearch,
    dateFilter,
    setDateFilter: (key: string) => {
      setDateFilterState(key);
      emptySelection();
    },
    // The open employee's group; it stays open, empty, when the reloaded library has none of
    // their screenshots left.
    group: owner ? (library.find((g) => g.employee.id === owner.id) ?? { employee: owner, screenshots: [] }) : null,
    openEmployee,
    // Going back keeps the search of the employee view, as only opening empties it.
    backToLibrary: () => {
      setOwner(null);
      emptySelection();
    },
    selection,
    setSelection,
    toggleSelected: (id: number) =>
      setSelection((current) => {
        const next = new Set(current);
        if (next.has(id)) next.delete(id);
        else next.add(id);
        return next;
      }),
    preview,
    setPreview,
    notice,
    pending,
    phrase,
    setPhrase,
    deletingKey,
    askDeleteOne: (shot: HrScreenshot) => openDeletion(singleDeletion(shot.id)),
    askDeleteEmployee: (group: EmployeeScreenshots) => openDeletion(employeeDeletion(group.employee)),
    askDeleteSelected: () => openDeletion(selectedDeletion(selection)),
    askDeleteAll: () => openDeletion(allDeletion(libraryTotal(library))),
    closeDeletion,
    confirmDeletion,
    loadScreenshotLibrary,
  };
}

export type ScreenshotsTabState = ReturnType<typeof useScreenshots>;

// The tab's state as the console keeps it, the library among the console's lists.
export function useScreenshotsTab(ctx: HrConsoleContext): ScreenshotsTabState {
  return useScreenshots(ctx.token, ctx.lists.screenshotLibrary, ctx.set.setScreenshotLibrary);
}
