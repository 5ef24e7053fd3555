// The part of a fake backend's store that outlives a restart when it runs with a state file: the
// accounts (with their passwords and profiles), the sign-in tokens it gave out and which account
// each installation belongs to. Everything else starts afresh from the seed.
import { mkdirSync, readFileSync, renameSync, writeFileSync } from 'node:fs';
import path from 'node:path';

// Puts what `file` holds into the freshly seeded `state`; false when there is no file yet.
// A file that cannot be read is an error: the fake must not start with the tokens forgotten.
export function restoreState(file, state) {
  let text;
  try {
    text = readFileSync(file, 'utf8');
  } catch (error) {
    if (error.code === 'ENOENT') return false;
    throw new Error(`cannot read the fake backend's state file ${file}: ${error.message}`);
  }
  let saved;
  try {
    saved = JSON.parse(text);
  } catch (error) {
    throw new Error(`the fake backend's state file ${file} is not JSON (${error.message}); delete it to start afresh`);
  }
  for (const account of saved.users ?? []) {
    const seeded = state.findUser(account.email);
    if (seeded) Object.assign(seeded, account);
    else state.users.push(account);
  }
  state.sessions.clear();
  for (const [token, session] of saved.sessions ?? []) state.sessions.set(token, session);
  state.installations.clear();
  for (const [installation, email] of saved.installations ?? []) state.installations.set(installation, email);
  return true;
}

// Writes the lasting part of `state` to `file` (whole or not at all).
export function saveState(file, state) {
  const saved = {
    users: state.users,
    sessions: [...state.sessions],
    installations: [...state.installations],
  };
  mkdirSync(path.dirname(file), { recursive: true });
  const partial = `${file}.${process.pid}.tmp`;
  writeFileSync(partial, JSON.stringify(saved), { mode: 0o600 });
  renameSync(partial, file);
}
