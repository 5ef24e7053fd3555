// @vitest-environment node
// The style-rooms rule on small sheets: a class defined or restyled by two rooms' sheets fails.
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import stylelint from 'stylelint';
import { describe, expect, it } from 'vitest';
import realConfig from '../stylelint.config.js';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.join(here, 'fixture-src');
const plugin = path.join(here, 'style-rooms.js');

const rooms = { kit: ['x-'], 'tabs/one': ['x-one'], 'tabs/two': ['x-two'], page: ['p-'] };

async function problems(file, code, options = { root, rooms, global: ['page'] }) {
  const { results } = await stylelint.lint({
    code,
    codeFilename: path.join(options.root, file),
    config: { plugins: [plugin], rules: { 'vz/style-rooms': [true, options] } },
  });
  return results[0].warnings.map((warning) => warning.text);
}

describe('style rooms', () => {
  it.each([
    ['kit/kit.css', '.x-chip { color: red; }'],
    ['tabs/one/one.css', '.x-one-card { color: red; }'],
    ['tabs/one/one.css', '.x-chip.x-one-card { color: red; }'],
    ['tabs/one/one.css', '.x-one-card input { width: auto; }'],
    ['tabs/one/one.css', '.x-light .x-one-card { color: red; }'],
    ['tabs/one/one.css', '.x-one:not(.x-light) .x-one-card { color: red; }'],
    ['tabs/one/one.css', '@keyframes x-one-slide { to { opacity: 0; } }'],
    ['page/page.css', 'html, body { margin: 0; } :root { color-scheme: dark; }'],
  ])('%s accepts %s', async (file, code) => {
    expect(await problems(file, code)).toEqual([]);
  });

  it.each([
    ['tabs/one/one.css', '.x-chip { color: red; }', '".x-chip" belongs to kit'],
    ['tabs/two/two.css', '.x-one-card { color: red; }', '".x-one-card" belongs to tabs/one'],
    ['tabs/one/one.css', '.x-one-card .x-chip { color: red; }', '".x-chip" belongs to kit'],
    ['tabs/one/one.css', '.x-one-card > :is(.x-chip) { color: red; }', '".x-chip" belongs to kit'],
    ['tabs/one/one.css', '.y-thing { color: red; }', '".y-thing" belongs to no room'],
    ['tabs/one/one.css', 'input { width: 100%; }', 'names no class of tabs/one'],
    ['kit/kit.css', '.x-one-card input { width: 100%; }', 'names no class of kit'],
    ['tabs/one/one.css', '@keyframes x-spin { to { opacity: 0; } }', '@keyframes "x-spin" belongs to kit'],
    ['elsewhere/a.css', '.x-chip { color: red; }', 'lies in no room'],
  ])('%s refuses %s', async (file, code, message) => {
    const found = await problems(file, code);
    expect(found).toHaveLength(1);
    expect(found[0]).toContain(message);
  });

  it('refuses a prefix given to two rooms', async () => {
    const found = await problems('kit/kit.css', '.x-chip { color: red; }', { root, rooms: { kit: ['x-'], other: ['x-'] } });
    expect(found.some((text) => text.includes('"x-" is given to more than one room'))).toBe(true);
  });

  it("fails the HR console's old tone collision: the leave tab's sheet restyling the kit's tones", async () => {
    const [, options] = realConfig.rules['vz/style-rooms'];
    const code = '.hr-tone-amber { background: rgba(245, 158, 11, 0.15); color: #b45309; }';
    expect(await problems('hr_console/kit/kit.css', code, options)).toEqual([]);
    const found = await problems('hr_console/leaves/leaves.css', code, options);
    expect(found).toEqual([expect.stringContaining('".hr-tone-amber" belongs to hr_console/kit')]);
  });
});
