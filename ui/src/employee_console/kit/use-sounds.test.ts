// The console's sounds hold a media source only while they play: none at mount, one for each
// play, none again once the play is over, while muted, and after unmount. A play under way is
// never stopped, restarted or given up from the page (the web view's player may deadlock): it is
// silenced by a mute and gives up its source at its end.
import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useSounds } from './use-sounds';

class FakeAudio extends EventTarget {
  static made: FakeAudio[] = [];
  preload = '';
  loop = true;
  muted = false;
  currentTime = 5;
  plays = 0;
  loads = 0;
  private source: string | null = null;
  constructor() {
    super();
    FakeAudio.made.push(this);
  }
  set src(value: string) {
    this.source = value;
  }
  hasAttribute(name: string) {
    return name === 'src' && this.source !== null;
  }
  getAttribute(name: string) {
    return name === 'src' ? this.source : null;
  }
  removeAttribute(name: string) {
    if (name === 'src') this.source = null;
  }
  load() {
    this.loads += 1;
  }
  pause() {}
  play() {
    this.plays += 1;
    return Promise.resolve();
  }
}

const sources = () => FakeAudio.made.map((a) => a.getAttribute('src'));

beforeEach(() => {
  FakeAudio.made = [];
  let n = 0;
  vi.stubGlobal('Audio', FakeAudio);
  vi.stubGlobal('fetch', vi.fn(async () => ({ ok: true, blob: async () => new Blob(['mp3']) })));
  URL.createObjectURL = vi.fn(() => `blob:sound-${(n += 1)}`);
  URL.revokeObjectURL = vi.fn();
});
afterEach(() => vi.unstubAllGlobals());

async function mounted(muted = false) {
  const hook = renderHook(({ m }) => useSounds(m), { initialProps: { m: muted } });
  await act(() => vi.waitFor(() => expect(URL.createObjectURL).toHaveBeenCalledTimes(4)));
  return hook;
}

describe('useSounds', () => {
  it('makes four objects at mount, none of them with a source, and fetches their bytes', async () => {
    await mounted();
    expect(FakeAudio.made).toHaveLength(4);
    expect(FakeAudio.made.every((a) => !a.loop && a.preload === 'auto')).toBe(true);
    expect(sources()).toEqual([null, null, null, null]);
    expect(fetch).toHaveBeenCalledTimes(4);
  });

  it('gives a sound its source for a play from the start and takes it back when the play ends', async () => {
    const { result } = await mounted();
    act(() => result.current('screenshot'));
    const playing = FakeAudio.made.filter((a) => a.plays === 1);
    expect(playing).toHaveLength(1);
    expect(playing[0].getAttribute('src')).toMatch(/^blob:/);
    expect(playing[0].currentTime).toBe(0);
    playing[0].dispatchEvent(new Event('ended'));
    expect(sources()).toEqual([null, null, null, null]);
    expect(playing[0].loads).toBe(1);
    act(() => result.current('screenshot'));
    expect(playing[0].plays).toBe(2);
  });

  it('plays nothing while muted; a mute silences a sound that plays, which gives up its source at its end', async () => {
    const { result, rerender } = await mounted();
    act(() => result.current('startTrack'));
    const [playing] = FakeAudio.made.filter((a) => a.plays === 1);
    rerender({ m: true });
    expect(playing.muted).toBe(true);
    expect(playing.loads).toBe(0);
    expect(playing.getAttribute('src')).toMatch(/^blob:/);
    playing.dispatchEvent(new Event('ended'));
    expect(sources()).toEqual([null, null, null, null]);
    act(() => result.current('stopTrack'));
    expect(FakeAudio.made.reduce((n, a) => n + a.plays, 0)).toBe(1);
    expect(FakeAudio.made.every((a) => a.muted)).toBe(true);
  });

  it('does not restart a sound asked for again while it plays', async () => {
    const { result } = await mounted();
    act(() => result.current('screenshot'));
    const [playing] = FakeAudio.made.filter((a) => a.plays === 1);
    playing.currentTime = 0.4;
    act(() => result.current('screenshot'));
    expect(playing.plays).toBe(1);
    expect(playing.currentTime).toBe(0.4);
  });

  it('releases the sources and the bytes at unmount, a sound under way once it has ended or failed', async () => {
    const { result, unmount } = await mounted();
    act(() => result.current('logout'));
    act(() => result.current('screenshot'));
    const [logout, screenshot] = FakeAudio.made.filter((a) => a.plays === 1);
    unmount();
    expect(sources().filter(Boolean)).toHaveLength(2);
    expect(logout.loads + screenshot.loads).toBe(0);
    expect(URL.revokeObjectURL).toHaveBeenCalledTimes(2);
    logout.dispatchEvent(new Event('ended'));
    screenshot.dispatchEvent(new Event('error'));
    expect(sources()).toEqual([null, null, null, null]);
    expect(URL.revokeObjectURL).toHaveBeenCalledTimes(4);
  });
});
