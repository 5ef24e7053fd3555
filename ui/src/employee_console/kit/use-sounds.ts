// The console's four sounds. Each has its audio object from mount on, and its bytes are fetched
// from the bundle then, so a play starts at once from a blob: URL (the one kind of media source
// the host's web view plays here). The object gets its source only for a play and gives it up
// when the play is over: a media element with a source holds a decoding pipeline and its threads
// in the web view, and the console stays open all day for a few short sounds. Muted sounds are
// never started.
//
// A sound under way is never stopped, restarted or given up from the page: the web view's player
// can deadlock its main thread (and with it the whole page) when the page changes a pipeline's
// state while the pipeline's own thread waits for the main thread, which a busy machine makes
// likely in the first moments of a play (a logout's sound, then the console's unmount). So a
// play under way runs to its end, silenced when the sounds are muted, and gives up its source
// then, after an unmount too.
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
  audio: HTMLAudioElement;
  blobUrl: string | null;
  // From a play's start until its end or its failure.
  playing: boolean;
  // The console has gone: the bytes are given back once the play under way is over.
  gone: boolean;
}

function revoke(entry: LoadedSound) {
  if (entry.blobUrl) URL.revokeObjectURL(entry.blobUrl);
  entry.blobUrl = null;
}

// Gives up the element's source, and with it the pipeline that plays it.
function release(audio: HTMLAudioElement) {
  audio.pause();
  if (!audio.hasAttribute('src')) return;
  audio.removeAttribute('src');
  audio.load();
}

// A play has ended or failed: its source goes, and its bytes too once the console has gone.
function playOver(entry: LoadedSound) {
  entry.playing = false;
  release(entry.audio);
  if (entry.gone) revoke(entry);
}

export function useSounds(muted: boolean): (sound: SoundName) => void {
  const sounds = useRef<Partial<Record<SoundName, LoadedSound>>>({});
  const mutedRef = useRef(muted);
  mutedRef.current = muted;

  useEffect(() => {
    const loaded = sounds.current;
    for (const name of Object.keys(soundAssets) as SoundName[]) {
      const audio = new Audio();
      audio.preload = 'auto';
      audio.loop = false;
      audio.muted = mutedRef.current;
      const entry: LoadedSound = { audio, blobUrl: null, playing: false, gone: false };
      const over = () => playOver(entry);
      audio.addEventListener('ended', over);
      audio.addEventListener('error', over);
      loaded[name] = entry;
      fetch(soundAssets[name])
        .then((response) => (response.ok ? response.blob() : Promise.reject(response.status)))
        .then((blob) => {
          if (!entry.gone) entry.blobUrl = URL.createObjectURL(blob);
        })
        .catch(() => {
          // A sound that cannot be loaded stays silent; nothing else depends on it.
        });
    }
    return () => {
      for (const entry of Object.values(loaded)) {
        if (!entry) continue;
        entry.gone = true;
        // A play under way gives everything back at its end.
        if (!entry.playing) playOver(entry);
      }
      sounds.current = {};
    };
  }, []);

  useEffect(() => {
    for (const entry of Object.values(sounds.current)) {
      if (!entry) continue;
      entry.audio.muted = muted;
      if (muted && !entry.playing) release(entry.audio);
    }
  }, [muted]);

  return useCallback((sound: SoundName) => {
    if (mutedRef.current) return;
    const entry = sounds.current[sound];
    // The same sound asked for again while it plays goes on as it is.
    if (!entry?.blobUrl || entry.playing) return;
    const { audio } = entry;
    try {
      if (audio.getAttribute('src') !== entry.blobUrl) audio.src = entry.blobUrl;
      audio.currentTime = 0;
      entry.playing = true;
      void audio.play()?.catch(() => playOver(entry));
    } catch {
      // A failed play is ignored.
      entry.playing = false;
    }
  }, []);
}
