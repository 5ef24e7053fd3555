// /biometric: the attendance-terminal connector's side of the backend (settings, unlock and
// trusted computers, snapshot ingestion, provisioning, daily presence and its corrections,
// punches, mappings), and the HR views of desktop tracking it reads (/tracking/hr/sessions,
// /tracking/hr/sessions-by-date). Everything is kept in `state.biometric`; every snapshot
// received is kept whole in `state.biometric.snapshots` for tests to read.
import { randomBytes } from 'node:crypto';
import { dateKeyOf, isClockTime, isDateKey, nowMs } from '../lib/employee-time.mjs';
import { TERMINAL_TOKEN } from '../terminal-server.mjs';

const OFFSET = '+05:30';

// "2026-07-12 08:01:00" (the terminal server's local time) as an ISO time with the zone.
function isoOfTerminalTime(value) {
  if (typeof value !== 'string') return null;
  const match = /^(\d{4}-\d{2}-\d{2})[ T](\d{2}:\d{2}(?::\d{2})?)/.exec(value);
  if (!match) return value;
  const time = match[2].length === 5 ? `${match[2]}:00` : match[2];
  return `${match[1]}T${time}${OFFSET}`;
}

const dateOfIso = (iso) => (iso ? dateKeyOf(Date.parse(iso)) : null);
const lower = (v) => String(v ?? '').toLowerCase();

export function register(router, state) {
  const b = {
    settings: {
      base_url: 'http://127.0.0.1:81',
      is_enabled: true,
      verify_ssl: false,
      auto_sync_enabled: true,
      sync_interval_minutes: 5,
      page_size: 100,
      default_department_id: '',
      default_area_id: '',
      last_synced_at: null,
      last_test_status: null,
    },
    apiToken: TERMINAL_TOKEN, // kept on the server only
    trusted: new Map(), // installation id -> { secret, device_name, email }
    devices: [],
    punches: [], // { id, external_id, emp_code, punch_time, verify_type, terminal_sn, terminal_alias, is_ignored, ... }
    mappings: [], // { id, emp_code, biometric_name, employee_id, is_manual }
    summaryIds: new Map(), // "code|date" -> id
    adjustments: [], // { id, emp_code, date, device_first_punch, raw_first_punch, device_last_punch, first_punch, last_punch, ... }
    tasks: [], // { id, emp_code, full_name, status, attempts, error_message }
    syncRuns: [],
    snapshots: [],
    completions: [],
    nextId: 1,
  };
  state.biometric = b;
  const id = () => b.nextId++;

  const employees = () => state.users.filter((u) => u.role === 'employee' && u.is_active !== false);
  const codeOf = (user) => user.employee_code ?? `E${String(user.id).padStart(3, '0')}`;
  const userById = (value) => state.users.find((u) => String(u.id) === String(value)) ?? null;
  const userByCode = (code) => employees().find((u) => codeOf(u) === code) ?? null;
  const ref = (user) => (user ? { id: user.id, name: user.full_name, email: user.email } : null);

  function mappedUser(code) {
    const mapping = b.mappings.find((m) => m.emp_code === code);
    if (mapping?.is_manual) return mapping.employee_id === null ? null : userById(mapping.employee_id);
    return userByCode(code);
  }

  const requireHr = (ctx) => {
    if (!ctx.user) return ctx.unauthorized();
    return ctx.user.role === 'hr' ? null : { status: 403, body: { detail: 'HR access required' } };
  };
  const wrongPassword = { status: 400, body: { detail: 'Current password is incorrect.' } };
  const configured = () => !!b.settings.base_url && !!b.apiToken;
  const connectorConfig = () => ({
    base_url: b.settings.base_url,
    api_token: b.apiToken,
    page_size: b.settings.page_size,
    sync_interval_minutes: b.settings.sync_interval_minutes,
    auto_sync_enabled: b.settings.auto_sync_enabled,
  });
  const publicSettings = () => ({ ...b.settings, api_token_configured: !!b.apiToken, configured: configured() });

  // For tests: an employee the backend wants created on the terminal server.
  state.addProvisioningTask = (fields) => {
    const task = { id: id(), status: 'pending', attempts: 0, error_message: null, ...fields };
    b.tasks.push(task);
    return task;
  };
  // For tests: punches as if ingested (`punch_time` ISO).
  state.addBiometricPunch = (fields) => {
    const punch = { id: id(), external_id: fields.external_id ?? b.nextId, verify_type: 1, terminal_sn: 'VZT-0001', terminal_alias: 'Main Gate', is_ignored: false, ignore_reason: null, ignored_by: null, ignored_at: null, ...fields };
    b.punches.push(punch);
    return punch;
  };

  function summaryId(code, date) {
    const key = `${code}|${date}`;
    if (!b.summaryIds.has(key)) b.summaryIds.set(key, id());
    return b.summaryIds.get(key);
  }

  function summariesOf(dateFrom, dateTo) {
    const groups = new Map();
    for (const punch of b.punches) {
      const date = dateOfIso(punch.punch_time);
      if (!date || date < dateFrom || date > dateTo) continue;
      const key = `${punch.emp_code}|${date}`;
      if (!groups.has(key)) groups.set(key, { code: punch.emp_code, date, punches: [] });
      groups.get(key).punches.push(punch);
    }
    return [...groups.values()]
      .map(({ code, date, punches }) => {
        const kept = punches.filter((p) => !p.is_ignored).sort((x, y) => Date.parse(x.punch_time) - Date.parse(y.punch_time));
        const device = kept.filter((p) => p.verify_type !== 'manual');
        const adjustment = b.adjustments.find((a) => a.emp_code === code && a.date === date) ?? null;
        const first = adjustment?.first_punch ?? kept[0]?.punch_time ?? null;
        const last = kept.length > 1 ? kept[kept.length - 1].punch_time : null;
        const user = mappedUser(code);
        return {
          id: summaryId(code, date),
          date,
          emp_code: code,
          employee: ref(user),
          employee_id: user?.id ?? null,
          first_punch: first,
          last_punch: last,
          raw_first_punch: device[0]?.punch_time ?? null,
          presence_seconds: first && last ? Math.max(0, (Date.parse(last) - Date.parse(first)) / 1000) : 0,
          punch_count: kept.length,
          raw_exception_code: kept.length % 2 === 1 ? 'missing_checkout' : null,
          is_manually_adjusted: !!adjustment,
          has_ignored_punch: punches.some((p) => p.is_ignored),
          adjusted_by: adjustment ? { name: adjustment.adjusted_by.name } : null,
        };
      })
      .sort((x, y) => (x.date === y.date ? x.emp_code.localeCompare(y.emp_code) : x.date.localeCompare(y.date)));
  }

  function publicPunch(punch) {
    return { ...punch, employee: ref(mappedUser(punch.emp_code)) };
  }

  function publicMapping(m) {
    const user = mappedUser(m.emp_code);
    return { id: m.id, emp_code: m.emp_code, biometric_name: m.biometric_name, employee: ref(user), is_manual: m.is_manual };
  }

  function exceptionsOf(summaries) {
    const out = [];
    for (const m of b.mappings) {
      if (!mappedUser(m.emp_code)) out.push({ type: 'unmatched_employee', code: m.emp_code, name: m.biometric_name, message: `ZKBioTime code ${m.emp_code} has no Veraro Zuzova employee.` });
    }
    for (const s of summaries) {
      if (s.raw_exception_code === 'missing_checkout') out.push({ type: 'missing_checkout', code: s.emp_code, name: s.employee?.name ?? null, message: 'Checked in without a checkout.' });
    }
    return out;
  }

  router.add('GET', '/biometric/overview', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    const date = req.query.get('date');
    if (!isDateKey(date)) return { status: 422, body: { detail: [{ loc: ['query', 'date'], msg: 'field required' }] } };
    const search = lower(req.query.get('search')).trim();
    const matches = (...texts) => !search || texts.some((t) => lower(t).includes(search));
    const summaries = summariesOf(date, date);
    const punches = b.punches
      .filter((p) => dateOfIso(p.punch_time) === date)
      .map(publicPunch)
      .filter((p) => matches(p.emp_code, p.employee?.name, p.terminal_alias, p.terminal_sn))
      .sort((x, y) => Date.parse(y.punch_time) - Date.parse(x.punch_time));
    const mappings = b.mappings.map(publicMapping).filter((m) => matches(m.emp_code, m.biometric_name, m.employee?.name, m.employee?.email));
    const exceptions = exceptionsOf(summaries);
    const matchedCodes = new Set(b.mappings.filter((m) => mappedUser(m.emp_code)).map((m) => m.emp_code));
    const mappedUsers = new Set(b.mappings.map((m) => mappedUser(m.emp_code)?.id).filter(Boolean));
    return {
      body: {
        settings: publicSettings(),
        stats: {
          devices_online: b.devices.filter((d) => d.state === 'Online').length,
          devices: b.devices.length,
          matched_employees: matchedCodes.size,
          unmatched_employees: b.mappings.length - matchedCodes.size,
          missing_in_biometric: employees().filter((u) => !mappedUsers.has(u.id)).length,
          punches: b.punches.filter((p) => dateOfIso(p.punch_time) === date).length,
          exceptions: exceptions.length,
        },
        devices: b.devices,
        summaries,
        punches,
        mappings,
        employee_options: employees().map((u) => ({ id: u.id, employee_code: codeOf(u), name: u.full_name })),
        exceptions,
        sync_runs: b.syncRuns.slice(-10).reverse(),
      },
    };
  });

  router.add('PUT', '/biometric/settings', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    const form = req.json ?? {};
    if (form.current_password !== ctx.user.password) return wrongPassword;
    if (typeof form.base_url !== 'string' || !/^https?:\/\//.test(form.base_url)) return { status: 422, body: { detail: 'base_url must be an http address' } };
    const size = Number(form.page_size);
    const interval = Number(form.sync_interval_minutes);
    b.settings = {
      ...b.settings,
      base_url: form.base_url,
      is_enabled: !!form.is_enabled,
      verify_ssl: !!form.verify_ssl,
      auto_sync_enabled: !!form.auto_sync_enabled,
      sync_interval_minutes: Number.isFinite(interval) && interval > 0 ? interval : 5,
      page_size: Number.isFinite(size) && size > 0 ? size : 100,
      default_department_id: String(form.default_department_id ?? ''),
      default_area_id: String(form.default_area_id ?? ''),
    };
    if (typeof form.api_token === 'string' && form.api_token.trim()) b.apiToken = form.api_token.trim();
    return { body: { message: 'Biometric settings saved.', settings: publicSettings() } };
  });

  router.add('POST', '/biometric/local-connector/unlock', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    if (req.json?.current_password !== ctx.user.password) return wrongPassword;
    if (!configured()) return { status: 409, body: { detail: 'The connector is not configured.' } };
    return { body: connectorConfig() };
  });

  router.add('POST', '/biometric/local-connector/trust', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    const { current_password: password, installation_id: installation, device_name: deviceName } = req.json ?? {};
    if (password !== ctx.user.password) return wrongPassword;
    if (typeof installation !== 'string' || !installation) return { status: 422, body: { detail: 'installation_id is required' } };
    const secret = randomBytes(24).toString('base64url');
    b.trusted.set(installation, { secret, device_name: deviceName ?? null, email: ctx.user.email });
    return { body: { installation_id: installation, connector_secret: secret } };
  });

  router.add('POST', '/biometric/local-connector/auto-unlock', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    const { installation_id: installation, connector_secret: secret } = req.json ?? {};
    const trusted = b.trusted.get(installation);
    if (!trusted || trusted.secret !== secret) return { status: 401, body: { detail: 'This computer is no longer trusted.' } };
    if (!configured()) return { status: 409, body: { detail: 'The connector is not configured.' } };
    return { body: connectorConfig() };
  });

  router.add('POST', '/biometric/local-connector/revoke', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    b.trusted.delete(req.json?.installation_id);
    return { body: { message: 'Trusted computer removed.' } };
  });

  router.add('POST', '/biometric/local-connector/ingest', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    const snapshot = req.json;
    if (!snapshot || !['devices', 'employees', 'transactions'].every((k) => Array.isArray(snapshot[k]))) {
      return { status: 422, body: { detail: 'devices, employees and transactions must be lists' } };
    }
    b.snapshots.push(snapshot);
    b.devices = snapshot.devices.map((d) => ({
      id: d.id,
      alias: d.alias ?? null,
      terminal_name: d.terminal_name ?? null,
      serial_number: d.sn ?? d.serial_number ?? null,
      ip_address: d.ip_address ?? null,
      state: d.state === 1 || d.state === '1' ? 'Online' : 'Offline',
      last_activity: isoOfTerminalTime(d.last_activity),
    }));
    for (const e of snapshot.employees) {
      const code = String(e.emp_code ?? '');
      if (!code) continue;
      const name = [e.first_name, e.last_name].filter((p) => p && p !== '-').join(' ');
      const known = b.mappings.find((m) => m.emp_code === code);
      if (known) known.biometric_name = name || known.biometric_name;
      else b.mappings.push({ id: id(), emp_code: code, biometric_name: name || null, employee_id: null, is_manual: false });
    }
    const seen = new Set(b.punches.map((p) => String(p.external_id)));
    let imported = 0;
    let skipped = 0;
    for (const t of snapshot.transactions) {
      if (t?.id === undefined || seen.has(String(t.id)) || !t.emp_code || !t.punch_time) {
        skipped += 1;
        continue;
      }
      seen.add(String(t.id));
      b.punches.push({
        id: id(),
        external_id: t.id,
        emp_code: String(t.emp_code),
        punch_time: isoOfTerminalTime(t.punch_time),
        verify_type: t.verify_type ?? null,
        terminal_sn: t.terminal_sn ?? null,
        terminal_alias: t.terminal_alias ?? null,
        is_ignored: false,
        ignore_reason: null,
        ignored_by: null,
        ignored_at: null,
      });
      imported += 1;
    }
    const run = {
      id: id(),
      trigger: 'desktop connector',
      started_at: new Date(nowMs(state)).toISOString(),
      status: 'success',
      transactions_seen: snapshot.transactions.length,
      transactions_imported: imported,
      transactions_skipped: skipped,
      error_message: null,
    };
    b.syncRuns.push(run);
    b.settings.last_synced_at = run.started_at;
    b.settings.last_test_status = 'Success';
    return { body: { message: `Imported ${imported} new punch(es).`, run } };
  });

  router.add('GET', '/biometric/provisioning/pending', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    return {
      body: {
        tasks: b.tasks.filter((t) => t.status === 'pending').map(({ id: taskId, emp_code: code, full_name: name }) => ({ id: taskId, emp_code: code, full_name: name })),
        default_department_id: b.settings.default_department_id,
        default_area_id: b.settings.default_area_id,
      },
    };
  });

  router.add('POST', '/biometric/provisioning/:id/complete', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    const task = b.tasks.find((t) => String(t.id) === req.params.id);
    if (!task) return ctx.notFound();
    b.completions.push({ id: task.id, ...(req.json ?? {}) });
    task.attempts += 1;
    if (req.json?.success === true) task.status = 'done';
    else task.error_message = String(req.json?.error_message ?? '');
    return { body: { ok: true } };
  });

  router.add('GET', '/biometric/summaries', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    const from = req.query.get('date_from');
    const to = req.query.get('date_to');
    if (!isDateKey(from) || !isDateKey(to)) return { status: 422, body: { detail: 'date_from and date_to are required' } };
    return { body: { summaries: summariesOf(from, to) } };
  });

  const findSummary = (summary) => summariesOf('0000-01-01', '9999-12-31').find((s) => String(s.id) === String(summary)) ?? null;
  const at = (date, hhmm) => `${date}T${hhmm}:00${OFFSET}`;

  router.add('PATCH', '/biometric/summaries/:id/adjust', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    const summary = findSummary(req.params.id);
    if (!summary) return ctx.notFound();
    const { checkin_time: checkin, checkout_time: checkout } = req.json ?? {};
    if (!isClockTime(checkout) || (checkin !== undefined && !isClockTime(checkin))) return { status: 422, body: { detail: 'Times must be HH:MM.' } };
    const firstPunch = checkin ? at(summary.date, checkin) : summary.first_punch;
    const lastPunch = at(summary.date, checkout);
    if (Date.parse(lastPunch) <= Date.parse(firstPunch)) return { status: 400, body: { detail: 'The checkout must come after the check-in.' } };
    b.punches.push({ id: id(), external_id: `manual-${summary.id}`, emp_code: summary.emp_code, punch_time: lastPunch, verify_type: 'manual', terminal_sn: null, terminal_alias: null, is_ignored: false, ignore_reason: null, ignored_by: null, ignored_at: null, summary_id: summary.id });
    b.adjustments = b.adjustments.filter((a) => !(a.emp_code === summary.emp_code && a.date === summary.date));
    b.adjustments.push({
      id: id(),
      summary_id: summary.id,
      emp_code: summary.emp_code,
      date: summary.date,
      device_first_punch: summary.raw_first_punch,
      raw_first_punch: summary.raw_first_punch,
      device_last_punch: summary.last_punch,
      first_punch: firstPunch,
      last_punch: lastPunch,
      adjustment_note: 'Missing checkout set by HR',
      adjusted_by: { name: ctx.user.full_name },
      adjusted_at: new Date(nowMs(state)).toISOString(),
    });
    return { body: { message: 'Attendance record updated.' } };
  });

  router.add('POST', '/biometric/summaries/:id/revert', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    const summary = findSummary(req.params.id);
    if (!summary) return ctx.notFound();
    if (!summary.is_manually_adjusted) return { status: 400, body: { detail: 'This record has no manual adjustment.' } };
    b.adjustments = b.adjustments.filter((a) => !(a.emp_code === summary.emp_code && a.date === summary.date));
    b.punches = b.punches.filter((p) => !(p.verify_type === 'manual' && p.summary_id === summary.id));
    return { body: { message: 'Reverted to fingerprint device data.' } };
  });

  router.add('GET', '/biometric/employees/edit-history', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    const code = req.query.get('emp_code');
    const from = req.query.get('date_from');
    const to = req.query.get('date_to');
    const inRange = (date) => date && date >= from && date <= to;
    return {
      body: {
        adjustments: b.adjustments.filter((a) => a.emp_code === code && inRange(a.date)),
        ignored_punches: b.punches
          .filter((p) => p.emp_code === code && p.is_ignored && inRange(dateOfIso(p.punch_time)))
          .map((p) => ({ id: p.id, punch_time: p.punch_time, ignore_reason: p.ignore_reason, ignored_by: p.ignored_by, ignored_at: p.ignored_at })),
      },
    };
  });

  router.add('PATCH', '/biometric/punches/:id/ignore', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    const punch = b.punches.find((p) => String(p.id) === req.params.id);
    if (!punch) return ctx.notFound();
    const reason = typeof req.json?.reason === 'string' ? req.json.reason.trim() : '';
    if (!reason) return { status: 422, body: { detail: 'A reason is required.' } };
    Object.assign(punch, { is_ignored: true, ignore_reason: reason, ignored_by: { name: ctx.user.full_name }, ignored_at: new Date(nowMs(state)).toISOString() });
    return { body: { message: 'Punch marked as ignored.' } };
  });

  router.add('PATCH', '/biometric/punches/:id/unignore', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    const punch = b.punches.find((p) => String(p.id) === req.params.id);
    if (!punch) return ctx.notFound();
    Object.assign(punch, { is_ignored: false, ignore_reason: null, ignored_by: null, ignored_at: null });
    return { body: { message: 'Punch restored.' } };
  });

  router.add('PATCH', '/biometric/mappings/:id', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    const mapping = b.mappings.find((m) => String(m.id) === req.params.id);
    if (!mapping) return ctx.notFound();
    const chosen = req.json?.employee_id;
    if (chosen === null) {
      Object.assign(mapping, { employee_id: null, is_manual: false });
    } else {
      const user = userById(chosen);
      if (!user || user.role !== 'employee') return { status: 404, body: { detail: 'Employee not found.' } };
      Object.assign(mapping, { employee_id: user.id, is_manual: true });
    }
    return { body: { message: 'Employee mapping updated.' } };
  });

  const sessionsOf = (user, date) =>
    (state.tracking?.sessions ?? [])
      .filter((s) => s.email === user.email && dateKeyOf(Date.parse(s.check_in)) === date)
      .map(({ id: sessionId, check_in: checkIn, check_out: checkOut, total_seconds: total, is_active: active }) => ({
        id: sessionId,
        check_in: checkIn,
        check_out: checkOut,
        total_seconds: total,
        is_active: active,
      }));

  router.add('GET', '/tracking/hr/sessions', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    const user = userById(req.query.get('employee_id'));
    const date = req.query.get('date_value');
    if (!isDateKey(date)) return { status: 422, body: { detail: 'date_value is required' } };
    if (!user) return { status: 404, body: { detail: 'Employee not found.' } };
    return { body: { sessions: sessionsOf(user, date) } };
  });

  router.add('GET', '/tracking/hr/sessions-by-date', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    const date = req.query.get('date_value');
    if (!isDateKey(date)) return { status: 422, body: { detail: 'date_value is required' } };
    const out = {};
    for (const user of employees()) {
      const sessions = sessionsOf(user, date);
      if (sessions.length) out[String(user.id)] = { sessions, has_active_session: sessions.some((s) => s.is_active) };
    }
    return { body: { date, employees: out } };
  });
}
