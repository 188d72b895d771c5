// Drives the page in Debian's Chromium, headless, for the page's tests, its
// benchmark and the README's picture: keys by their physical codes, the
// screen read back row by row.
import { execFileSync } from 'node:child_process';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

// Without the background-networking flags Chromium keeps trying to reach
// hosts this machine cannot.
export async function launch() {
  return chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
           '--disable-sync', '--no-first-run'],
  });
}

export const pageUrl = () => pathToFileURL(process.env.QUADRELO_PAGE).href;

// A page of `width` × `height` pixels with the program started; `before` (a
// function, or a function and its argument) runs in the page before its own
// script.
export async function openPage(browser, { width = 800, height = 500, before } = {}) {
  const context = await browser.newContext({ viewport: { width, height } });
  const page = await context.newPage();
  if (before) await page.addInitScript(...[].concat(before));
  await page.goto(pageUrl());
  await waitFor(page, async () => (await rowTexts(page))[0].startsWith('Velkost matice'));
  return page;
}

// The screen's rows as text, and as the markup the program sent.
export const rowTexts = page => page.$$eval('#screen > div:not(#cursor)', rows => rows.map(r => r.textContent));
export const rowMarkups = page => page.$$eval('#screen > div:not(#cursor)', rows => rows.map(r => r.innerHTML));
export const reportText = page => page.$eval('#report', e => e.textContent);
export const endText = page => page.$eval('#end', e => (e.hidden ? '' : e.querySelector('#status').textContent));

export async function waitFor(page, condition, timeoutMs = 10000) {
  const start = Date.now();
  for (;;) {
    if (await condition()) return;
    if (Date.now() - start > timeoutMs) throw new Error('timed out waiting for the page');
    await page.waitForTimeout(20);
  }
}

// Types a key script as the session tests write it: CR is Enter, every other
// character the key that types it.
export async function typeScript(page, script) {
  for (const part of script.split(/(\r)/)) {
    if (part === '\r') await page.keyboard.press('Enter');
    else if (part) await page.keyboard.type(part);
  }
}

// The rows the same script leaves on the session tests' in-memory terminal,
// at the page's size.
export async function sessionMarkups(page, script) {
  const markups = await rowMarkups(page);
  const columns = await page.$eval('#screen > div:not(#cursor)', r => r.textContent.length);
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
    await waitFor(page, async () => JSON.stringify(shown = await rowMarkups(page)) === JSON.stringify(expected));
  } catch {
    // the rows as they stand, for the assertion's message
  }
  return { shown, expected };
}
