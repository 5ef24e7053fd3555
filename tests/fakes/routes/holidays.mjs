// /holidays as the employee reads it: the company calendar of holidays, announcements and
// events. `state.holidays` is the list; tests replace it.
export function register(router, state) {
  state.holidays = [
    { id: 1, date: '2026-01-15', name: 'Thai Pongal', type: 'Public', category: 'Holiday', status: 'Scheduled', office_leave: true, description: '' },
    { id: 2, date: '2026-04-13', name: 'Sinhala and Tamil New Year Eve', type: 'Mercantile', category: 'Holiday', status: 'Scheduled', office_leave: true, description: 'Office closed' },
    { id: 3, date: '2026-07-20', name: 'Town hall', type: 'Company', category: 'Announcement', status: 'Scheduled', office_leave: false, description: 'All hands in the main hall' },
  ];

  router.add('GET', '/holidays', (req, ctx) => {
    if (!ctx.user) return ctx.unauthorized();
    return { body: state.holidays };
  });
}
