import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ProfileLoader } from '../kit/profile';
import { type FakeWorld, fakeWorld } from '../kit/testing/fake-deps';
import { passwordProblem } from './PasswordChange';
import { pictureProblem, profileFormData } from './ProfileEditor';

describe('profile reloads', () => {
  let world: FakeWorld;
  let loader: ProfileLoader;
  beforeEach(() => {
    vi.useFakeTimers({ now: new Date('2026-03-10T04:00:00Z') });
    world = fakeWorld();
    loader = new ProfileLoader(world.deps, world.session);
  });
  afterEach(() => {
    loader.unmount();
    vi.useRealTimers();
  });

  it('keeps the last loaded profile through a failed reload; never loaded means screenshots on', async () => {
    expect(loader.view.get().screenshotsEnabled).toBe(true);
    world.answer('getProfile', { status: 200, body: { full_name: 'Ana', email: 'a@x.test', screenshots_enabled: false } });
    loader.mount();
    await vi.advanceTimersByTimeAsync(0);
    expect(loader.view.get()).toMatchObject({ screenshotsEnabled: false, form: { full_name: 'Ana', joining_date: '2026-03-10' } });
    for (const failure of [{ status: 500 }, 'no-reply' as const, { status: 200, body: 'not json' }]) {
      world.answer('getProfile', failure);
      await vi.advanceTimersByTimeAsync(60000);
      expect(loader.view.get()).toMatchObject({ profile: { full_name: 'Ana' }, screenshotsEnabled: false, form: { full_name: 'Ana' } });
    }
    world.answer('getProfile', { status: 200, body: { full_name: 'Ana' } });
    await vi.advanceTimersByTimeAsync(60000);
    expect(loader.view.get().screenshotsEnabled).toBe(true);
  });

  it('tells no one of a reload that finds the profile as it was, and of one that changed it', async () => {
    const profile = { full_name: 'Ana', email: 'a@x.test', joining_date: '2025-01-02', screenshots_enabled: true };
    world.answer('getProfile', { status: 200, body: profile });
    loader.mount();
    await vi.advanceTimersByTimeAsync(0);
    const changes = vi.fn();
    loader.view.subscribe(changes);
    const first = loader.view.get();
    await vi.advanceTimersByTimeAsync(60000);
    expect(changes).not.toHaveBeenCalled();
    expect(loader.view.get()).toBe(first);
    // A failed reload, twice: the view keeps what was last read.
    world.answer('getProfile', { status: 500 });
    await vi.advanceTimersByTimeAsync(120000);
    expect(changes).not.toHaveBeenCalled();
    world.answer('getProfile', { status: 200, body: { ...profile, full_name: 'Ana Silva' } });
    await vi.advanceTimersByTimeAsync(60000);
    expect(changes).toHaveBeenCalledTimes(1);
    expect(loader.view.get().form.full_name).toBe('Ana Silva');
  });
});

describe('profile form', () => {
  const form = { full_name: 'Ana Silva', email: 'ana@x.test', joining_date: '2026-03-10' };
  const fields = (data: FormData) => Array.from(data.keys());

  it('sends the backend’s joining date, never the stand-in of today, and the picture only when picked', () => {
    expect(fields(profileFormData(form, { joining_date: '2024-05-02' }, null))).toEqual(['full_name', 'email', 'joining_date']);
    expect(profileFormData(form, { joining_date: '2024-05-02' }, null).get('joining_date')).toBe('2024-05-02');
    expect(fields(profileFormData(form, { joining_date: null }, null))).toEqual(['full_name', 'email']);
    const picture = new File(['x'], 'me.png', { type: 'image/png' });
    const data = profileFormData(form, {}, picture);
    expect(fields(data)).toEqual(['full_name', 'email', 'profile_image']);
    expect((data.get('profile_image') as File).name).toBe('me.png');
  });

  it.each([
    [{ type: 'image/png', size: 2 * 1024 * 1024 }, null],
    [{ type: 'image/png', size: 2 * 1024 * 1024 + 1 }, 'Image size must be less than 2MB'],
    [{ type: 'application/pdf', size: 10 }, 'Please select an image file'],
    [{ type: '', size: 10 }, 'Please select an image file'],
  ])('picture %j', (file, problem) => expect(pictureProblem(file)).toBe(problem));

  it.each([
    ['', 'abcdef', 'abcdef', 'Current password is required'],
    ['old', '', '', 'New password is required'],
    ['old', 'abcde', 'abcde', 'New password must be at least 6 characters'],
    ['old', 'Abcdef', 'abcdef', 'Passwords do not match'],
    ['abcdef', 'abcdef', 'abcdef', 'New password must differ from the current one'],
    ['old', ' abcde', ' abcde', null],
  ])('passwords %j %j %j', (current, next, confirmation, problem) => {
    expect(passwordProblem(current, next, confirmation)).toBe(problem);
  });
});
