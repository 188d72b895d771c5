// The three browser engines the page is tested in, as Debian installs them:
// what each needs, how it is launched, and the events its driver cannot
// produce there (a case that needs one is skipped in that engine, with the
// reason said).
import { existsSync } from 'node:fs';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const installed = name => { try { require.resolve(name); return true; } catch { return false; } };
// The drivers are loaded only to launch, so that a machine without them
// can still be told what is missing.
const launcher = (file, name, ...args) => async () => (await import(file))[name](...args);
const miniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const onPath = command => (process.env.PATH ?? '').split(':').some(dir => existsSync(`${dir}/${command}`));

export const engines = {
  chromium: {
    title: 'Chromium',
    needs: [['/usr/bin/chromium', () => existsSync('/usr/bin/chromium'), 'Debian package chromium'],
            ['puppeteer-core', () => installed('puppeteer-core'), `npm ci in ${import.meta.dirname}`]],
    launch: launcher('./puppeteer_browser.mjs', 'launchChromium'),
    cannot: {},
  },
  firefox: {
    title: 'Firefox ESR',
    needs: [['/usr/bin/firefox-esr', () => existsSync('/usr/bin/firefox-esr'), 'Debian package firefox-esr'],
            ['puppeteer-core', () => installed('puppeteer-core'), `npm ci in ${import.meta.dirname}`]],
    launch: launcher('./puppeteer_browser.mjs', 'launchFirefox'),
    cannot: {},
  },
  webkit: {
    title: 'WebKitGTK',
    needs: [['WebKitWebDriver', () => onPath('WebKitWebDriver'), 'Debian package webkit2gtk-driver'],
            ['MiniBrowser', () => existsSync(miniBrowser), 'Debian package libwebkit2gtk-4.1-0'],
            ['Xvfb', () => onPath('Xvfb'), 'Debian package xvfb'],
            ['selenium-webdriver', () => installed('selenium-webdriver'), `npm ci in ${import.meta.dirname}`]],
    launch: launcher('./webkit_browser.mjs', 'launchWebKit', miniBrowser),
    cannot: {
      keypadEnter: 'WebKitWebDriver delivers the WebDriver Enter key as Return (code "Enter"), so keypad Enter cannot be sent',
    },
  },
};

// What the engine lacks on this machine, in a line; empty when nothing.
export function missing(engine) {
  return engine.needs.filter(([, present]) => !present()).map(([what, , from]) => `no ${what} (${from})`).join('; ');
}
