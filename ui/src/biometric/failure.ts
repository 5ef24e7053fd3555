// Failures of the module's actions. Only an ActionFailure carries a text meant for the user;
// anything else (a transport failure, a host command's refusal, an unexpected error) has no
// message of its own and is reported with the action's fallback text, so no library or host
// text (which may quote an address or an input) reaches a notice or the log.

export class ActionFailure extends Error {
  constructor(message: string) {
    super(message);
    this.name = 'ActionFailure';
  }
}

// A request that never got a reply: the server is not running, the address is refused, or the
// connection broke. It carries no text of its own.
export class TransportFailure extends Error {
  constructor() {
    super('');
    this.name = 'TransportFailure';
  }
}

export function failureText(error: unknown, fallback: string): string {
  return error instanceof ActionFailure && error.message ? error.message : fallback;
}
