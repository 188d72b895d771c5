// WebKitGTK: Debian's MiniBrowser driven by WebKitWebDriver over WebDriver
// classic (selenium-webdriver), on an Xvfb display of its own, since
// MiniBrowser has no headless mode and a session without a display hangs.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { createServer } from 'node:net';
import { join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { Builder, Key } from 'selenium-webdriver';
import { waitFor } from './page_driver.mjs';

// The WebDriver key values of the physical keys the tests press.
const keyValues = {
  Enter: Key.RETURN, Space: ' ', AltLeft: Key.ALT, AltRight: '\uE052', ControlLeft: Key.CONTROL,
  ShiftLeft: Key.SHIFT, NumpadDivide: Key.DIVIDE,
};
function keyValue(code) {
  if (keyValues[code]) return keyValues[code];
  let match;
  if ((match = /^Key([A-Z])$/.exec(code))) return match[1].toLowerCase();
  if ((match = /^Digit(\d)$/.exec(code))) return match[1];
  if ((match = /^Numpad(\d)$/.exec(code))) return String.fromCharCode(0xE01A + Number(match[1]));
  if (code.length === 1) return code;  // a character, typed as a US keyboard types it
  throw new Error(`no WebDriver key for ${code}`);
}

// A free display, as Xvfb itself picks it and reports it on a pipe.
async function startXvfb() {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1600x1200x24', '-nolisten', 'tcp'],
                     { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  let said = '';
  for await (const chunk of xvfb.stdio[3]) {
    said += chunk;
    if (said.endsWith('\n')) break;
  }
  if (!said.trim()) throw new Error('Xvfb did not start');
  return { xvfb, display: `:${said.trim()}` };
}

// A port nobody holds now.
function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer().listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    }).on('error', reject);
  });
}

export async function launchWebKit(miniBrowser) {
  const { xvfb, display } = await startXvfb();
  const port = await freePort();
  const driverProcess = spawn('WebKitWebDriver', [`--port=${port}`, '--replace-on-new-session'],
                              { env: { ...process.env, DISPLAY: display }, stdio: 'ignore' });
  const stop = () => { driverProcess.kill(); xvfb.kill(); };
  process.on('exit', stop);
  try {
    await waitFor(() => fetch(`http://127.0.0.1:${port}/status`).then(reply => reply.ok, () => false));
    const driver = await new Builder()
      .usingServer(`http://127.0.0.1:${port}`)
      .withCapabilities({
        browserName: 'MiniBrowser',
        'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] },
      })
      .build();
    return wrapBrowser(driver, stop);
  } catch (error) {
    stop();
    throw error;
  }
}

function wrapBrowser(driver, stop) {
  const copies = mkdtempSync(join(tmpdir(), 'quadrelo-webkit-'));
  const removeCopies = () => rmSync(copies, { recursive: true, force: true });
  process.on('exit', removeCopies);  // even after a run that fails before it closes
  let opened = 0;
  return {
    // WebDriver classic has no script that runs before the page's own: a copy
    // of the page with `before` put first stands in for it.
    async open(url, { width, height, before }) {
      await fitWindow(driver, width, height);
      let target = url;
      if (before) {
        const [fn, arg] = before;
        const file = join(copies, `page-${++opened}.html`);
        const script = `<script>(${fn})(${JSON.stringify(arg ?? null)});</script>`;
        writeFileSync(file, readFileSync(fileURLToPath(url), 'utf8').replace('<head>', `<head>${script}`));
        target = pathToFileURL(file).href;
      }
      await driver.get(target);
      return wrapPage(driver);
    },
    async close() {
      await driver.quit().catch(() => {});
      stop();
      removeCopies();
    },
  };
}

// MiniBrowser's toolbar takes part of its window, and a new size reaches the
// page a moment later: the window is sized by the page's shortfall until the
// page has the size asked for.
async function fitWindow(driver, width, height) {
  await driver.get('about:blank');
  const pageSize = () => driver.executeScript('return [innerWidth, innerHeight]');
  for (let attempt = 0; attempt < 5; ++attempt) {
    const [innerWidth, innerHeight] = await pageSize();
    if (innerWidth === width && innerHeight === height) return;
    const rect = await driver.manage().window().getRect();
    await driver.manage().window().setRect({ width: rect.width + width - innerWidth,
                                             height: rect.height + height - innerHeight });
    await waitFor(async () => String(await pageSize()) !== String([innerWidth, innerHeight]), 2000).catch(() => {});
  }
  throw new Error(`MiniBrowser's page would not take the size ${width} × ${height}`);
}

function wrapPage(driver) {
  const actions = () => driver.actions({ async: true });
  const page = {
    evaluate: (fn, ...args) => driver.executeScript(`return (${fn}).apply(null, arguments)`, ...args),
    down: code => actions().keyDown(keyValue(code)).perform(),
    up: code => actions().keyUp(keyValue(code)).perform(),
    press: code => actions().keyDown(keyValue(code)).keyUp(keyValue(code)).perform(),
    async type(text) {
      for (const ch of text) await page.press(ch === ' ' ? 'Space' : ch);
    },
    // WebKit refuses a page's script the clipboard, so a real Ctrl+V cannot
    // be given text to paste; the paste event it would fire is dispatched
    // instead, with the text as its data.
    paste: text => page.evaluate(value => {
      const data = new DataTransfer();
      data.setData('text/plain', value);
      document.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    }, text),
    goto: url => driver.get(url),
    screenshot: async () => Buffer.from(await driver.takeScreenshot(), 'base64'),
    close: () => driver.get('about:blank'),
  };
  return page;
}
