// The part of a fake backend's store that outlives a restart when it runs with a state file: the
// accounts (with their passwords and profiles), the sign-in tokens it gave out, which account
// each installation belongs to, the uploaded profile pictures the profiles point at (as files
// in a folder beside the state file, `<name>-uploads/`) and the tracking records (sessions,
// activity segments, idle periods, screenshot records). Everything else starts afresh from the
// seed.
import { mkdirSync, readFileSync, renameSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const trackingLists = ['sessions', 'activities', 'idlePeriods', 'screenshots'];
const uploadsFolder = (file) => path.join(path.dirname(file), `${path.basename(file, path.extname(file))}-uploads`);
// The upload records already on disk; a picture is written once, when it first comes.
const written = new WeakSet();
// An upload's name as a file name of that folder: the backend makes them of letters, digits,
// ".", "_" and "-".
const fileName = (name) => (/^[A-Za-z0-9_-][A-Za-z0-9._-]*$/.test(name) ? name : null);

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
  if (saved.tracking && state.tracking) {
    const { tracking } = state;
    for (const list of trackingLists) tracking[list] = saved.tracking[list] ?? [];
    tracking.nextId = Math.max(tracking.nextId, Number(saved.tracking.nextId) || 1);
  }
  for (const [name, type] of saved.uploads ?? []) {
    const picture = fileName(name) && path.join(uploadsFolder(file), name);
    if (!picture) continue;
    let bytes;
    try {
      bytes = readFileSync(picture);
    } catch (error) {
      // A picture deleted by hand is gone: the profile that shows it gets a 404, as for any
      // missing upload.
      if (error.code === 'ENOENT') continue;
      throw new Error(`cannot read the fake backend's upload ${picture}: ${error.message}`);
    }
    const upload = { type, bytes };
    written.add(upload);
    state.uploads.set(name, upload);
  }
  return true;
}

// Writes the lasting part of `state` to `file` (whole or not at all).
export function saveState(file, state) {
  const uploads = [...(state.uploads ?? [])].filter(([name]) => fileName(name));
  const saved = {
    users: state.users,
    sessions: [...state.sessions],
    installations: [...state.installations],
    uploads: uploads.map(([name, upload]) => [name, upload.type]),
  };
  if (state.tracking) {
    saved.tracking = { nextId: state.tracking.nextId };
    for (const list of trackingLists) saved.tracking[list] = state.tracking[list];
  }
  mkdirSync(path.dirname(file), { recursive: true });
  for (const [name, upload] of uploads) {
    if (written.has(upload)) continue;
    const folder = uploadsFolder(file);
    mkdirSync(folder, { recursive: true, mode: 0o700 });
    writeWhole(path.join(folder, name), upload.bytes);
    written.add(upload);
  }
  writeWhole(file, JSON.stringify(saved));
}

function writeWhole(file, data) {
  const partial = `${file}.${process.pid}.tmp`;
  writeFileSync(partial, data, { mode: 0o600 });
  renameSync(partial, file);
}
