// Chromium (over its DevTools protocol) and Firefox (over WebDriver BiDi),
// both driven by puppeteer-core, as Debian installs them: one browser per
// engine, a fresh browser context for each page.
import puppeteer, { KnownDevices } from 'puppeteer-core';

// Without the background-networking flags Chromium keeps trying to reach
// hosts this machine cannot.
const chromiumFlags = ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
                       '--disable-background-networking', '--disable-component-update', '--disable-sync'];

// Chromium lets a page's script write the clipboard once it is granted
// that; Firefox lets it without asking.
export async function launchChromium(executablePath) {
  return wrapBrowser(await puppeteer.launch({
    browser: 'chrome', executablePath, headless: true, args: chromiumFlags,
  }), context => context.setPermission('*', { permission: { name: 'clipboard-write' }, state: 'granted' }));
}

export async function launchFirefox(executablePath) {
  return wrapBrowser(await puppeteer.launch({
    browser: 'firefox', executablePath, headless: true,
  }), async () => {});
}

function wrapBrowser(browser, grantClipboard) {
  // A run that fails before it closes the browser still leaves none behind.
  process.on('exit', () => browser.process()?.kill('SIGKILL'));
  return {
    // A page of `width` × `height` CSS pixels at `url`, with `before` (a
    // function and its argument) run before the page's own script; `phone`
    // (a device of puppeteer's list, by name) makes it that phone's screen,
    // held upright, with touch and its browser's name, at `width` ×
    // `height` where they are given.
    async open(url, { width, height, before, phone }) {
      const context = await browser.createBrowserContext();
      await grantClipboard(context);
      const page = await context.newPage();
      if (phone) {
        const device = KnownDevices[phone];
        await page.emulate({ ...device, viewport: { ...device.viewport, width: width ?? device.viewport.width,
                                                     height: height ?? device.viewport.height } });
      } else {
        await page.setViewport({ width, height });
      }
      if (before) await page.evaluateOnNewDocument(...before);
      await page.goto(url);
      return wrapPage(page, context);
    },
    close: () => browser.close(),
  };
}

function wrapPage(page, context) {
  return {
    evaluate: (fn, ...args) => page.evaluate(fn, ...args),
    down: code => page.keyboard.down(code),
    up: code => page.keyboard.up(code),
    press: code => page.keyboard.press(code),
    type: text => page.keyboard.type(text),
    // The page's own script writes the clipboard, and a real Ctrl+V pastes it.
    async paste(text) {
      await page.evaluate(value => navigator.clipboard.writeText(value), text);
      await page.keyboard.down('ControlLeft');
      await page.keyboard.press('KeyV');
      await page.keyboard.up('ControlLeft');
    },
    goto: url => page.goto(url),
    // A finger's tap at a point, or on the middle of an element.
    async tap(target) {
      if (typeof target === 'string') await page.tap(target);
      else await page.touchscreen.tap(target.x, target.y);
    },
    // A call of Chromium's DevTools protocol, as an on-screen keyboard's
    // input arrives through it (Input.insertText, Input.imeSetComposition).
    async cdp(method, params) {
      const session = await page.createCDPSession();
      try { return await session.send(method, params); } finally { await session.detach(); }
    },
    // The window made smaller or larger, as an on-screen keyboard opening
    // and closing makes it.
    resize: (width, height) => page.setViewport({ ...page.viewport(), width, height }),
    // The CPU slowed `rate` times, as a phone's is against a desktop's (1: as it is).
    throttle: rate => page.emulateCPUThrottling(rate),
    screenshot: () => page.screenshot({ type: 'png' }),
    close: () => context.close(),
  };
}
