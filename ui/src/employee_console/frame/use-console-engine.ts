// Builds the console's engines once per mounted console and keeps them in step with the
// properties App hands down (token, time-zone validity, logout) and with the profile.
import { useEffect, useRef, useState } from 'react';
import { invoke, listen } from '../../shared/host';
import { ActivitySampler } from '../activity/activity-sampler';
import { consoleApi } from '../kit/console-api';
import type { Outbox } from '../../shared/outbox/outbox';
import type { ConsoleDeps, SharedSession, SoundName } from '../kit/console-deps';
import { ScreenshotFeed } from '../screenshots/screenshot-feed';
import { TrackingEngine } from '../tracking/tracking-engine';
import { ProfileLoader } from '../kit/profile';
import { useStore } from '../kit/store';

export interface ConsoleEngine {
  session: SharedSession;
  deps: ConsoleDeps;
  profile: ProfileLoader;
  sampler: ActivitySampler;
  feed: ScreenshotFeed;
  tracking: TrackingEngine;
  outbox: Outbox;
}

interface EngineProps {
  token: string;
  // The signed-in user's outbox, made by the shell: the one keeper and sender of the tracked record.
  outbox: Outbox;
  timezoneValid: boolean;
  onLogout: () => void;
  play: (sound: SoundName) => void;
}

function createEngine(props: EngineProps, latest: { current: EngineProps }): ConsoleEngine {
  const session: SharedSession = { token: props.token, sessionId: null, startedMono: null, idleId: null };
  const { outbox } = props;
  const deps: ConsoleDeps = {
    api: consoleApi,
    invoke: (name, args) => invoke(name, args),
    listen: (event, handler) => listen(event, handler),
    play: (sound) => latest.current.play(sound),
    alert: (text) => window.alert(text),
    log: console,
  };
  const profile = new ProfileLoader(deps, session);
  const sampler = new ActivitySampler(deps, session, outbox);
  const feed = new ScreenshotFeed(deps, session, () => sampler.lastAppName, outbox);
  const tracking = new TrackingEngine(
    deps,
    session,
    sampler,
    feed,
    {
      profile: () => profile.view.get().profile,
      screenshotsEnabled: () => profile.view.get().screenshotsEnabled,
      onLogout: () => latest.current.onLogout(),
    },
    outbox,
  );
  return { session, deps, profile, sampler, feed, tracking, outbox };
}

export function useConsoleEngine(props: EngineProps): ConsoleEngine {
  const latest = useRef(props);
  latest.current = props;
  const [engine] = useState(() => createEngine(props, latest));

  useEffect(() => {
    engine.profile.mount();
    engine.sampler.mount();
    engine.feed.mount();
    engine.tracking.mount();
    return () => {
      engine.tracking.unmount();
      engine.feed.unmount();
      engine.sampler.unmount();
      engine.profile.unmount();
    };
  }, [engine]);

  useEffect(() => {
    if (engine.session.token === props.token) return;
    engine.session.token = props.token;
    void engine.profile.loadProfile();
    engine.sampler.restart();
    engine.feed.tokenChanged();
    engine.tracking.tokenChanged();
  }, [engine, props.token]);

  useEffect(() => {
    engine.tracking.setTimezoneValid(props.timezoneValid);
  }, [engine, props.timezoneValid]);

  const { screenshotsEnabled } = useStore(engine.profile.view);
  useEffect(() => {
    engine.feed.setEnabled(screenshotsEnabled);
  }, [engine, screenshotsEnabled]);

  return engine;
}
