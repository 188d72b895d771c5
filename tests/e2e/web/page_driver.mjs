// Drives the page in any of the engines (engines.mjs) for the page's tests,
// its benchmark and the README's picture: keys by their physical codes, the
// screen read back row by row.
import { execFileSync } from 'node:child_process';
import { pathToFileURL } from 'node:url';

export const pageUrl = () => pathToFileURL(process.env.QUADRELO_PAGE).href;

export const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

// A page of `width` × `height` pixels with the program started; `before` (a
// function, or a function and its argument) runs in the page before its own
// script; `phone` names a phone whose screen the page is shown on (Chromium
// only), its own size unless `width` and `height` are given.
export async function openPage(browser, { width, height, before, phone } = {}) {
  const size = phone ? { width, height } : { width: width ?? 800, height: height ?? 500 };
  const page = await browser.open(pageUrl(), { ...size, phone, before: before && [].concat(before) });
  await waitFor(async () => (await rowTexts(page))[0]?.startsWith('Velkost matice'));
  return page;
}

// The screen's rows as text, and as the markup the program sent.
const rowProperty = (page, property) => page.evaluate(
  name => [...document.querySelectorAll('#screen > div:not(#cursor)')].map(row => row[name]), property);
export const rowTexts = page => rowProperty(page, 'textContent');
export const rowMarkups = page => rowProperty(page, 'innerHTML');
export const reportText = page => page.evaluate(() => document.getElementById('report').textContent);
export const endText = page => page.evaluate(() => {
  const end = document.getElementById('end');
  return end.hidden ? '' : document.getElementById('status').textContent;
});

export async function waitFor(condition, timeoutMs = 10000) {
  const start = Date.now();
  for (;;) {
    if (await condition()) return;
    if (Date.now() - start > timeoutMs) throw new Error('timed out waiting for the page');
    await sleep(20);
  }
}

// Types a key script as the session tests write it: CR is Enter, every other
// character the key that types it.
export async function typeScript(page, script) {
  for (const part of script.split(/(\r)/)) {
    if (part === '\r') await page.press('Enter');
    else if (part) await page.type(part);
  }
}

// Presses keys with another held, all by their codes.
export async function holding(page, held, keys) {
  await page.down(held);
  for (const key of keys) await page.press(key);
  await page.up(held);
}

// The rows the same script leaves on the session tests' in-memory terminal,
// at the page's size.
export async function sessionMarkups(page, script) {
  // A run that has just started may not have drawn its rows yet.
  await waitFor(async () => (await rowTexts(page))[0]?.length > 0);
  const markups = await rowMarkups(page);
  const columns = (await rowTexts(page))[0].length;
  const out = execFileSync('node', ['--no-experimental-fetch', process.env.QUADRELO_SESSION_ROWS, String(columns),
                                    String(markups.length), script], { encoding: 'utf8' });
  return out.split('\n').slice(0, markups.length);
}

// Waits until the page shows what the in-memory terminal shows after the
// same keys (the page takes its keys in its own time), then gives both.
export async function settleOnSession(page, script) {
  const expected = await sessionMarkups(page, script);
  let shown = [];
  try {
    await waitFor(async () => JSON.stringify(shown = await rowMarkups(page)) === JSON.stringify(expected));
  } catch {
    // the rows as they stand, for the assertion's message
  }
  return { shown, expected };
}
