// The signed-in user's profile (GET /auth/me), reloaded every minute: the greeting, the avatar,
// the profile form that the editor and the leave rules read, and whether screenshots are on.
import { apiBaseUrl } from '../../shared/config';
import { toDateKey } from '../../shared/time';
import { employeeTrackingIntervals } from './tracking-intervals';
import { type ConsoleDeps, type SharedSession, isRecord, replyJson } from './console-deps';
import { sameOrNew } from '../../shared/same-data';
import { Store } from './store';

export interface UserProfile {
  full_name?: string | null;
  email?: string | null;
  joining_date?: string | null;
  profile_image_url?: string | null;
  screenshots_enabled?: boolean | null;
}

export interface ProfileForm {
  full_name: string;
  email: string;
  joining_date: string;
}

export interface ProfileView {
  profile: UserProfile | null;
  form: ProfileForm;
  avatarUrl: string | null;
  // The last successfully loaded setting; a profile never loaded counts as enabled.
  screenshotsEnabled: boolean;
}

export function profileImageUrl(value: string | null | undefined, base = apiBaseUrl): string | null {
  if (!value) return null;
  const url =
    value.startsWith('http://') || value.startsWith('https://')
      ? value
      : `${base}${value.startsWith('/') ? '' : '/'}${value}`;
  return `${url}?t=${Date.now()}`;
}

// The upload folder's user name: the full name, else the e-mail's local part, else a fixed name.
export function screenshotUserName(profile: UserProfile | null): string {
  const name = (profile?.full_name ?? '').trim();
  if (name) return name;
  const email = (profile?.email ?? '').trim();
  if (email) return email.split('@')[0] || email;
  return 'unknown-user';
}

const emptyForm = (): ProfileForm => ({ full_name: '', email: '', joining_date: toDateKey(new Date()) });

export class ProfileLoader {
  readonly view = new Store<ProfileView>({
    profile: null,
    form: emptyForm(),
    avatarUrl: null,
    screenshotsEnabled: true,
  });
  private timer: ReturnType<typeof setInterval> | null = null;
  private generation = 0;

  constructor(
    private readonly deps: ConsoleDeps,
    private readonly session: SharedSession,
  ) {}

  mount(): void {
    if (this.timer !== null) return;
    void this.loadProfile();
    this.timer = setInterval(() => void this.loadProfile(), employeeTrackingIntervals.profileReloadMs);
  }

  unmount(): void {
    if (this.timer !== null) clearInterval(this.timer);
    this.timer = null;
    this.generation += 1;
  }

  async loadProfile(): Promise<void> {
    const { token } = this.session;
    if (!token) return;
    const generation = this.generation;
    let profile: UserProfile | null = null;
    try {
      const response = await this.deps.api.getProfile(token);
      if (response.ok) {
        const reply = await replyJson(response);
        profile = isRecord(reply) ? (reply as UserProfile) : {};
      }
    } catch (error) {
      this.deps.log.error('Error fetching user profile:', error);
    }
    if (generation !== this.generation) return;
    // A reload that fails keeps the profile last read: an outage changes nobody's name.
    if (profile) this.setProfile(profile);
  }

  // A profile the backend gave (load or save). A reload that gives the same profile keeps the
  // view's objects, so the console does not render again each minute for nothing.
  setProfile(profile: UserProfile): void {
    const view = this.view.get();
    this.view.set({
      profile: sameOrNew(view.profile, profile),
      form: sameOrNew(view.form, {
        full_name: profile.full_name ?? '',
        email: profile.email ?? '',
        joining_date: profile.joining_date || toDateKey(new Date()),
      }),
      avatarUrl: profileImageUrl(profile.profile_image_url),
      screenshotsEnabled: profile.screenshots_enabled !== false,
    });
  }

  setAvatar(url: string | null): void {
    this.view.set({ avatarUrl: url });
  }

  resetAvatar(): void {
    this.view.set({ avatarUrl: profileImageUrl(this.view.get().profile?.profile_image_url) });
  }
}
