// /tracking/hr/screenshots, the HR side of the screenshot library: the organisation's screenshots
// grouped by employee, and their deletion (one by id, or by a body naming an employee, a list of
// ids, or, with the empty object, everything).
import { requireHr } from './hr-employees.mjs';
import { invalid, nowMs } from '../lib/employee-time.mjs';

const isId = (value) => Number.isSafeInteger(value) && value > 0;

export function register(router, state) {
  state.hrScreenshots = { deletions: [] };

  // Every screenshot of one employee over the history window, newest first, as a library reads.
  function screenshotsOf(org, employee, now) {
    return org.history(employee, now).flatMap((day) => day.screenshots).reverse();
  }

  // Worked out once a minute, or again after a deletion.
  let cache = { key: '', groups: [] };
  function library(org, now) {
    const key = `${Math.floor(now / 60000)}|${org.deletedShots.size}|${org.employees.length}|${org.recordedKey()}`;
    if (cache.key !== key) cache = { key, groups: build(org, now) };
    return cache.groups;
  }

  function build(org, now) {
    return org.employees
      .map((employee) => ({
        employee: { id: employee.id, name: employee.name, email: employee.email, role: employee.role },
        screenshots: screenshotsOf(org, employee, now),
      }))
      .filter((group) => group.screenshots.length > 0);
  }

  function remove(org, ids, body) {
    for (const id of ids) org.deletedShots.add(id);
    state.hrScreenshots.deletions.push({ body, ids });
    return { body: { deleted_count: ids.length } };
  }

  router.add('GET', '/tracking/hr/screenshots', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    return { body: { employees: library(state.org, nowMs(state)) } };
  });

  // By body: { employee_id }, { screenshot_ids: [...] } or {} for the whole library.
  router.add('DELETE', '/tracking/hr/screenshots', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    const body = req.json;
    if (!body || typeof body !== 'object' || Array.isArray(body)) return invalid('A JSON object is required');
    const org = state.org;
    const now = nowMs(state);
    const keys = Object.keys(body);
    if (keys.length === 0) return remove(org, library(org, now).flatMap((g) => g.screenshots.map((s) => s.id)), body);
    if ('employee_id' in body) {
      if (!isId(body.employee_id)) return invalid('employee_id must be a whole number');
      const employee = org.byId(body.employee_id);
      if (!employee) return { status: 404, body: { detail: 'Employee not found' } };
      return remove(org, screenshotsOf(org, employee, now).map((s) => s.id), body);
    }
    if ('screenshot_ids' in body) {
      const ids = body.screenshot_ids;
      if (!Array.isArray(ids) || ids.length === 0 || !ids.every(isId)) return invalid('screenshot_ids must be a non-empty list of ids');
      const existing = new Set(library(org, now).flatMap((g) => g.screenshots.map((s) => s.id)));
      return remove(org, ids.filter((id) => existing.has(id)), body);
    }
    return invalid('Name employee_id, screenshot_ids, or send an empty object to delete everything');
  });

  router.add('DELETE', '/tracking/hr/screenshots/:id', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    const id = Number(req.params.id);
    const org = state.org;
    const found = isId(id) && library(org, nowMs(state)).some((g) => g.screenshots.some((s) => s.id === id));
    if (!found) return { status: 404, body: { detail: 'Screenshot not found' } };
    return remove(org, [id], null);
  });
}
