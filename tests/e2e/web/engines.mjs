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
const onPath = command => (process.env.PATH ?? '').split(':').some(dir => existsSync(`${dir}/${command}`));

const chromium = '/usr/bin/chromium';
const firefox = '/usr/bin/firefox-esr';
const miniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const npmPackage = name => [name, () => installed(name), `npm ci in ${import.meta.dirname}`];
const debianFile = (file, packageName) => [file, () => existsSync(file), `Debian package ${packageName}`];
const debianCommand = (command, packageName) => [command, () => onPath(command), `Debian package ${packageName}`];

export const engines = {
  chromium: {
    title: 'Chromium',
    needs: [debianFile(chromium, 'chromium'), npmPackage('puppeteer-core')],
    launch: launcher('./puppeteer_browser.mjs', 'launchChromium', chromium),
    cannot: {},
  },
  firefox: {
    title: 'Firefox ESR',
    needs: [debianFile(firefox, 'firefox-esr'), npmPackage('puppeteer-core')],
    launch: launcher('./puppeteer_browser.mjs', 'launchFirefox', firefox),
    cannot: {},
  },
  webkit: {
    title: 'WebKitGTK',
    needs: [debianCommand('WebKitWebDriver', 'webkit2gtk-driver'), debianFile(miniBrowser, 'libwebkit2gtk-4.1-0'),
            debianCommand('Xvfb', 'xvfb'), npmPackage('selenium-webdriver')],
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
