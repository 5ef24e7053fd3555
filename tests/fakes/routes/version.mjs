// /version/latest.json: the release manifest the updater checks. Tests set `state.manifest`.
export function register(router, state) {
  state.manifest = {
    version: '0.2.0',
    notes: 'Current release',
    pub_date: '2026-07-01T00:00:00Z',
    platforms: {},
  };
  router.add('GET', '/version/latest.json', () =>
    state.manifest ? { body: state.manifest } : { status: 204 },
  );
}
