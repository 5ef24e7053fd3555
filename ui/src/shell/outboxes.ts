// The page's outboxes: one per user signed in during this run, made at sign-in, above the
// consoles, and kept while the program runs.
import { hostKeptStore } from '../shared/outbox/kept-store';
import { legacyRecords } from '../shared/outbox/legacy';
import { Outboxes } from '../shared/outbox/outboxes';
import { trackingApi } from '../shared/tracking-api';

export const outboxes = new Outboxes((user) => ({
  api: trackingApi,
  store: hostKeptStore(user),
  log: console,
  legacy: () => legacyRecords(user),
}));
