// The biometric module in the browser harness: the HR console opened on its tab, a fake
// terminal server on a free port standing in for the one on port 81 (the stand-in host sends
// every request for port 81 of the loopback address there), and a keyring in memory.
import { createHost } from './browser.mjs';
import { openHrConsole } from './hr-console.mjs';

// A host whose HTTP plugin reaches `terminal` for http://127.0.0.1:81 and http://localhost:81,
// and whose three credential commands keep the credential in `host.keyring`.
export function biometricHost(terminal, { keyring = null } = {}) {
  const host = createHost();
  const plain = host.handlers['plugin:http|fetch'];
  host.keyring = keyring;
  host.handlers['plugin:http|fetch'] = (args, h) => {
    const url = new URL(args.url);
    if ((url.hostname === '127.0.0.1' || url.hostname === 'localhost') && url.port === '81') {
      url.host = `127.0.0.1:${terminal.port}`;
      return plain({ ...args, url: url.href }, h);
    }
    return plain(args, h);
  };
  host.handlers.load_biometric_connector_credential = () => host.keyring;
  host.handlers.save_biometric_connector_credential = ({ credential }) => {
    host.keyring = credential;
    return null;
  };
  host.handlers.clear_biometric_connector_credential = () => {
    host.keyring = null;
    return null;
  };
  return host;
}

export async function openBiometric(browser, backend, terminal, options = {}) {
  const host = options.host ?? biometricHost(terminal, options);
  const ui = await openHrConsole(browser, backend, { host, clock: options.clock });
  await ui.openTab('Biometric Attendance');
  await ui.page.getByRole('heading', { name: /Biometric Attendance/ }).waitFor();
  ui.view = (name) => ui.page.getByRole('tab', { name, exact: true });
  ui.notice = () => ui.page.locator('.bio-banner').first();
  return ui;
}
