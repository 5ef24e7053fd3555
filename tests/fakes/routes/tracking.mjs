// /tracking, the employee side: work sessions, activity segments (in batches or one by one),
// idle periods, screenshot records and the history the console reads back. Everything sent is
// kept in `state.tracking` so that tests can count what arrived.
import { dateKeyOf, invalid, nowMs, requireUser } from '../lib/employee-time.mjs';

export function register(router, state) {
  const tracking = {
    sessions: [], // { id, email, device_uuid, check_in, check_out, total_seconds, is_active }
    activities: [], // { id, session_id, app_name, window_title, duration_seconds, is_idle, recorded_at, via }
    idlePeriods: [], // { idle_id, session_id, idle_seconds, started_at, ended_at, duration, deduction_percentage }
    screenshots: [], // { id, session_id, image_path, thumbnail_path, captured_at, app_context }
    nextId: 1,
  };
  state.tracking = tracking;
  const iso = (ms) => new Date(ms).toISOString();
  const id = () => tracking.nextId++;

  // For tests: a session of `email` (open unless `check_out` is given).
  state.addTrackingSession = (email, fields = {}) => {
    const session = {
      id: id(),
      email,
      device_uuid: 'seeded',
      check_in: iso(nowMs(state)),
      check_out: null,
      total_seconds: null,
      is_active: true,
      ...fields,
    };
    if (session.check_out) session.is_active = false;
    tracking.sessions.push(session);
    return session;
  };

  const ownSession = (ctx, sessionId) =>
    tracking.sessions.find((s) => s.id === Number(sessionId) && s.email === ctx.user.email) ?? null;
  const publicSession = ({ email, device_uuid, ...session }) => session;

  router.add('POST', '/tracking/start', (req, ctx) => {
    const refused = requireUser(ctx);
    if (refused) return refused;
    const deviceUuid = req.json?.device_uuid;
    if (typeof deviceUuid !== 'string' || deviceUuid === '') return invalid('device_uuid is required');
    const session = state.addTrackingSession(ctx.user.email, { device_uuid: deviceUuid });
    return { body: { session_id: session.id, check_in: session.check_in } };
  });

  router.add('POST', '/tracking/stop', (req, ctx) => {
    const refused = requireUser(ctx);
    if (refused) return refused;
    const session = ownSession(ctx, req.json?.session_id);
    if (!session) return { status: 404, body: { detail: 'Session not found' } };
    if (session.is_active) {
      const now = nowMs(state);
      session.check_out = iso(now);
      session.total_seconds = Math.max(0, Math.floor((now - Date.parse(session.check_in)) / 1000));
      session.is_active = false;
      state.recordedVersion = (state.recordedVersion ?? 0) + 1;
    }
    return { body: { session_id: session.id, total_seconds: session.total_seconds } };
  });

  router.add('GET', '/tracking/current-session', (req, ctx) => {
    const refused = requireUser(ctx);
    if (refused) return refused;
    const open = tracking.sessions.filter((s) => s.email === ctx.user.email && s.is_active).at(-1);
    return { body: open ? { has_active_session: true, session_id: open.id, check_in: open.check_in } : { has_active_session: false } };
  });

  router.add('GET', '/tracking/history', (req, ctx) => {
    const refused = requireUser(ctx);
    if (refused) return refused;
    const date = req.query.get('date');
    const sessions = tracking.sessions
      .filter((s) => s.email === ctx.user.email && (!date || dateKeyOf(Date.parse(s.check_in)) === date))
      .sort((a, b) => Date.parse(b.check_in) - Date.parse(a.check_in));
    return {
      body: sessions.map((session) => ({
        session: publicSession(session),
        activities: tracking.activities
          .filter((a) => a.session_id === session.id)
          .map(({ id: activityId, app_name, window_title, recorded_at, duration_seconds }) => ({
            id: activityId,
            app_name,
            window_title,
            recorded_at,
            duration_seconds,
          })),
        // Without those HR deleted from the library; newest first, as the sessions are, so the
        // console's feed, which takes them in reply order, reads newest first.
        screenshots: tracking.screenshots
          .filter((s) => s.session_id === session.id && !state.org?.deletedShots.has(s.id))
          .sort((a, b) => Date.parse(b.captured_at) - Date.parse(a.captured_at) || b.id - a.id)
          .map(({ id: shotId, image_path, captured_at, app_context }) => ({ id: shotId, image_path, captured_at, app_context })),
      })),
    };
  });

  function readSegment(ctx, segment) {
    if (!segment || typeof segment !== 'object') return 'an activity must be an object';
    if (!ownSession(ctx, segment.session_id)) return `session ${segment.session_id} is not yours`;
    if (typeof segment.app_name !== 'string') return 'app_name is required';
    if (!Number.isInteger(segment.duration_seconds) || segment.duration_seconds < 0) return 'duration_seconds must be a whole number';
    return null;
  }

  function keep(segment, via) {
    tracking.activities.push({
      id: id(),
      session_id: Number(segment.session_id),
      app_name: segment.app_name,
      window_title: String(segment.window_title ?? ''),
      duration_seconds: segment.duration_seconds,
      is_idle: segment.is_idle === true,
      recorded_at: iso(nowMs(state)),
      via,
    });
  }

  router.add('POST', '/tracking/activity/batch', (req, ctx) => {
    const refused = requireUser(ctx);
    if (refused) return refused;
    const list = req.json?.activities;
    if (!Array.isArray(list)) return invalid('activities must be a list');
    for (const segment of list) {
      const problem = readSegment(ctx, segment);
      if (problem) return invalid(problem);
    }
    list.forEach((segment) => keep(segment, 'batch'));
    return { status: 201, body: { saved: list.length } };
  });

  router.add('POST', '/tracking/activity', (req, ctx) => {
    const refused = requireUser(ctx);
    if (refused) return refused;
    const problem = readSegment(ctx, req.json);
    if (problem) return invalid(problem);
    keep(req.json, 'single');
    return { status: 201, body: { saved: 1 } };
  });

  router.add('POST', '/tracking/idle/start', (req, ctx) => {
    const refused = requireUser(ctx);
    if (refused) return refused;
    const { session_id: sessionId, idle_seconds: idleSeconds } = req.json ?? {};
    if (!ownSession(ctx, sessionId)) return { status: 404, body: { detail: 'Session not found' } };
    if (!Number.isFinite(idleSeconds) || idleSeconds < 0) return invalid('idle_seconds must be a number');
    const now = nowMs(state);
    const period = {
      idle_id: id(),
      session_id: Number(sessionId),
      idle_seconds: idleSeconds,
      started_at: iso(now - idleSeconds * 1000),
      ended_at: null,
      duration: null,
      deduction_percentage: null,
    };
    tracking.idlePeriods.push(period);
    return { body: { idle_id: period.idle_id } };
  });

  router.add('POST', '/tracking/idle/end', (req, ctx) => {
    const refused = requireUser(ctx);
    if (refused) return refused;
    const { idle_id: idleId, deduction_percentage: deduction } = req.json ?? {};
    const period = tracking.idlePeriods.find((p) => p.idle_id === Number(idleId) && ownSession(ctx, p.session_id));
    if (!period) return { status: 404, body: { detail: 'Idle period not found' } };
    if (period.ended_at === null) {
      const now = nowMs(state);
      period.ended_at = iso(now);
      period.duration = Math.max(0, Math.floor((now - Date.parse(period.started_at)) / 1000));
      period.deduction_percentage = deduction ?? null;
      state.recordedVersion = (state.recordedVersion ?? 0) + 1;
    }
    return { body: { idle_id: period.idle_id, duration: period.duration } };
  });

  router.add('POST', '/tracking/screenshot', (req, ctx) => {
    const refused = requireUser(ctx);
    if (refused) return refused;
    if (ctx.user.screenshots_enabled === false) return { status: 403, body: { detail: 'Screenshots are disabled for this user' } };
    const { session_id: sessionId, image_path: imagePath, thumbnail_path: thumbnailPath } = req.json ?? {};
    if (!ownSession(ctx, sessionId)) return { status: 404, body: { detail: 'Session not found' } };
    if (typeof imagePath !== 'string' || !/^https?:\/\//.test(imagePath)) return invalid('image_path must be a URL');
    const record = {
      id: id(),
      session_id: Number(sessionId),
      image_path: imagePath,
      thumbnail_path: thumbnailPath ?? null,
      captured_at: iso(nowMs(state)),
      app_context: null,
    };
    tracking.screenshots.push(record);
    return { status: 201, body: { id: record.id } };
  });
}
