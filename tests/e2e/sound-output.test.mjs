// Sounds in the real program under Xvfb: on a machine with nowhere to play sound (no sound
// server, no ALSA playback device) the web processes get no audio sink to choose, so a sound
// plays into nothing and nothing is printed; with a sound server named (in the environment, in
// PulseAudio's client.conf or on the X root window of a remote session), the player chooses among
// the sinks as before.
import { after, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { homedir, tmpdir } from 'node:os';
import { join } from 'node:path';
import { appBinary, launchApp } from './lib/app.mjs';
import { descendants } from './lib/procfs.mjs';

// The system's client configuration names a server (the user's is the test's own).
const systemConfNamesServer = () => {
  const folder = '/etc/pulse/client.conf.d';
  const files = ['/etc/pulse/client.conf',
    ...(existsSync(folder) ? readdirSync(folder).filter((n) => n.endsWith('.conf')).map((n) => join(folder, n)) : [])];
  return files.some((file) => {
    try {
      return /^[ \t]*default-server[ \t]*=[ \t]*[^\s#;]/m.test(readFileSync(file, 'utf8'));
    } catch {
      return false;
    }
  });
};

const rootWindowServer = () => {
  try {
    return /=/.test(execFileSync('xprop', ['-root', 'PULSE_SERVER'], { encoding: 'utf8' }));
  } catch {
    return false;
  }
};

// The places the program looks at beside the environment's server and runtime folder.
const machineHasSound = () =>
  ['/dev/dsp', '/etc/asound.conf', join(homedir(), '.asoundrc'), '/run/pulse/native', '/var/run/pulse/native'].some(existsSync) ||
  (existsSync('/dev/snd') && readdirSync('/dev/snd').some((name) => /^pcmC.*p$/.test(name))) ||
  systemConfNamesServer() || rootWindowServer();

// GST_PLUGIN_FEATURE_RANK as each web process of the program got it.
function webProcessRanks(app) {
  const ranks = [];
  for (const pid of descendants(app.pid())) {
    try {
      if (!readFileSync(`/proc/${pid}/comm`, 'utf8').startsWith('WebKitWebProces')) continue;
      const environ = readFileSync(`/proc/${pid}/environ`, 'utf8').split('\0');
      ranks.push(environ.find((v) => v.startsWith('GST_PLUGIN_FEATURE_RANK='))?.slice(24) ?? null);
    } catch {
      // the process went away
    }
  }
  return ranks;
}

// A short tone played from a button the driver clicks (a play needs the user's gesture); the
// outcome: "ended", "refused <error name>" or "error".
async function playTone(app) {
  await app.execute(`const button = document.createElement('button');
    button.id = 'vz-tone'; button.textContent = 'tone';
    button.style = 'position:fixed;top:0;left:0;z-index:99999;width:120px;height:60px';
    document.body.appendChild(button);
    window.__vzTone = null;
    const done = (outcome) => { if (window.__vzTone === null) window.__vzTone = outcome; };
    button.onclick = () => {
      const samples = 4000, wav = new DataView(new ArrayBuffer(44 + samples * 2));
      const text = (at, s) => [...s].forEach((c, i) => wav.setUint8(at + i, c.charCodeAt(0)));
      text(0, 'RIFF'); wav.setUint32(4, 36 + samples * 2, true); text(8, 'WAVEfmt ');
      wav.setUint32(16, 16, true); wav.setUint16(20, 1, true); wav.setUint16(22, 1, true);
      wav.setUint32(24, 8000, true); wav.setUint32(28, 16000, true); wav.setUint16(32, 2, true);
      wav.setUint16(34, 16, true); text(36, 'data'); wav.setUint32(40, samples * 2, true);
      for (let i = 0; i < samples; i += 1) wav.setInt16(44 + i * 2, Math.sin(i / 5) * 8000, true);
      const audio = new Audio(URL.createObjectURL(new Blob([wav.buffer], { type: 'audio/wav' })));
      audio.addEventListener('ended', () => done('ended'));
      audio.addEventListener('error', () => done('error'));
      audio.play().catch((error) => done('refused ' + error.name));
    };`);
  await app.click(await app.findElement('#vz-tone'));
  return app.waitFor('window.__vzTone', 15_000);
}

describe('sounds with and without a sound output', { skip: !appBinary() && 'VZ_APP_BINARY is not set' }, () => {
  const home = mkdtempSync(join(tmpdir(), 'vz-sound-'));
  after(() => rmSync(home, { recursive: true, force: true }));
  const launch = (extra) => {
    const env = {
      XDG_DATA_HOME: join(home, 'data'), XDG_CACHE_HOME: join(home, 'cache'), XDG_CONFIG_HOME: join(home, 'config'),
      XDG_RUNTIME_DIR: home, PULSE_CLIENTCONFIG: '', ...extra,
    };
    return launchApp({ env });
  };
  // The web processes were left their audio sinks.
  const keepsTheSinks = async (extra) => {
    const app = await launch({ PULSE_SERVER: '', ...extra });
    try {
      await app.waitFor('document.readyState === "complete"', 20_000);
      const ranks = webProcessRanks(app);
      assert.ok(ranks.length > 0, 'a web process');
      assert.deepEqual(ranks.filter((value) => value !== null), []);
    } finally {
      await app.close();
    }
  };

  it('plays nothing, quietly, where no sound output exists', { skip: machineHasSound() && 'this machine has a sound output' }, async () => {
    const app = await launch({ PULSE_SERVER: '' });
    try {
      await app.waitFor('document.readyState === "complete"', 20_000);
      const before = app.output().length;
      assert.equal(await playTone(app), 'ended');
      const printed = app.output().slice(before);
      // (WebKit's own notes on missing video and subtitle plugins come with any player.)
      assert.doesNotMatch(printed, /ALSA|audio|pulse|jack|openal/i, printed);
      const ranks = webProcessRanks(app);
      assert.ok(ranks.length > 0, 'a web process');
      for (const value of ranks) {
        for (const sink of ['pulsesink', 'alsasink', 'jackaudiosink', 'openalsink']) assert.ok(value?.split(',').includes(`${sink}:NONE`), value);
      }
    } finally {
      await app.close();
    }
  });

  it('keeps the media where a sound server is named', async () => {
    const app = await launch({ PULSE_SERVER: `unix:${join(home, 'no-server')}` });
    try {
      await app.waitFor('document.readyState === "complete"', 20_000);
      // The server does not answer: the player tries the sinks as it always did, and the tone
      // still runs to its end.
      assert.equal(await playTone(app), 'ended');
      const ranks = webProcessRanks(app);
      assert.ok(ranks.length > 0, 'a web process');
      assert.deepEqual(ranks.filter((value) => value !== null), []);
    } finally {
      await app.close();
    }
  });

  // Each names a server that does not answer: the player keeps its sinks all the same.
  it('keeps the media where the user\'s client.conf names a server', async () => {
    const config = join(home, 'config-with-server');
    mkdirSync(join(config, 'pulse'), { recursive: true });
    writeFileSync(join(config, 'pulse', 'client.conf'), `; written by hand\ndefault-server = unix:${join(home, 'no-server')}\n`);
    await keepsTheSinks({ XDG_CONFIG_HOME: config });
  });

  it('keeps the media where the file named by PULSE_CLIENTCONFIG names a server', async () => {
    const file = join(home, 'elsewhere.conf');
    writeFileSync(file, 'default-server = tcp:127.0.0.1:9\n');
    await keepsTheSinks({ PULSE_CLIENTCONFIG: file });
  });

  it('keeps the media where the X root window names a server, as a remote session does', async () => {
    execFileSync('xprop', ['-root', '-f', 'PULSE_SERVER', '8s', '-set', 'PULSE_SERVER', 'tcp:127.0.0.1:9']);
    try {
      await keepsTheSinks({});
    } finally {
      execFileSync('xprop', ['-root', '-remove', 'PULSE_SERVER']);
    }
  });
});
