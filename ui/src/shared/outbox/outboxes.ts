// The outboxes of the users signed in during this run, one per user, kept while the program
// runs: a user who signed out still has what waits sent, and a shot taken under one user is
// handed to that user's outbox whoever is signed in when it arrives.
import { Outbox, type OutboxDeps, taggedSession } from './outbox';
import { type KeptStore, userKey } from './kept-store';

export type OutboxFactory = (user: string) => Omit<OutboxDeps, 'route'> & { store: KeptStore };

export class Outboxes {
  private readonly byUser = new Map<string, Outbox>();

  constructor(private readonly depsFor: OutboxFactory) {}

  // The outbox of the user with this e-mail, made on the first sign-in of this run.
  forUser(email: string): Outbox {
    const user = userKey(email);
    let outbox = this.byUser.get(user);
    if (!outbox) {
      outbox = new Outbox(user, { ...this.depsFor(user), route: (owner, path) => this.route(owner, path) });
      this.byUser.set(user, outbox);
    }
    return outbox;
  }

  private route(owner: string, imagePath: string): boolean {
    for (const outbox of this.byUser.values()) {
      if (taggedSession(owner, outbox.user) !== null) return outbox.takeShot(owner, imagePath, null);
    }
    return false;
  }

  dispose(): void {
    for (const outbox of this.byUser.values()) outbox.dispose();
  }
}
