// One signed-in user's outbox: the one writer of the tracked records kept for that user and the
// one sender of them. Consoles, the activity sampler and the screenshot feed hand it records and
// read its state; it outlives them, so a console that ends never writes or sends anything, and
// what it handed over still goes out (a session's stop at the sign-in screen included).
//
// Each record is its own entry under its own id, kept before its first attempt leaves. A record
// whose attempt got no answer may be on the backend all the same: it is read back from the
// session's history (shots by session and image, activity by session, application, title and
// length counted against what the history could hold before the attempt) a minute after the
// attempt, and sent again only when it is not there. One flush runs at a time; a record refused
// for now waits its own back-off, so it never holds back the others.
import { monotonicMs } from '../clock';
import { Store } from '../store';
import type { ActivitySegment, SessionId, TrackingApi } from '../tracking-api';
import type { KeptEntry, KeptStore } from './kept-store';
import {
  type HistoryFacts,
  type IdleRecord,
  type OutboxRecord,
  type SegmentRecord,
  historyFacts,
  readRecord,
  segmentKey,
  shotKey,
} from './records';

export const outboxTiming = {
  // A request refused for now is tried again after 10 s, doubling to 5 minutes while it keeps
  // being refused. While the backend gives no answer at all, the rounds pause 10 s, doubling to
  // 30 s, so that what waits goes out within half a minute of its return.
  firstRetryMs: 10_000,
  maxRetryMs: 300_000,
  maxAwayMs: 30_000,
  // An attempt without an answer is read back no sooner than a minute after it began: a backend
  // that hung has stored it or dropped it by then.
  settleMs: 60_000,
  // Activity goes out in one batch per 30 s, not per segment.
  flushMs: 30_000,
};

// The most records one user's outbox keeps (the host's file takes 2,000 entries). Past it, new
// screenshots, segments and idle periods are not kept, and the employee is told; a session's
// stop is always taken.
export const outboxBound = 1_800;
const batchLimit = 200;

export type OutboxApi = Pick<
  TrackingApi,
  'registerScreenshot' | 'sendActivityBatch' | 'sendActivity' | 'stopSession' | 'startIdle' | 'endIdle' | 'history' | 'logout'
>;

export interface OutboxDeps {
  api: OutboxApi;
  store: KeptStore;
  log: { error(...args: unknown[]): void; warn(...args: unknown[]): void };
  monotonic?: () => number;
  wall?: () => number;
  // Hands a shot taken under another user to that user's outbox; false when there is none.
  route?: (owner: string, imagePath: string) => boolean;
  // Records an earlier version of the program kept in the web view's storage, taken over once.
  legacy?: () => { records: OutboxRecord[]; forget(): void };
}

export interface OutboxView {
  // One line for the employee when the records cannot all be kept on this computer; "" when they can.
  notice: string;
  waiting: number;
}

interface Entry {
  id: string;
  record: OutboxRecord;
  failures: number;
  // Monotonic times: not before `nextAt`; a record tried without an answer not before `settleAt`.
  nextAt: number;
  settleAt: number;
  madeAt: number;
  inFlight: boolean;
}

type Outcome = 'done' | 'again' | 'no answer';

const ok = (status: number) => status >= 200 && status < 300;

// Refused now, maybe not later: a server error, a time-out, a rate limit, or an expired sign-in
// (a later sign-in of the same user brings a token that works). Any other 4xx is for good.
function mayRetry(status: number): boolean {
  return status >= 500 || status === 401 || status === 408 || status === 429 || status < 400;
}

function randomId(): string {
  if (typeof crypto !== 'undefined' && typeof crypto.randomUUID === 'function') return crypto.randomUUID();
  return `${Date.now().toString(36)}-${Math.random().toString(36).slice(2)}`;
}

async function replyField(response: Response, field: string): Promise<unknown> {
  try {
    const reply: unknown = JSON.parse(await response.text());
    return reply !== null && typeof reply === 'object' ? (reply as Record<string, unknown>)[field] : undefined;
  } catch {
    return undefined;
  }
}

function failureText(error: unknown): string {
  if (typeof error === 'string') return error;
  if (error instanceof Error) return error.message;
  return String(error);
}

// The tag the screenshot loop carries into each shot: the tracking session, then the user key,
// within the host's 256 characters.
export function shotOwnerTag(user: string, sessionId: SessionId): string {
  return `${String(sessionId)}|${user}`.slice(0, 256);
}

// The session of a tag made for `user`, or null when the tag is another user's.
export function taggedSession(tag: string, user: string): SessionId | null {
  const bar = tag.indexOf('|');
  if (bar <= 0) return null;
  const session = tag.slice(0, bar);
  if (tag !== shotOwnerTag(user, session)) return null;
  return /^\d+$/.test(session) && Number.isSafeInteger(Number(session)) ? Number(session) : session;
}

export const notKeptNotice = (reason: string) =>
  `Tracked records cannot be saved on this computer (${reason}); they are sent from memory while the program runs.`;
export const boundNotice = `The backend has not taken tracked records for a long time: ${outboxBound} are waiting, the most this program keeps, and newer activity is not being recorded.`;

export class Outbox {
  readonly view = new Store<OutboxView>({ notice: '', waiting: 0 });
  private entries = new Map<string, Entry>();
  private token = '';
  private readonly loaded: Promise<void>;
  private begun = false;
  private flushing: Promise<void> | null = null;
  private again = false;
  private timer: ReturnType<typeof setTimeout> | null = null;
  private ticker: ReturnType<typeof setInterval> | null = null;
  // No answer at all: rounds pause, backing off while the backend stays away.
  private awayFailures = 0;
  private awayUntil = 0;
  // Per session: segments the backend holds by key, as last read plus those delivered since.
  private known = new Map<string, Map<string, number>>();
  private writes: Promise<void> = Promise.resolve();
  private storeFailure = '';
  // Entries dropped while the store could not be written, to drop at the next write that works.
  private unwrittenDrops = new Set<string>();
  private overBound = false;
  // Tokens whose sign-out request waits until this user's stops have gone.
  private revokes: string[] = [];
  private readonly idleListeners = new Set<(duration: number) => void>();
  private readonly mono: () => number;
  private readonly wall: () => number;

  constructor(
    readonly user: string,
    private readonly deps: OutboxDeps,
  ) {
    this.mono = deps.monotonic ?? monotonicMs;
    this.wall = deps.wall ?? Date.now;
    this.loaded = this.load();
  }

  // The user's latest token; kept after a sign-out, so what waits still goes out with it.
  setToken(token: string): void {
    if (!token || token === this.token) return;
    this.token = token;
    this.awayUntil = 0;
    if (this.begun) void this.flush();
  }

  // ---- Records handed in ----

  addShot(sessionId: SessionId, imagePath: string): void {
    const key = shotKey(sessionId, imagePath);
    for (const entry of this.entries.values()) {
      if (entry.record.kind === 'shot' && shotKey(entry.record.session_id, entry.record.image_path) === key) return;
    }
    if (!this.add({ kind: 'shot', session_id: sessionId, image_path: imagePath, tried: null })) return;
    if (this.begun) void this.flush();
  }

  // Whether a shot of this tag was taken under this user (an untagged one counts as this user's).
  ownsShot(owner: string): boolean {
    return owner === '' || taggedSession(owner, this.user) !== null;
  }

  // A shot the host announced. `owner` is the tag the screenshot loop was started with (the user
  // and session it was taken in); without one (an older host) the shot belongs to `current`, the
  // session the console holds. False when the shot is not this user's: it is then handed to its
  // own user's outbox, or dropped, and never registered here.
  takeShot(owner: string, imagePath: string, current: SessionId | null): boolean {
    if (owner === '') {
      if (current !== null) this.addShot(current, imagePath);
      return true;
    }
    const session = taggedSession(owner, this.user);
    if (session !== null) {
      this.addShot(session, imagePath);
      return true;
    }
    if (!this.deps.route?.(owner, imagePath)) {
      this.deps.log.warn('A screenshot of another signed-in user was not registered.');
    }
    return false;
  }

  // A segment as its latest sample measured it: `open` while its window is still in front. The
  // same id replaces the earlier form of the same segment.
  keepSegment(id: string, segment: Omit<ActivitySegment, 'is_idle'>, open: boolean): void {
    const record: SegmentRecord = { kind: 'segment', ...segment, open, tried: null };
    const entry = this.entries.get(id);
    if (entry) {
      if (entry.record.kind !== 'segment' || entry.inFlight || !entry.record.open) return;
      entry.record = record;
      this.persist([entry], []);
      return;
    }
    this.add(record, id);
  }

  // An open segment that ended too short to send.
  dropOpenSegment(id: string): void {
    const entry = this.entries.get(id);
    if (entry?.record.kind === 'segment' && entry.record.open) this.remove(entry);
  }

  startIdle(sessionId: SessionId, idleSeconds: number): string | null {
    const id = randomId();
    const record: IdleRecord = { kind: 'idle', session_id: sessionId, idle_seconds: idleSeconds, idle_id: null, ended: false, tried: null };
    if (!this.add(record, id)) return null;
    if (this.begun) void this.flush();
    return id;
  }

  endIdle(id: string): void {
    const entry = this.entries.get(id);
    if (entry?.record.kind !== 'idle' || entry.record.ended) return;
    entry.record = { ...entry.record, ended: true };
    this.persist([entry], []);
    if (this.begun) void this.flush();
  }

  // Whether the period has its backend id (the start was answered).
  idleStarted(id: string): boolean {
    const entry = this.entries.get(id);
    return entry?.record.kind === 'idle' && entry.record.idle_id !== null;
  }

  // Hears the backend's duration of each idle period this outbox ends.
  onIdleEnded(listener: (duration: number) => void): () => void {
    this.idleListeners.add(listener);
    return () => this.idleListeners.delete(listener);
  }

  // A session opened by this program: the backend holds no activity of it yet.
  sessionOpened(sessionId: SessionId): void {
    this.known.set(String(sessionId), new Map());
  }

  // Closes a session on the backend, now or, when it cannot be reached, as soon as it answers.
  // Resolves once the first try has ended: true when the backend has taken the stop.
  async stopSession(sessionId: SessionId): Promise<boolean> {
    let id: string | null = null;
    for (const entry of this.entries.values()) {
      if (entry.record.kind === 'stop' && String(entry.record.session_id) === String(sessionId)) id = entry.id;
    }
    id ??= this.add({ kind: 'stop', session_id: sessionId, tried: null });
    if (!this.begun) return false;
    await this.flush();
    return id !== null && !this.entries.has(id);
  }

  // Sends the sign-out of `token` once no session stop is waiting: a token revoked first would
  // leave the stop nothing to go with.
  revokeWhenStopped(token: string): void {
    this.revokes.push(token);
    if (this.begun) void this.flush();
  }

  // What waits, in the order first kept (for the consoles' bookkeeping and the tests).
  waiting(kind?: OutboxRecord['kind']): OutboxRecord[] {
    const records = [...this.entries.values()].map((e) => e.record);
    return kind ? records.filter((r) => r.kind === kind) : records;
  }

  dropShots(): void {
    for (const entry of [...this.entries.values()]) if (entry.record.kind === 'shot' && !entry.inFlight) this.remove(entry);
  }

  // ---- Sending ----

  // The start-up of the user's first console: what the history it read tells (null when it could
  // not be read), then the first flush. Nothing is sent before it.
  async begin(history: unknown[] | null): Promise<void> {
    await this.loaded;
    if (history) this.learn(historyFacts(history, this.wall()));
    if (!this.begun) {
      this.begun = true;
      this.ticker = setInterval(() => void this.flush(), outboxTiming.flushMs);
    }
    await this.flush();
  }

  // One flush at a time: a call during a flush is answered when the flush running then has made
  // one more round.
  flush(): Promise<void> {
    if (this.flushing) {
      this.again = true;
      return this.flushing;
    }
    this.flushing = (async () => {
      try {
        do {
          this.again = false;
          await this.round();
        } while (this.again);
      } catch (error) {
        this.deps.log.error('Failed to send tracked records:', error);
      } finally {
        this.flushing = null;
        this.schedule();
      }
    })();
    return this.flushing;
  }

  // Ends the timers (the tests' clean-up; a running program keeps its outboxes).
  dispose(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    if (this.ticker !== null) clearInterval(this.ticker);
    this.timer = null;
    this.ticker = null;
    this.begun = false;
  }

  private async round(): Promise<void> {
    await this.loaded;
    if (!this.begun || !this.token) return;
    const now = this.mono();
    if (now < this.awayUntil) return;
    let due = [...this.entries.values()].filter((e) => this.isDue(e, now));
    const readBack = due.some(
      (e) =>
        (e.record.tried !== null && (e.record.kind === 'shot' || e.record.kind === 'segment')) ||
        (e.record.kind === 'segment' && !this.known.has(String(e.record.session_id))),
    );
    if (readBack) {
      const facts = await this.readHistory();
      if (facts === 'no answer') return;
      if (facts) this.learn(facts);
      due = due.filter((e) => this.entries.has(e.id) && this.isDue(e, this.mono()));
      // Without the history, what may be there already waits rather than risk a double.
      due = due.filter(
        (e) =>
          e.record.tried === null &&
          (e.record.kind !== 'segment' || this.known.has(String(e.record.session_id))),
      );
    }
    const idle = due.filter((e) => e.record.kind === 'idle');
    const shots = due.filter((e) => e.record.kind === 'shot');
    const segments = due.filter((e) => e.record.kind === 'segment');
    const stops = due.filter((e) => e.record.kind === 'stop');
    for (const entry of [...idle, ...shots]) {
      const outcome = entry.record.kind === 'idle' ? await this.sendIdle(entry) : await this.sendShot(entry);
      if (outcome === 'no answer') return;
    }
    for (let at = 0; at < segments.length; at += batchLimit) {
      if ((await this.sendSegments(segments.slice(at, at + batchLimit))) === 'no answer') return;
    }
    for (const entry of stops) if ((await this.sendStop(entry)) === 'no answer') return;
    await this.sendRevokes();
  }

  private isDue(entry: Entry, now: number): boolean {
    if (entry.inFlight || entry.nextAt > now) return false;
    const { record } = entry;
    if (record.kind === 'segment' && record.open) return false;
    if (record.kind === 'idle' && record.idle_id !== null && !record.ended) return false;
    return record.tried === null || record.kind === 'idle' || entry.settleAt <= now;
  }

  // The history, or null when the backend answered with something else than a history.
  private async readHistory(): Promise<HistoryFacts | null | 'no answer'> {
    try {
      const response = await this.deps.api.history(this.token);
      this.answered();
      if (!response.ok) return null;
      const reply: unknown = JSON.parse(await response.text());
      return Array.isArray(reply) ? historyFacts(reply, this.wall()) : null;
    } catch (error) {
      if (error instanceof SyntaxError) return null;
      this.noAnswer();
      return 'no answer';
    }
  }

  // Takes what the history holds: records it already has are forgotten; those it lacks lose their
  // attempt mark and may go again; segments longer than their session are dropped.
  private learn(facts: HistoryFacts): void {
    for (const [session, counts] of facts.segments) this.known.set(session, new Map(counts));
    const now = this.mono();
    const seen = new Map<string, number>();
    for (const entry of [...this.entries.values()]) {
      const { record } = entry;
      if (entry.inFlight) continue;
      if (record.kind === 'segment') {
        const span = facts.spans.get(String(record.session_id));
        if (span !== undefined && record.duration_seconds > span + 60) {
          this.deps.log.warn(
            `Kept activity of ${record.app_name} (${record.duration_seconds} s) is longer than its session (${span} s); dropped.`,
          );
          this.remove(entry);
          continue;
        }
      }
      // A shot the backend holds needs no registration, whatever its last reply said.
      if (record.kind === 'shot' && facts.shots.has(shotKey(record.session_id, record.image_path))) {
        this.remove(entry);
        continue;
      }
      if (record.tried === null || entry.settleAt > now) continue;
      if (record.kind === 'shot') {
        if (facts.shots.has(shotKey(record.session_id, record.image_path))) this.remove(entry);
        else this.untried(entry);
      } else if (record.kind === 'segment') {
        const key = segmentKey(record.session_id, record.app_name, record.window_title, record.duration_seconds);
        const held = facts.segments.get(String(record.session_id))?.get(key) ?? 0;
        const claimed = seen.get(key) ?? 0;
        // Stored when the history holds more of its kind than before the attempt, once the
        // earlier records of the same kind have claimed theirs.
        if (held > Math.max(record.tried.baseline ?? 0, claimed)) {
          seen.set(key, Math.max(record.tried.baseline ?? 0, claimed) + 1);
          this.remove(entry);
        } else {
          this.untried(entry);
        }
      }
    }
  }

  private untried(entry: Entry): void {
    entry.record = { ...entry.record, tried: null };
    this.persist([entry], []);
  }

  private async sendShot(entry: Entry): Promise<Outcome> {
    if (entry.record.kind !== 'shot') return 'done';
    const { session_id, image_path } = entry.record;
    return this.attempt([entry], () =>
      this.deps.api.registerScreenshot(this.token, { session_id, image_path, thumbnail_path: null }),
    ).then((reply) => {
      if (reply === 'no answer') return 'no answer';
      // 403: the backend takes no screenshots of this user.
      if (ok(reply.status) || reply.status === 403) {
        this.remove(entry);
        return 'done';
      }
      return this.refused([entry], reply.status, 'Screenshot registration');
    });
  }

  private async sendSegments(batch: Entry[]): Promise<Outcome> {
    if (batch.length === 0) return 'done';
    const segments = batch.map((e) => this.segmentOf(e));
    const reply = await this.attempt(batch, () => this.deps.api.sendActivityBatch(this.token, segments));
    if (reply === 'no answer') return 'no answer';
    const { status } = reply;
    if (ok(status)) {
      batch.forEach((e) => this.delivered(e));
      return 'done';
    }
    if (mayRetry(status)) return this.refused(batch, status, 'Activity');
    if (batch.length === 1 && status !== 404) return this.refused(batch, status, 'Activity');
    // No batch endpoint (404), or a batch refused as a whole: each segment alone, so that only
    // those refused alone are lost.
    for (const entry of batch) {
      const alone = await this.attempt([entry], () =>
        status === 404
          ? this.deps.api.sendActivity(this.token, this.segmentOf(entry))
          : this.deps.api.sendActivityBatch(this.token, [this.segmentOf(entry)]),
      );
      if (alone === 'no answer') return 'no answer';
      if (ok(alone.status)) this.delivered(entry);
      else this.refused([entry], alone.status, 'Activity');
    }
    return 'done';
  }

  private segmentOf(entry: Entry): ActivitySegment {
    const r = entry.record as SegmentRecord;
    return {
      session_id: r.session_id,
      app_name: r.app_name,
      window_title: r.window_title,
      duration_seconds: r.duration_seconds,
      is_idle: false,
    };
  }

  private delivered(entry: Entry): void {
    const r = entry.record as SegmentRecord;
    const key = segmentKey(r.session_id, r.app_name, r.window_title, r.duration_seconds);
    const counts = this.known.get(String(r.session_id)) ?? new Map<string, number>();
    this.known.set(String(r.session_id), counts);
    counts.set(key, (counts.get(key) ?? 0) + 1);
    this.remove(entry);
    // A record of the same kind still in doubt was tried before this one was stored: what it
    // may find in the history now holds one more that is not its own.
    for (const other of this.entries.values()) {
      const o = other.record;
      if (o.kind !== 'segment' || o.tried === null) continue;
      if (segmentKey(o.session_id, o.app_name, o.window_title, o.duration_seconds) !== key) continue;
      other.record = { ...o, tried: { ...o.tried, baseline: (o.tried.baseline ?? 0) + 1 } };
      this.persist([other], []);
    }
  }

  private async sendIdle(entry: Entry): Promise<Outcome> {
    const record = entry.record as IdleRecord;
    if (record.idle_id === null) {
      // A period that ended before its start went out, or that an earlier run never opened, can no
      // longer be placed: the backend ends a period at the moment it is told. A start without an
      // answer is sent again while the stretch lasts (the backend offers no way to read it back).
      if (record.ended || entry.madeAt < 0) return this.idleLost(entry);
      // The backend dates the start from the idle seconds sent, so a later try adds the seconds
      // passed since, and records the same start.
      const passed = Math.max(0, Math.floor((this.mono() - entry.madeAt) / 1000));
      const seconds = record.idle_seconds + passed;
      const reply = await this.attempt([entry], () => this.deps.api.startIdle(this.token, record.session_id, seconds));
      if (reply === 'no answer') return 'no answer';
      if (!ok(reply.status)) return this.refused([entry], reply.status, 'Idle start');
      const idleId = await replyField(reply, 'idle_id');
      if (typeof idleId !== 'number' && typeof idleId !== 'string') return this.idleLost(entry);
      entry.record = { ...(entry.record as IdleRecord), idle_id: idleId, tried: null };
      this.persist([entry], []);
      if (!(entry.record as IdleRecord).ended) return 'done';
    }
    // Ending a period twice changes nothing on the backend: no answer only means again, later.
    const idleId = (entry.record as IdleRecord).idle_id;
    const reply = await this.once(entry, () => this.deps.api.endIdle(this.token, idleId));
    if (reply === 'no answer') return 'no answer';
    if (ok(reply.status) || !mayRetry(reply.status)) {
      this.remove(entry);
      const seconds = Number(ok(reply.status) ? await replyField(reply, 'duration') : undefined);
      if (Number.isFinite(seconds)) this.idleListeners.forEach((listener) => listener(seconds));
      return 'done';
    }
    return this.refused([entry], reply.status, 'Idle end');
  }

  private idleLost(entry: Entry): Outcome {
    this.deps.log.warn('An idle period could not be recorded: it ended before the backend took its start.');
    this.remove(entry);
    return 'done';
  }

  // One request that the backend may safely get twice (a stop, an idle end): no attempt mark.
  private async once(entry: Entry, send: () => Promise<Response>): Promise<Response | 'no answer'> {
    entry.inFlight = true;
    try {
      const response = await send();
      this.answered();
      return response;
    } catch {
      this.backOff([entry]);
      this.noAnswer();
      return 'no answer';
    } finally {
      entry.inFlight = false;
    }
  }

  // A stop changes nothing on a session already closed, so it is simply sent again.
  private async sendStop(entry: Entry): Promise<Outcome> {
    const { session_id } = entry.record;
    const reply = await this.once(entry, () => this.deps.api.stopSession(this.token, session_id));
    if (reply === 'no answer') return 'no answer';
    if (ok(reply.status) || !mayRetry(reply.status)) {
      this.remove(entry);
      return 'done';
    }
    return this.refused([entry], reply.status, 'Session stop');
  }

  private async sendRevokes(): Promise<void> {
    if (this.revokes.length === 0 || this.waiting('stop').length > 0) return;
    const tokens = this.revokes;
    this.revokes = [];
    for (const token of tokens) await this.deps.api.logout(token).catch(() => {});
  }

  // One request for `batch`: each is marked as tried and kept so before the request leaves. The
  // reply, or 'no answer'.
  private async attempt(batch: Entry[], send: () => Promise<Response>): Promise<Response | 'no answer'> {
    const baselines = new Map<string, number>();
    for (const entry of batch) {
      const r = entry.record;
      let baseline: number | undefined;
      if (r.kind === 'segment') {
        const key = segmentKey(r.session_id, r.app_name, r.window_title, r.duration_seconds);
        const doubtful = [...this.entries.values()].filter(
          (e) =>
            e !== entry &&
            e.record.kind === 'segment' &&
            (e.record.tried !== null || e.inFlight) &&
            segmentKey(e.record.session_id, e.record.app_name, e.record.window_title, e.record.duration_seconds) === key,
        ).length;
        baseline = (this.known.get(String(r.session_id))?.get(key) ?? 0) + doubtful + (baselines.get(key) ?? 0);
        baselines.set(key, (baselines.get(key) ?? 0) + 1);
      }
      entry.inFlight = true;
      entry.record = { ...r, tried: baseline === undefined ? { atWall: this.wall() } : { atWall: this.wall(), baseline } };
    }
    await this.persist(batch, []);
    try {
      const response = await send();
      this.answered();
      for (const entry of batch) {
        entry.inFlight = false;
        entry.record = { ...entry.record, tried: null };
      }
      return response;
    } catch {
      const now = this.mono();
      for (const entry of batch) {
        entry.inFlight = false;
        entry.settleAt = now + outboxTiming.settleMs;
      }
      this.backOff(batch);
      this.noAnswer();
      return 'no answer';
    }
  }

  // Refused for now: the records wait their own back-off; refused for good: dropped, said in the log.
  private refused(batch: Entry[], status: number, what: string): Outcome {
    if (mayRetry(status)) {
      this.backOff(batch);
      this.persist(batch, []);
      return 'again';
    }
    for (const entry of batch) {
      const r = entry.record;
      const named = r.kind === 'segment' ? `${what} segment of ${r.app_name} (${r.duration_seconds} s)` : what;
      this.deps.log.warn(`${named} refused by the backend (status ${status}); dropped.`);
      this.remove(entry);
    }
    return 'done';
  }

  private backOff(batch: Entry[]): void {
    const now = this.mono();
    for (const entry of batch) {
      entry.failures += 1;
      entry.nextAt = now + Math.min(outboxTiming.maxRetryMs, outboxTiming.firstRetryMs * 2 ** (entry.failures - 1));
    }
  }

  private answered(): void {
    this.awayFailures = 0;
    this.awayUntil = 0;
  }

  private noAnswer(): void {
    this.awayFailures += 1;
    this.awayUntil =
      this.mono() + Math.min(outboxTiming.maxAwayMs, outboxTiming.firstRetryMs * 2 ** (this.awayFailures - 1));
  }

  // The next round: when the earliest waiting record is due (the 30 s tick covers new activity).
  private schedule(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
    if (!this.begun || !this.token) return;
    const now = this.mono();
    let next = Infinity;
    for (const entry of this.entries.values()) {
      if (entry.inFlight) continue;
      const r = entry.record;
      if ((r.kind === 'segment' && r.open) || (r.kind === 'idle' && r.idle_id !== null && !r.ended)) continue;
      if (entry.failures === 0 && r.tried === null && r.kind === 'segment') continue;
      next = Math.min(next, Math.max(entry.nextAt, r.tried !== null && r.kind !== 'idle' ? entry.settleAt : 0));
    }
    if (this.revokes.length > 0) next = Math.min(next, now);
    if (next === Infinity) return;
    next = Math.max(next, this.awayUntil);
    this.timer = setTimeout(
      () => {
        this.timer = null;
        void this.flush();
      },
      Math.max(50, next - now),
    );
  }

  // ---- Keeping ----

  private add(record: OutboxRecord, id = randomId()): string | null {
    if (record.kind !== 'stop' && this.entries.size >= outboxBound) {
      if (!this.overBound) this.deps.log.error(boundNotice);
      this.overBound = true;
      this.updateView();
      return null;
    }
    const entry: Entry = { id, record, failures: 0, nextAt: 0, settleAt: 0, madeAt: this.mono(), inFlight: false };
    this.entries.set(id, entry);
    this.persist([entry], []);
    return id;
  }

  private remove(entry: Entry): void {
    if (!this.entries.delete(entry.id)) return;
    if (this.overBound && this.entries.size < outboxBound) this.overBound = false;
    this.persist([], [entry.id]);
  }

  // Writes in the order they were asked for; a write that fails leaves the records in memory and
  // the line shown, and the next write that works puts the whole outbox back.
  private persist(put: Entry[], drop: string[]): Promise<void> {
    this.updateView();
    const putNow = put.map((e) => ({ id: e.id, record: e.record }));
    this.writes = this.writes.then(async () => {
      await this.loaded;
      let entries: KeptEntry[] = putNow.filter((e) => this.entries.has(e.id));
      let drops = drop;
      if (this.storeFailure) {
        entries = [...this.entries.values()].map((e) => ({ id: e.id, record: e.record }));
        drops = [...new Set([...this.unwrittenDrops, ...drop])].filter((id) => !this.entries.has(id));
      }
      if (entries.length === 0 && drops.length === 0) return;
      try {
        await this.deps.store.update(entries, drops);
        this.unwrittenDrops.clear();
        this.setStoreFailure('');
      } catch (error) {
        for (const id of drops) this.unwrittenDrops.add(id);
        this.setStoreFailure(failureText(error));
      }
    });
    return this.writes;
  }

  private setStoreFailure(reason: string): void {
    if (reason && !this.storeFailure) this.deps.log.error('Tracked records could not be kept:', reason);
    this.storeFailure = reason;
    this.updateView();
  }

  private updateView(): void {
    const notice = this.storeFailure ? notKeptNotice(this.storeFailure) : this.overBound ? boundNotice : '';
    this.view.set({ notice, waiting: this.entries.size });
  }

  // Reads the user's kept records, checks each, and takes over those an earlier version kept in
  // the web view's storage. What is not a record is dropped with a line in the log.
  private async load(): Promise<void> {
    let kept: KeptEntry[] = [];
    try {
      kept = await this.deps.store.load();
    } catch (error) {
      this.setStoreFailure(failureText(error));
    }
    const loaded = new Map<string, Entry>();
    const bad: string[] = [];
    const now = this.mono();
    const wallNow = this.wall();
    const take = (id: string, value: unknown) => {
      const record = readRecord(value);
      if (typeof record === 'string') {
        this.deps.log.warn(`A kept tracking record was not readable (${record}); dropped.`);
        bad.push(id);
        return;
      }
      // A period left open by an earlier run is ended now, before its session is closed.
      const fixed = record.kind === 'idle' && record.idle_id !== null ? { ...record, ended: true } : record;
      // Records of an earlier run, tried without an answer: read back a minute after that try
      // (the whole minute when the clock says the try lies ahead).
      const since = record.tried ? wallNow - record.tried.atWall : 0;
      const wait = since < 0 ? outboxTiming.settleMs : Math.max(0, outboxTiming.settleMs - since);
      loaded.set(id, { id, record: fixed, failures: 0, nextAt: 0, settleAt: now + wait, madeAt: -1, inFlight: false });
    };
    for (const entry of kept.slice(0, outboxBound)) take(entry.id, entry.record);
    const legacy = this.deps.legacy?.();
    for (const record of legacy?.records ?? []) take(randomId(), record);
    // Records handed in while the store was read come after those kept before.
    for (const [id, entry] of this.entries) if (!loaded.has(id)) loaded.set(id, entry);
    this.entries = loaded;
    this.updateView();
    if (this.storeFailure) return;
    // One write: the checked records (an idle period now ended, those taken over), without the bad.
    const rewrite = [...loaded.values()].map((e) => ({ id: e.id, record: e.record }));
    try {
      await this.deps.store.update(rewrite, bad);
      legacy?.forget();
    } catch (error) {
      this.setStoreFailure(failureText(error));
    }
  }
}
