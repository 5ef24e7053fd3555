// The account routes of the employee's profile editor: the password change, and the uploaded
// profile pictures that POST /auth/me stores (served back under /uploads/).
import { invalid, requireUser } from '../lib/employee-time.mjs';

export function register(router, state) {
  state.uploads = new Map(); // name -> { type, bytes }

  router.add('POST', '/auth/change-password', (req, ctx) => {
    const refused = requireUser(ctx);
    if (refused) return refused;
    const { old_password: current, new_password: next } = req.json ?? {};
    if (typeof current !== 'string' || typeof next !== 'string') return invalid('old_password and new_password are required');
    if (current !== ctx.user.password) return { status: 400, body: { detail: 'Current password is incorrect' } };
    if (next.length < 6) return invalid('New password must be at least 6 characters');
    ctx.user.password = next;
    return { body: { message: 'Password changed' } };
  });

  router.add('GET', '/uploads/:name', (req) => {
    const file = state.uploads.get(req.params.name);
    if (!file) return { status: 404, body: { detail: 'Not Found' } };
    return { body: file.bytes, headers: { 'content-type': file.type } };
  });
}

// The fields of a multipart POST /auth/me: texts as texts, the picture as { name, type, bytes }.
export async function readProfileForm(req) {
  const form = await new Request('http://fake/', {
    method: 'POST',
    headers: { 'content-type': req.headers['content-type'] },
    body: req.raw,
  }).formData();
  const fields = {};
  for (const [name, value] of form) {
    fields[name] = typeof value === 'string' ? value : { name: value.name, type: value.type, bytes: Buffer.from(await value.arrayBuffer()) };
  }
  return fields;
}
