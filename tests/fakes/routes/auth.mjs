// /auth: sign-in, session check, heartbeat, logout and the profile. One live session per user:
// a new sign-in ends the user's earlier sessions, as the organisation's backend does.
import { randomBytes } from 'node:crypto';
import { readProfileForm } from './profile.mjs';

export const PASSWORD = 'Passw0rd!';

const seedUsers = [
  { email: 'employee@veraro.test', full_name: 'Nimal Perera', role: 'employee' },
  { email: 'second@veraro.test', full_name: 'Kamala Silva', role: 'employee' },
  { email: 'hr@veraro.test', full_name: 'Designated HR', role: 'hr' },
  { email: 'hr2@veraro.test', full_name: 'Second HR', role: 'hr' },
  { email: 'lead@veraro.test', full_name: 'Team Lead', role: 'hr', assigned_hr: true },
  { email: 'admin@veraro.test', full_name: 'System Admin', role: 'admin' },
];

function makeUser(fields, id) {
  return {
    id,
    password: PASSWORD,
    assigned_hr: false,
    is_active: true,
    status: 'active',
    joining_date: '2025-01-06',
    profile_image_url: null,
    screenshots_enabled: true,
    ...fields,
    email: fields.email.toLowerCase(),
  };
}

function profile(user) {
  return {
    id: user.id,
    full_name: user.full_name,
    email: user.email,
    role: user.role,
    assigned_hr: user.assigned_hr,
    joining_date: user.joining_date,
    profile_image_url: user.profile_image_url,
    screenshots_enabled: user.screenshots_enabled,
  };
}

export function register(router, state) {
  state.users = seedUsers.map((u, i) => makeUser(u, i + 1));
  state.sessions = new Map(); // token -> { email, issuedAt, lastHeartbeat }
  state.installations = new Map(); // installation id -> e-mail of the account it belongs to

  state.addUser = (fields) => {
    const user = makeUser(fields, state.users.length + 1);
    state.users.push(user);
    return user;
  };
  state.findUser = (email) => state.users.find((u) => u.email === String(email ?? '').toLowerCase()) ?? null;
  state.issueToken = (email) => {
    for (const [token, session] of state.sessions) if (session.email === email) state.sessions.delete(token);
    const token = randomBytes(24).toString('base64url');
    state.sessions.set(token, { email, issuedAt: Date.now(), lastHeartbeat: null });
    return token;
  };
  state.userForToken = (token) => {
    const session = state.sessions.get(token);
    return session ? state.findUser(session.email) : null;
  };

  router.add('POST', '/auth/login', (req) => {
    const { email, password, role, installation_id: installationId } = req.json ?? {};
    const user = state.findUser(email);
    if (!user) return { status: 404, body: { detail: 'User not found' } };
    if (user.password !== password) return { status: 401, body: { detail: 'Invalid email or password' } };
    if (!user.is_active) return { status: 403, body: { detail: 'Account is inactive' } };
    const wantsHr = role === 'hr';
    const isHr = user.role === 'hr' || user.role === 'admin';
    if (wantsHr && !isHr) return { status: 403, body: { detail: 'Not authorized for this role' } };
    if (!wantsHr && isHr && !user.assigned_hr && user.role !== 'admin') {
      return { status: 403, body: { detail: 'Not authorized for this role' } };
    }
    if (installationId && user.role === 'employee') {
      const owner = state.installations.get(installationId);
      if (owner && owner !== user.email) {
        return { status: 409, body: { detail: 'This installation is registered to another account' } };
      }
      state.installations.set(installationId, user.email);
    }
    return {
      body: {
        access_token: state.issueToken(user.email),
        token_type: 'bearer',
        role: user.role,
        email: user.email,
        assigned_hr: user.assigned_hr,
      },
    };
  });

  router.add('GET', '/auth/verify', (req, ctx) => {
    if (!ctx.user) return ctx.unauthorized();
    return { body: { valid: true, role: ctx.user.role, email: ctx.user.email, assigned_hr: ctx.user.assigned_hr } };
  });

  router.add('POST', '/auth/heartbeat', (req, ctx) => {
    if (!ctx.user) return ctx.unauthorized();
    state.sessions.get(req.token).lastHeartbeat = Date.now();
    return { body: { status: 'ok' } };
  });

  router.add('POST', '/auth/logout', (req, ctx) => {
    if (!ctx.user) return ctx.unauthorized();
    state.sessions.delete(req.token);
    return { body: { message: 'Logged out' } };
  });

  router.add('GET', '/auth/me', (req, ctx) => {
    if (!ctx.user) return ctx.unauthorized();
    return { body: profile(ctx.user) };
  });

  router.add('POST', '/auth/me', async (req, ctx) => {
    if (!ctx.user) return ctx.unauthorized();
    // The profile editor sends a multipart form (its picture as `profile_image`).
    if (/^multipart\/form-data/i.test(req.headers['content-type'] ?? '')) return saveProfileForm(req, ctx, state);
    const changes = req.json ?? {};
    for (const key of ['full_name', 'joining_date', 'profile_image_url']) {
      if (typeof changes[key] === 'string' || changes[key] === null) ctx.user[key] = changes[key];
    }
    state.profileChanged?.(ctx.user);
    return { body: profile(ctx.user) };
  });
}

async function saveProfileForm(req, ctx, state) {
  const fields = await readProfileForm(req);
  if (typeof fields.full_name === 'string') {
    if (!fields.full_name.trim()) return { status: 422, body: { detail: 'full_name is required' } };
    ctx.user.full_name = fields.full_name;
  }
  if (typeof fields.joining_date === 'string') ctx.user.joining_date = fields.joining_date;
  const picture = fields.profile_image;
  if (picture && typeof picture === 'object') {
    if (!picture.type.startsWith('image/')) return { status: 400, body: { detail: 'The picture must be an image' } };
    if (picture.bytes.length > 2 * 1024 * 1024) return { status: 413, body: { detail: 'The picture is larger than 2 MB' } };
    const name = `${ctx.user.id}-${state.uploads.size + 1}-${picture.name.replace(/[^A-Za-z0-9._-]/g, '_')}`;
    state.uploads.set(name, { type: picture.type, bytes: picture.bytes });
    ctx.user.profile_image_url = `/uploads/${name}`;
  }
  state.profileChanged?.(ctx.user);
  return { body: profile(ctx.user) };
}
