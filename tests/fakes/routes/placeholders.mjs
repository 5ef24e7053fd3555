// Harmless answers for HR console loaders whose routes have no module of their own yet: empty
// lists and empty settings. Loaded after the hr-* modules, so a real route there wins.
import { requireHr } from './hr-employees.mjs';

const empty = {
  '/analytics/team-hours': [],
  '/tracking/hr/screenshots': { employees: [] },
};

export function register(router) {
  for (const [path, body] of Object.entries(empty)) {
    router.add('GET', path, (req, ctx) => requireHr(ctx) ?? { body: structuredClone(body) });
  }
}
