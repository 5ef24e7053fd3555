// What scrolls sideways on a page: the page itself, or any box that scrolls (overflow-x auto or
// scroll) whose content is wider than it. Boxes meant to scroll sideways would be marked with
// data-scrolls-sideways. The body of a script, for Chromium's evaluate and WebDriver's execute.
export const sidewaysScript = `
  const found = [];
  const root = document.scrollingElement;
  if (root.scrollWidth > root.clientWidth + 1) found.push('the page (' + root.scrollWidth + ' > ' + root.clientWidth + ')');
  for (const element of document.querySelectorAll('body *')) {
    const overflowX = getComputedStyle(element).overflowX;
    if (overflowX !== 'auto' && overflowX !== 'scroll') continue;
    if (element.closest('[data-scrolls-sideways]')) continue;
    if (element.clientWidth > 0 && element.scrollWidth > element.clientWidth + 1) {
      const name = element.getAttribute('aria-label') || String(element.className) || element.tagName;
      found.push(name + ' (' + element.scrollWidth + ' > ' + element.clientWidth + ')');
    }
  }
  return found;`;

// The same in a Chromium page of the browser tests.
export const sidewaysScrollers = (page) => page.evaluate(`(() => {${sidewaysScript}})()`);
