// Text contrast as the page draws it, for what axe-core leaves out (disabled controls): each text
// of an element against what lies behind it, the element's and its ancestors' opacity and every
// translucent background on the way up composited in, by the WCAG 2 formula.

// Runs in the page: `elements` are the controls; returns one entry per text inside them with its
// text, its drawn colours and their contrast ratio.
function textContrasts(elements) {
  const parse = (value) => {
    const m = /rgba?\(([\d.]+)[ ,]+([\d.]+)[ ,]+([\d.]+)(?:[ ,/]+([\d.]+))?\)/.exec(value);
    return m ? { r: +m[1], g: +m[2], b: +m[3], a: m[4] === undefined ? 1 : +m[4] } : { r: 0, g: 0, b: 0, a: 0 };
  };
  const over = (top, under, alpha = top.a) => ({
    r: top.r * alpha + under.r * (1 - alpha),
    g: top.g * alpha + under.g * (1 - alpha),
    b: top.b * alpha + under.b * (1 - alpha),
    a: 1,
  });
  const luminance = ({ r, g, b }) => {
    const channel = (v) => {
      const s = v / 255;
      return s <= 0.04045 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    };
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
  };
  const ratio = (a, b) => {
    const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
    return (hi + 0.05) / (lo + 0.05);
  };
  // The element's ancestors from the page down, the element last.
  const chain = (element) => {
    const list = [];
    for (let e = element; e; e = e.parentElement) list.unshift(e);
    return list;
  };
  // Draws the chain's backgrounds from the page's white down; a group with opacity below 1 is
  // blended into what lies behind it as a whole. Returns the colour behind the text and the
  // text's colour as drawn.
  const drawn = (element) => {
    let behind = { r: 255, g: 255, b: 255, a: 1 };
    const stack = [];
    for (const e of chain(element)) {
      const style = getComputedStyle(e);
      const opacity = Number(style.opacity);
      if (opacity < 1) stack.push({ under: behind, opacity });
      behind = over(parse(style.backgroundColor), behind);
    }
    let text = over(parse(getComputedStyle(element).color), behind);
    let back = behind;
    for (const { under, opacity } of stack.reverse()) {
      text = over(text, under, opacity);
      back = over(back, under, opacity);
    }
    return { text, back };
  };
  const hex = ({ r, g, b }) => `#${[r, g, b].map((v) => Math.round(v).toString(16).padStart(2, '0')).join('')}`;
  const out = [];
  for (const control of elements) {
    const holders = [control, ...control.querySelectorAll('*')].filter((e) =>
      [...e.childNodes].some((n) => n.nodeType === Node.TEXT_NODE && n.textContent.trim()),
    );
    for (const holder of holders) {
      const { text, back } = drawn(holder);
      out.push({ text: holder.textContent.trim(), color: hex(text), background: hex(back), ratio: Math.round(ratio(text, back) * 100) / 100 });
    }
  }
  return out;
}

// The contrast of every text inside the controls `locator` finds.
export function contrastOf(locator) {
  return locator.evaluateAll(textContrasts);
}
