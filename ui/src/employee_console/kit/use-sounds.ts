// The console's four sounds. Each is fetched from the bundle and played from a blob: URL, the
// one kind of media source the host's web view plays here; muted sounds are never started.
import { useCallback, useEffect, useRef } from 'react';
import type { SoundName } from './console-deps';
import logoutSound from '../../assets/2570-preview.mp3';
import screenshotSound from '../../assets/2571-preview.mp3';
import startTrackSound from '../../assets/2568-preview.mp3';
import stopTrackSound from '../../assets/2569-preview.mp3';

export const soundAssets: Record<SoundName, string> = {
  startTrack: startTrackSound,
  stopTrack: stopTrackSound,
  screenshot: screenshotSound,
  logout: logoutSound,
};

interface LoadedSound {
  audio: HTMLAudioElement | null;
  blobUrl: string | null;
}

export function useSounds(muted: boolean): (sound: SoundName) => void {
  const sounds = useRef<Partial<Record<SoundName, LoadedSound>>>({});
  const mutedRef = useRef(muted);
  mutedRef.current = muted;

  useEffect(() => {
    let gone = false;
    const loaded = sounds.current;
    for (const name of Object.keys(soundAssets) as SoundName[]) {
      const entry: LoadedSound = { audio: null, blobUrl: null };
      loaded[name] = entry;
      fetch(soundAssets[name])
        .then((response) => (response.ok ? response.blob() : Promise.reject(response.status)))
        .then((blob) => {
          if (gone) return;
          entry.blobUrl = URL.createObjectURL(blob);
          const audio = new Audio(entry.blobUrl);
          audio.preload = 'auto';
          audio.loop = false;
          audio.muted = mutedRef.current;
          entry.audio = audio;
        })
        .catch(() => {
          // A sound that cannot be loaded stays silent; nothing else depends on it.
        });
    }
    return () => {
      gone = true;
      for (const entry of Object.values(loaded)) {
        if (!entry) continue;
        entry.audio?.pause();
        if (entry.audio) entry.audio.removeAttribute('src');
        if (entry.blobUrl) URL.revokeObjectURL(entry.blobUrl);
      }
      sounds.current = {};
    };
  }, []);

  useEffect(() => {
    for (const entry of Object.values(sounds.current)) {
      if (!entry?.audio) continue;
      entry.audio.muted = muted;
      if (muted) entry.audio.pause();
    }
  }, [muted]);

  return useCallback((sound: SoundName) => {
    if (mutedRef.current) return;
    const audio = sounds.current[sound]?.audio;
    if (!audio) return;
    try {
      audio.currentTime = 0;
      void audio.play()?.catch(() => {});
    } catch {
      // A failed play is ignored.
    }
  }, []);
}
