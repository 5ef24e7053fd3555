import { act, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ingestLogText, runSynchronization, syncPeriodMs, type SyncRunner } from './sync';
import { fakeBackend, fakeIo, fakeTerminal, pagedReply, type BackendRoute } from './testing/fake-io';
import { useAutoSync } from './timers';
import type { ConnectorConfig } from './types';

const config: ConnectorConfig = { base_url: 'http://127.0.0.1:81', api_token: 'tok-terminal-123456', auto_sync_enabled: true };

describe('the automatic period', () => {
  it.each([
    [undefined, 5],
    [null, 5],
    [0, 5],
    [0.5, 1],
    [1, 1],
    [60, 60],
  ])('sync_interval_minutes %s gives %i minutes', (minutes, expected) => {
    expect(syncPeriodMs({ sync_interval_minutes: minutes })).toBe(expected * 60_000);
  });
});

describe('the ingest log line', () => {
  it.each([
    [{}, 'Snapshot accepted. Seen: 7; imported: unknown; skipped: unknown.'],
    [{ message: '', run: { transactions_seen: 0, transactions_imported: 0, transactions_skipped: 0 } }, 'Snapshot accepted. Seen: 0; imported: 0; skipped: 0.'],
    [{ message: 'Imported.', run: { transactions_imported: 5 } }, 'Imported. Seen: 7; imported: 5; skipped: unknown.'],
  ])('%j', (body, text) => {
    expect(ingestLogText(body, 7)).toBe(text);
  });
});

function runner(ingest: BackendRoute, transactions = 3) {
  const terminal = fakeTerminal((r) => {
    if (r.url.pathname === '/iclock/api/transactions/') return pagedReply(Array.from({ length: transactions }, (_, i) => ({ id: i })), r);
    return pagedReply([{ id: 1 }], r);
  });
  const call = fakeBackend({
    'GET /biometric/provisioning/pending': () => ({ status: 200, body: { tasks: [] } }),
    'POST /biometric/local-connector/ingest': ingest,
  });
  const busy: boolean[] = [];
  let reloads = 0;
  const io: SyncRunner & ReturnType<typeof fakeIo> = Object.assign(fakeIo({ call, terminal }), {
    lock: { current: false },
    setBusy: (b: boolean) => busy.push(b),
    reloadOverview: () => {
      reloads += 1;
    },
  });
  return { io, call, busy, reloads: () => reloads };
}

describe('a synchronisation run', () => {
  it('sends the three lists in one snapshot with a 60 s limit and reports the backend reply', async () => {
    const { io, call, busy, reloads } = runner(() => ({ status: 200, body: { message: 'Imported 3.', run: { transactions_seen: 3, transactions_imported: 3, transactions_skipped: 0 } } }));
    await runSynchronization(io, config);
    const ingest = call.seen.find((c) => c.path === '/biometric/local-connector/ingest')!;
    expect(Object.keys(ingest.json as object)).toEqual(['devices', 'employees', 'transactions']);
    expect((ingest.json as { transactions: unknown[] }).transactions).toHaveLength(3);
    expect(ingest.limitMs).toBe(60_000);
    expect(io.notices).toEqual([null, { type: 'success', text: 'Imported 3.' }]);
    expect(busy).toEqual([true, false]);
    expect(reloads()).toBe(1);
    expect(io.lock.current).toBe(false);
    expect(io.logs.map((l) => `${l.stage}/${l.status}`)).toEqual([
      'Local read/info',
      'Local read/success',
      'Backend upload/info',
      'Backend upload/success',
    ]);
  });

  it('a failed silent run still shows its error', async () => {
    const { io, busy } = runner(() => ({ status: 413 }));
    await runSynchronization(io, config, true);
    const text = 'Request failed. (HTTP 413: POST http://localhost:8000/biometric/local-connector/ingest)';
    expect(io.logs.at(-1)).toEqual({ stage: 'Synchronization', status: 'error', message: text });
    expect(io.notices).toEqual([{ type: 'error', text }]);
    expect(busy).toEqual([]);
  });

  it('a run while another holds the lock does nothing at all', async () => {
    const { io, call } = runner(() => ({ status: 200 }));
    io.lock.current = true;
    await runSynchronization(io, config, true);
    expect(call.seen).toEqual([]);
    expect(io.logs).toEqual([]);
    expect(io.lock.current).toBe(true);
  });
});

describe('automatic synchronisation timer', () => {
  afterEach(() => vi.useRealTimers());

  it('runs one period after the connection, keeps the period, and counts from zero after a settings change', () => {
    vi.useFakeTimers();
    const run = vi.fn();
    const { rerender, unmount } = renderHook(({ cfg, date }) => useAutoSync(cfg, run, [date]), {
      initialProps: { cfg: { ...config, sync_interval_minutes: 5 } as ConnectorConfig | null, date: '2026-07-12' },
    });
    act(() => vi.advanceTimersByTime(5 * 60_000 - 1));
    expect(run).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(1));
    expect(run).toHaveBeenCalledTimes(1);
    act(() => vi.advanceTimersByTime(5 * 60_000));
    expect(run).toHaveBeenCalledTimes(2);

    // a saved interval of 2 minutes, 4 minutes into the period: the new period starts now
    act(() => vi.advanceTimersByTime(4 * 60_000));
    rerender({ cfg: { ...config, sync_interval_minutes: 2 }, date: '2026-07-12' });
    act(() => vi.advanceTimersByTime(2 * 60_000 - 1));
    expect(run).toHaveBeenCalledTimes(2);
    act(() => vi.advanceTimersByTime(1));
    expect(run).toHaveBeenCalledTimes(3);
    expect(run.mock.calls[2][0].sync_interval_minutes).toBe(2);

    // a change of the overview date counts from zero too
    act(() => vi.advanceTimersByTime(60_000));
    rerender({ cfg: { ...config, sync_interval_minutes: 2 }, date: '2026-07-11' });
    act(() => vi.advanceTimersByTime(2 * 60_000 - 1));
    expect(run).toHaveBeenCalledTimes(3);
    act(() => vi.advanceTimersByTime(1));
    expect(run).toHaveBeenCalledTimes(4);

    // automatic synchronisation off, then disconnected: no more runs
    rerender({ cfg: { ...config, auto_sync_enabled: false }, date: '2026-07-11' });
    act(() => vi.advanceTimersByTime(60 * 60_000));
    rerender({ cfg: null, date: '2026-07-11' });
    act(() => vi.advanceTimersByTime(60 * 60_000));
    expect(run).toHaveBeenCalledTimes(4);
    unmount();
  });
});
