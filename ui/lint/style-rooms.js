// A stylelint rule that keeps every style sheet's classes in the folder ("room") that holds the
// sheet, as the ESLint zones keep imports: all sheets end up in one global sheet, so without it any
// folder could define or restyle another folder's classes.
//
// Options: { root, rooms: { '<folder under root>': ['<prefix>', ...] }, global: ['<folder>'] }.
// A class belongs to the room whose prefix is the longest that starts its name; a prefix belongs
// to one room only. In a sheet of room R:
// - every class that a selector's subject (its last compound) names belongs to R, unless that
//   compound also names a class of R (which confines the rule to R's own elements);
// - every selector names at least one class of R somewhere (no rules for bare elements), except in
//   the rooms listed as global;
// - every @keyframes name belongs to R.
// So a class defined, or restyled, by the sheets of two rooms always fails in one of them.
import path from 'node:path';
import selectorParser from 'postcss-selector-parser';
import stylelint from 'stylelint';

const {
  createPlugin,
  utils: { report, ruleMessages, validateOptions },
} = stylelint;

export const ruleName = 'vz/style-rooms';

export const messages = ruleMessages(ruleName, {
  noRoom: (file) => `The sheet ${file} lies in no room of the style-rooms configuration`,
  foreign: (name, owner, room) =>
    `".${name}" belongs to ${owner ?? 'no room'}; a sheet of ${room} may not define or restyle it`,
  unscoped: (selector, room) =>
    `"${selector}" names no class of ${room}: a room's rules apply only inside its own elements`,
  keyframes: (name, owner, room) =>
    `@keyframes "${name}" belongs to ${owner ?? 'no room'}, not to ${room}`,
  sharedPrefix: (prefix) => `The prefix "${prefix}" is given to more than one room`,
});

// Pseudo-classes whose argument selects the same element (its classes are part of the compound).
const sameElement = new Set([':is', ':where', ':matches']);

function prefixOwners(rooms) {
  const owners = new Map();
  const shared = [];
  for (const [room, prefixes] of Object.entries(rooms)) {
    for (const prefix of prefixes) {
      if (owners.has(prefix)) shared.push(prefix);
      owners.set(prefix, room);
    }
  }
  // Longest first, so the first prefix that matches is the most specific.
  const ordered = [...owners].sort((a, b) => b[0].length - a[0].length);
  return { ordered, shared };
}

function ownerOf(name, ordered) {
  for (const [prefix, room] of ordered) if (name.startsWith(prefix)) return room;
  return undefined;
}

// The room of a file: the deepest configured folder that holds it.
function roomOf(file, root, rooms) {
  const relative = path.relative(root, path.dirname(file)).split(path.sep).join('/');
  let best;
  for (const room of Object.keys(rooms)) {
    if ((relative === room || relative.startsWith(`${room}/`)) && (!best || room.length > best.length)) best = room;
  }
  return best;
}

// The class names of one compound selector, reading into :is()/:where() arguments.
function compoundClasses(nodes) {
  const names = [];
  for (const node of nodes) {
    if (node.type === 'class') names.push(node.value);
    else if (node.type === 'pseudo' && sameElement.has(node.value.toLowerCase())) {
      node.walkClasses((inner) => {
        names.push(inner.value);
      });
    }
  }
  return names;
}

const ruleFunction = (primary, options) => (root, result) => {
  const valid = validateOptions(
    result,
    ruleName,
    { actual: primary, possible: [true] },
    {
      actual: options,
      possible: { root: [(value) => typeof value === 'string'], rooms: [() => true], global: [(value) => typeof value === 'string'] },
      optional: true,
    },
  );
  if (!valid || !options?.rooms || !options.root) return;
  const { ordered, shared } = prefixOwners(options.rooms);
  for (const prefix of shared) report({ result, ruleName, node: root, message: messages.sharedPrefix(prefix) });

  const file = root.source?.input.file;
  if (!file) return;
  const room = roomOf(file, options.root, options.rooms);
  if (!room) {
    report({ result, ruleName, node: root, message: messages.noRoom(path.relative(options.root, file)) });
    return;
  }
  const isGlobal = (options.global ?? []).includes(room);
  const own = (name) => ownerOf(name, ordered) === room;

  root.walkAtRules(/^(-\w+-)?keyframes$/i, (atRule) => {
    const name = atRule.params.trim();
    const owner = ownerOf(name, ordered);
    if (owner !== room) report({ result, ruleName, node: atRule, message: messages.keyframes(name, owner, room) });
  });

  root.walkRules((rule) => {
    if (rule.parent?.type === 'atrule' && /keyframes$/i.test(rule.parent.name)) return;
    let selectors;
    try {
      selectors = selectorParser().astSync(rule.selector);
    } catch {
      return; // A selector stylelint's own rules report as invalid.
    }
    for (const selector of selectors.nodes) {
      const compounds = [[]];
      for (const node of selector.nodes) {
        if (node.type === 'combinator') compounds.push([]);
        else compounds.at(-1).push(node);
      }
      const subject = compoundClasses(compounds.at(-1));
      if (!subject.some(own)) {
        for (const name of subject) {
          report({
            result, ruleName, node: rule, word: `.${name}`,
            message: messages.foreign(name, ownerOf(name, ordered), room),
          });
        }
      }
      let named = false;
      selector.walkClasses((node) => {
        if (own(node.value)) named = true;
      });
      if (!named && !isGlobal && subject.length === 0) {
        report({ result, ruleName, node: rule, message: messages.unscoped(selector.toString().trim(), room) });
      }
    }
  });
};

ruleFunction.ruleName = ruleName;
ruleFunction.messages = messages;

export default createPlugin(ruleName, ruleFunction);
