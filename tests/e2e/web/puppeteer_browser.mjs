// Chromium (over its DevTools protocol) and Firefox (over WebDriver BiDi),
// both driven by puppeteer-core, as Debian installs them: one browser per
// engine, a fresh browser context for each page.
import puppeteer from 'puppeteer-core';

// Without the background-networking flags Chromium keeps trying to reach
// hosts this machine cannot.
const chromiumFlags = ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
                       '--disable-background-networking', '--disable-component-update', '--disable-sync'];

export async function launchChromium() {
  const browser = await puppeteer.launch({
    browser: 'chrome', executablePath: '/usr/bin/chromium', headless: true, args: chromiumFlags,
  });
  return wrapBrowser(browser, chromiumKeys);
}

export async function launchFirefox() {
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: '/usr/bin/firefox-esr', headless: true,
  });
  return wrapBrowser(browser, firefoxKeys);
}

// How text reaches the clipboard, and a paste the page, in each engine.
const chromiumKeys = {
  // A real Ctrl+V, the clipboard written by the page's own script.
  async paste(page, text) {
    await page.evaluate(value => navigator.clipboard.writeText(value), text);
    await holding(page, 'ControlLeft', 'KeyV');
  },
};

const firefoxKeys = {
  // Firefox lets a page's script write its clipboard, and a real Ctrl+V then
  // pastes it, as in Chromium.
  paste: chromiumKeys.paste,
};

async function holding(page, held, key) {
  await page.keyboard.down(held);
  await page.keyboard.press(key);
  await page.keyboard.up(held);
}

function wrapBrowser(browser, keys) {
  return {
    // A page of `width` × `height` CSS pixels at `url`, with `before` (a
    // function and its argument) run before the page's own script.
    async open(url, { width, height, before }) {
      const context = await browser.createBrowserContext();
      await context.setPermission('*', ...['clipboard-read', 'clipboard-write'].map(
        name => ({ permission: { name }, state: 'granted' }))).catch(() => {});
      const page = await context.newPage();
      await page.setViewport({ width, height });
      if (before) await page.evaluateOnNewDocument(...before);
      await page.goto(url);
      return wrapPage(page, context, keys);
    },
    close: () => browser.close(),
  };
}

function wrapPage(page, context, keys) {
  return {
    evaluate: (fn, ...args) => page.evaluate(fn, ...args),
    down: code => page.keyboard.down(code),
    up: code => page.keyboard.up(code),
    press: code => page.keyboard.press(code),
    type: text => page.keyboard.type(text),
    paste: text => keys.paste(page, text),
    goto: url => page.goto(url),
    screenshot: () => page.screenshot({ type: 'png' }),
    close: () => context.close(),
  };
}
