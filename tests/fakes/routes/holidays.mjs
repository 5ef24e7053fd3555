// /holidays: the company calendar of holidays, announcements and events. Everyone signed in reads
// it; HR adds, edits and deletes items, and marks holidays as office leave. `state.holidays` is the
// list; tests replace it.
import { invalid } from '../lib/employee-time.mjs';
import { requireHr } from './hr-employees.mjs';

const sameEntry = (item, date, name) => item.date === date && String(item.name).trim().toLowerCase() === String(name).trim().toLowerCase();

export function register(router, state) {
  state.holidays = [
    { id: 1, date: '2026-01-15', name: 'Thai Pongal', type: 'Public', category: 'Holiday', status: 'Scheduled', office_leave: true, description: '' },
    { id: 2, date: '2026-04-13', name: 'Sinhala and Tamil New Year Eve', type: 'Mercantile', category: 'Holiday', status: 'Scheduled', office_leave: true, description: 'Office closed' },
    { id: 3, date: '2026-07-20', name: 'Town hall', type: 'Company', category: 'Announcement', status: 'Scheduled', office_leave: false, description: 'All hands in the main hall' },
    // December's: a built-in holiday HR made an office leave, an announcement and an event.
    { id: 4, date: '2026-12-23', name: 'Unduwap Full Moon Poya Day', type: 'Public', category: 'Holiday', status: 'Scheduled', office_leave: true, description: 'Office closed' },
    { id: 5, date: '2026-12-18', name: 'Year-end town hall', type: 'Company', category: 'Announcement', status: 'Scheduled', office_leave: false, description: 'Results of the year and plans for 2027, in the main hall at 3 pm' },
    { id: 6, date: '2026-12-31', name: 'Office closes early', type: 'Company', category: 'Event', status: 'Scheduled', office_leave: false, description: 'The office closes at 1 pm' },
  ];
  let nextId = 100;

  router.add('GET', '/holidays', (req, ctx) => {
    if (!ctx.user) return ctx.unauthorized();
    return { body: state.holidays };
  });

  // A new item; a body of the office-leave switch (no category) updates the item of the same date
  // and name, or stores the holiday when there is none.
  router.add('POST', '/holidays', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    const body = req.json ?? {};
    if (typeof body.date !== 'string' || !/^\d{4}-\d{2}-\d{2}$/.test(body.date)) return invalid('date must be YYYY-MM-DD');
    if (typeof body.name !== 'string' || !body.name.trim()) return invalid('name is required');
    if (body.category === undefined) {
      const existing = state.holidays.find((item) => sameEntry(item, body.date, body.name));
      if (existing) {
        existing.office_leave = body.office_leave === true;
        return { body: existing };
      }
    }
    const item = { category: 'Holiday', status: 'Scheduled', description: '', ...body, office_leave: body.office_leave === true, id: nextId++ };
    state.holidays.push(item);
    return { status: 201, body: item };
  });

  router.add('PATCH', '/holidays/:id', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    const item = state.holidays.find((h) => String(h.id) === req.params.id);
    if (!item) return { status: 404, body: { detail: 'Calendar item not found' } };
    const { id: _id, ...fields } = req.json ?? {};
    Object.assign(item, fields);
    return { body: item };
  });

  router.add('DELETE', '/holidays/:id', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    const before = state.holidays.length;
    state.holidays = state.holidays.filter((h) => String(h.id) !== req.params.id);
    return state.holidays.length === before ? { status: 404, body: { detail: 'Calendar item not found' } } : { status: 204 };
  });
}
