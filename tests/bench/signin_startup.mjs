// Times whole starts of the real program up to its sign-in screen: to the first sign-in screen
// (the splash) and to the interactive form (inputs and submit button enabled; the splash lasts
// 3 s after the host's device answer by design). Each run starts the driver and the program
// afresh in the same data folder, whose terms were accepted by a first, untimed run. The times
// include starting WebKitWebDriver, which starts the program.
//   node tests/bench/signin_startup.mjs [runs]   (under scripts/with-test-env.sh; VZ_APP_BINARY set)
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchApp } from '../e2e/lib/app.mjs';

const runs = Number(process.argv[2] ?? 7);
const env = { XDG_DATA_HOME: join(mkdtempSync(join(tmpdir(), 'vz-startup-')), 'data'), TZ: 'Asia/Colombo' };
const splash = 'document.body && document.body.innerText.includes("Securing Integrity Link...")';
const form = `(() => {
  const b = [...document.querySelectorAll('button')].find((e) => e.textContent.includes('Sign In & Initialize Workspace'));
  const email = document.querySelector('input[type="email"]');
  return Boolean(b && !b.disabled && email && !email.disabled);
})()`;

{
  const app = await launchApp({ env });
  await app.waitFor('document.body && document.body.innerText.includes("I Accept")', 30_000);
  await app.execute(`[...document.querySelectorAll('button')].find((e) => e.textContent.includes('I Accept')).click();`);
  await app.waitFor(form, 30_000);
  await app.close();
}

const toSplash = [];
const toForm = [];
for (let i = 0; i < runs; i += 1) {
  const start = performance.now();
  const app = await launchApp({ env });
  try {
    await app.waitFor(splash, 30_000);
    toSplash.push(performance.now() - start);
    await app.waitFor(form, 30_000);
    toForm.push(performance.now() - start);
  } finally {
    await app.close();
  }
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const list = (values) => values.map((v) => v.toFixed(0)).join(', ');
console.log(`start to sign-in splash: median ${median(toSplash).toFixed(0)} ms (${list(toSplash)})`);
console.log(`start to interactive sign-in form: median ${median(toForm).toFixed(0)} ms (${list(toForm)})`);
