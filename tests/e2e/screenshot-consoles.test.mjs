// The screenshot road of the first run in the real program: the fake backend and the fake media
// host as scripts/run.sh starts them (ports 8000 and 8443, the secret in CLOUDINARY_API_SECRET,
// the host's authority and server certificate named for the development build), an employee
// tracks, the first shot of the cycle is uploaded and registered, and its image loads in the
// employee's feed and in HR's screenshot library. The scheduler's long waits are shortened by the
// test tree's preloaded sleep shim.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchApp } from './lib/app.mjs';
import { waitUntil } from './lib/browser.mjs';
import { needs } from './lib/tool-needs.mjs';
import { screenshotRoadEnv, startMediaHost } from './lib/media-host.mjs';
import { signInEmployee, startTrackingInApp, stopTrackingInApp } from './lib/employee-app.mjs';
import { openHrTab, signInHr } from './lib/hr-app.mjs';
import { startBackend } from '../fakes/backend.mjs';

const SECRET = 'RunSecret0123456789abcdefgh';
// An image of the page with this address that has loaded.
const imageLoaded = (url) =>
  `[...document.querySelectorAll('img')].some((i) => i.getAttribute('src') === ${JSON.stringify(url)} && i.complete && i.naturalWidth > 0)`;

describe('a shot of the first run in both consoles', needs(process.env.VZ_APP_BINARY, 'VZ_APP_BINARY (the program under test)'), () => {
  let backend;
  let media;
  let app;
  let work;
  let env;
  before(async () => {
    work = mkdtempSync(join(tmpdir(), 'vz-first-shot-'));
    backend = await startBackend({ port: 8000 });
    media = await startMediaHost({ secret: SECRET, certDir: work });
    env = screenshotRoadEnv({ media, secret: SECRET, work });
    app = await launchApp({ env: { ...env, XDG_DATA_HOME: join(work, 'employee') } });
  });
  after(async () => {
    await app?.close();
    await media?.stop();
    await backend?.close();
  });

  it('uploads a shot while tracking and shows its image to the employee and to HR', async () => {
    await signInEmployee(app);
    await startTrackingInApp(app);
    await waitUntil(() => backend.state.tracking.screenshots.length > 0, 'the screenshot registration', 90_000);
    const [shot] = backend.state.tracking.screenshots;
    assert.match(shot.image_path, /^https:\/\/localhost:8443\/veraro-dev\/image\/upload\//);
    assert.equal((await media.uploads())[0].problem, null);
    // The employee's feed shows the image, loaded from the media host over https.
    await app.waitFor(imageLoaded(shot.image_path), 20_000);
    await stopTrackingInApp(app);
    await app.close();

    app = await launchApp({ env: { ...env, XDG_DATA_HOME: join(work, 'hr') } });
    await signInHr(app);
    await openHrTab(app, 'Screenshots', `document.body.innerText.includes('employee@veraro.test')`);
    await app.execute(
      `[...document.querySelectorAll('button')].find((b) => b.textContent.includes('employee@veraro.test')).click();`,
    );
    await app.waitFor(imageLoaded(shot.image_path), 20_000);
  });
});
