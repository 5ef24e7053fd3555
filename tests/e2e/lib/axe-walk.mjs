// A walk through the UI's screens that checks each with axe-core against the WCAG 2.0 and 2.1 A
// and AA rules and keeps every violation with the screen it was seen on.
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { AxeBuilder } from '@axe-core/playwright';
import axeCore from 'axe-core';

export const wcagTags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'];

// Transitions and animations end at once, so that a colour is read as it settles, not halfway
// through a fade.
const stillCss = '*, *::before, *::after { transition: none !important; animation-duration: 0s !important; animation-delay: 0s !important; }';

// The element's tag with its class and role, without the attributes that tell one of its kind
// from another (labels, ids, styles).
function elementKind(html) {
  const tag = /^<([a-z0-9-]+)/i.exec(html)?.[1] ?? '?';
  const kept = [...html.slice(0, html.indexOf('>') + 1).matchAll(/\s(class|role)="([^"]*)"/g)].map((m) => `${m[1]}="${m[2].replace(/\s+/g, ' ').trim()}"`);
  const text = html.slice(html.indexOf('>') + 1).replace(/<[^>]*>/g, ' ').replace(/\s+/g, ' ').trim().slice(0, 30);
  return `<${[tag, ...kept].join(' ')}> "${text}"`;
}

// `shotsDir` (optional): a PNG of every screen checked, numbered in walk order.
export function axeWalk(page, { label, shotsDir } = {}) {
  const screens = [];
  const violations = [];
  if (shotsDir) mkdirSync(shotsDir, { recursive: true });
  return {
    screens,
    violations,
    async check(screen) {
      await page.evaluate((css) => {
        if (document.getElementById('vz-still')) return;
        const style = document.createElement('style');
        style.id = 'vz-still';
        style.textContent = css;
        document.head.append(style);
      }, stillCss);
      // Legacy mode runs axe in this page only; the default opens a page of its own for every run.
      const result = await new AxeBuilder({ page }).setLegacyMode(true).withTags(wcagTags).analyze();
      screens.push(screen);
      for (const rule of result.violations) {
        for (const node of rule.nodes) {
          violations.push({ screen, rule: rule.id, target: node.target.join(' '), html: node.html.slice(0, 160), why: node.failureSummary?.split('\n').slice(1).join(' ').trim() });
        }
      }
      if (shotsDir) {
        const name = `${label ?? 'walk'}-${String(screens.length).padStart(3, '0')}-${screen.replace(/[^A-Za-z0-9]+/g, '-')}.png`;
        await page.screenshot({ path: path.join(shotsDir, name), fullPage: true });
      }
    },
    // One line per rule and element kind, with the screens where it was seen.
    report() {
      const byKind = new Map();
      for (const v of violations) {
        const key = `${v.rule}: ${elementKind(v.html)}${v.why ? ` (${v.why})` : ''}`;
        if (!byKind.has(key)) byKind.set(key, new Set());
        byKind.get(key).add(v.screen);
      }
      return [...byKind].map(([key, where]) => `${key}\n    on ${[...where].join('; ')}`).join('\n');
    },
  };
}

// The same rules in the real program's page through WebDriver (`app` of lib/app.mjs): axe-core's
// source goes in once per document; gives the number of rules passed and one line per violating
// element ("rule: element").
export async function axeInProgram(app) {
  if (!(await app.execute('return !!window.axe;'))) {
    await app.execute(`${axeCore.source}
      window.axe = axe;
      const style = document.createElement('style');
      style.textContent = arguments[0];
      document.head.append(style);`, stillCss);
  }
  return app.executeAsync(
    `const done = arguments[arguments.length - 1];
     window.axe.run(document, { runOnly: { type: 'tag', values: arguments[0] } }).then(
       (result) => done({ passes: result.passes.length, violations: result.violations.flatMap((rule) => rule.nodes.map((node) => rule.id + ': ' + node.html.slice(0, 160))) }),
       (error) => done({ passes: 0, violations: ['axe-core failed: ' + error] }));`,
    wcagTags,
  );
}
