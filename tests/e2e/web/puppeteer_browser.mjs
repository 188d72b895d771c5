// Chromium (over its DevTools protocol) and Firefox (over WebDriver BiDi),
// both driven by puppeteer-core, as Debian installs them: one browser per
// engine, a fresh browser context for each page.
import puppeteer from 'puppeteer-core';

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
    // function and its argument) run before the page's own script.
    async open(url, { width, height, before }) {
      const context = await browser.createBrowserContext();
      await grantClipboard(context);
      const page = await context.newPage();
      await page.setViewport({ width, height });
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
    screenshot: () => page.screenshot({ type: 'png' }),
    close: () => context.close(),
  };
}
