// The page's figures in its engines: its size, the time from navigation to
// the first frame in each engine side by side, the pixels of the menu that
// backgrounds cover in each, the time from a key event to the frame it
// causes (Chromium), and the product and the solver as WebAssembly against
// the native portable build.
// Usage: QUADRELO_PAGE=quadrelo.html [QUADRELO_PAGE_BEFORE=older.html] node page_bench.mjs OPS_TIMING.js NATIVE_OPS_TIMING
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';
import { coveredPixels, haveCompare } from '../../tests/e2e/web/covered_pixels.mjs';
import { engines, missing } from '../../tests/e2e/web/engines.mjs';
import { openPage, pageUrl, rowTexts, sleep, typeScript, waitFor } from '../../tests/e2e/web/page_driver.mjs';

const [wasmTiming, nativeTiming] = process.argv.slice(2);
const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = value => `${value.toFixed(2)} ms`;

// Every change to the screen's rows stamps the time (watched from before the
// page exists); a key's own listener, registered before the page's, stamps
// the key.
function stamps() {
  window.frameTimes = [];
  window.keyTime = 0;
  addEventListener('keydown', e => { window.keyTime = performance.now(); }, true);
  new MutationObserver(records => {
    if (records.some(r => r.target.parentElement?.id === 'screen')) window.frameTimes.push(performance.now());
  }).observe(document, { childList: true, subtree: true });
}

const pages = { now: process.env.QUADRELO_PAGE, before: process.env.QUADRELO_PAGE_BEFORE };
const pageSize = file => {
  const html = readFileSync(file);
  return `${(html.length / 1024).toFixed(1)} KiB as one file, ${(gzipSync(html, { level: 9 }).length / 1024).toFixed(1)} KiB gzipped`;
};
console.log(`page: ${pageSize(pages.now)} (goal: at most 600 KB)`);
if (pages.before) {
  const growth = readFileSync(pages.now).length / readFileSync(pages.before).length - 1;
  console.log(`page before: ${pageSize(pages.before)}; grown by ${(100 * growth).toFixed(2)} % (goal: at most 5 %)`);
}

// The engines this machine has, each its browser started once.
const present = Object.entries(engines).filter(([name, engine]) => {
  const lack = missing(engine);
  if (lack) console.log(`${engine.title}: left out: ${lack}`);
  return !lack;
});
const browsers = {};
for (const [name, engine] of present) browsers[name] = await engine.launch();
const title = name => engines[name].title;

// Navigation to the first frame: the first rows the program sends, as the
// page marks them on its performance timeline, as a user who has the browser
// open navigates to the page in a tab. The engines, and the older page if
// there is one, take turns, so that all meet the same load; each tab's first
// navigation, always the slowest, is left out. Between its turns a tab shows
// the empty page: a page left running, its cursor blinking, would take the
// processor from the engine being timed.
async function markedFirstFrame(page) {
  const mark = () => performance.getEntriesByName('quadrelo: first frame')[0]?.startTime;
  // WebDriver hands back a script's undefined as null.
  await waitFor(async () => (await page.evaluate(mark)) != null);
  return page.evaluate(mark);
}
// A page with nothing in it but the mark: what navigation costs before the
// page's own work begins, and what a tab shows between its turns (a file of
// its own, as the page is, so that no engine moves the tab to another
// process for it).
const empty = join(mkdtempSync(join(tmpdir(), 'quadrelo-')), 'empty.html');
writeFileSync(empty, "<!doctype html><script>performance.mark('quadrelo: first frame')</script>");
const park = tab => tab.goto(pathToFileURL(empty).href);
const tabs = {};
for (const name in browsers) {
  tabs[name] = await openPage(browsers[name], { width: 1280, height: 720 });
}
const versions = Object.entries(pages).filter(([, file]) => file);
const firstFrames = {};
for (let i = 1; i <= 15; ++i) {
  for (const name in tabs) {
    for (const [version, file] of versions) {
      await tabs[name].goto(`${pathToFileURL(file).href}?${i}`);
      (firstFrames[`${name} ${version}`] ??= []).push(await markedFirstFrame(tabs[name]));
      await park(tabs[name]);
    }
  }
}
// The same in Chromium with its CPU slowed four times, as a mid-range
// phone's; and beside both, the empty page.
if (tabs.chromium) {
  const slowVersions = [...versions, ['empty', empty]];
  for (const rate of [4, 1]) {
    await tabs.chromium.throttle(rate);
    for (let i = 0; i <= 15; ++i) {
      for (const [version, file] of (rate === 1 ? [['empty', empty]] : slowVersions)) {
        await tabs.chromium.goto(`${pathToFileURL(file).href}?${rate}x${i}`);
        const time = await markedFirstFrame(tabs.chromium);
        await park(tabs.chromium);
        if (i > 0) (firstFrames[`${rate}× ${version}`] ??= []).push(time);
      }
    }
  }
  const [now, before, nothing] = ['now', 'before', 'empty'].map(version => firstFrames[`4× ${version}`]);
  const beside = before ? `; the older page: ${ms(median(before))}` : '';
  console.log(`Chromium, CPU slowed 4×: navigation to the first frame, in an open tab: median ${ms(median(now))} of ${now.length}${beside} (goal: at most 200 ms); an empty page: ${ms(median(nothing))}`);
  console.log(`Chromium: navigation to an empty page's first script, in an open tab: median ${ms(median(firstFrames['1× empty']))}`);
}
for (const name in tabs) {
  const [now, before] = ['now', 'before'].map(version => firstFrames[`${name} ${version}`]);
  const beside = before ? `; the older page: ${ms(median(before))}` : '';
  console.log(`${title(name)}: navigation to the first frame, in an open tab: median ${ms(median(now))} of ${now.length}${beside} (goal: at most 100 ms)`);
  await tabs[name].close();
}

// The menu's pixels that backgrounds cover, in each engine, at 800 × 500.
async function covered(browser, file) {
  const page = await browser.open(pathToFileURL(file).href, { width: 800, height: 500 });
  await waitFor(async () => (await rowTexts(page)).some(row => row.startsWith('x) ')));
  const pixels = await coveredPixels(page);
  await page.close();
  return pixels;
}
if (haveCompare()) {
  for (const name in browsers) {
    const before = pages.before ? `; before: ${await covered(browsers[name], pages.before)}` : '';
    console.log(`${title(name)}: pixels of the menu's text that backgrounds cover: ${await covered(browsers[name], pages.now)}${before}`);
  }
} else {
  console.log('covered pixels: left out: no ImageMagick compare (Debian package imagemagick)');
}
for (const name in browsers) if (name !== 'chromium') await browsers[name].close();

const browser = browsers.chromium;
if (!browser) process.exit(0);

// Navigation to the first frame in Chromium, in a browser context of its own,
// whose renderer starts cold.
const cold = [];
for (let i = 0; i < 15; ++i) {
  const page = await browser.open(`${pageUrl()}?${i}`, { width: 1280, height: 720 });
  cold.push(await markedFirstFrame(page));
  await page.close();
}
console.log(`Chromium: navigation to the first frame, in a fresh browser context: median ${ms(median(cold))} of ${cold.length}`);

// A key to the last change of the frame it causes.
async function keyToFrame(page, key, done) {
  await page.evaluate(() => { window.frameTimes = []; });
  await page.press(key);
  await waitFor(done);
  await sleep(50);  // every row of the frame in
  return page.evaluate(() => window.frameTimes[window.frameTimes.length - 1] - window.keyTime);
}

const page = await openPage(browser, { width: 1280, height: 720, before: stamps });
const menuLine = async text => (await rowTexts(page))[2].startsWith(text);
const toggles = [];
for (let i = 0; i < 30; ++i) {
  toggles.push(await keyToFrame(page, 'y', () => menuLine(i % 2 ? 'Sustava rovnic: FALSE' : 'Sustava rovnic: TRUE')));
}
console.log(`"y" at the menu to its frame: median ${ms(median(toggles))} of ${toggles.length} (goal: at most 2 ms)`);

await typeScript(page, 'a100\r');
await waitFor(() => menuLine('Sustava rovnic'));
const spirals = [];
const menus = [];
for (let i = 0; i < 7; ++i) {
  spirals.push(await keyToFrame(page, 'h', async () => !(await rowTexts(page)).some(r => r.startsWith('a) Zadaj'))));
  menus.push(await keyToFrame(page, 'Enter', async () => (await rowTexts(page)).some(r => r.startsWith('a) Zadaj'))));
}
console.log(`"h" at size 100 to the spiral's display: median ${ms(median(spirals))} of ${spirals.length}`);
console.log(`Enter on the 100 × 100 spiral's display to the menu's frame: median ${ms(median(menus))} of ${menus.length} (goal: at most 20 ms)`);
await browser.close();

// The kernels, the same program natively (portable arithmetic) and as
// WebAssembly, run by turns so that both meet the same load.
const figures = out => Object.fromEntries(out.trim().split('\n').map(line => line.split(' ')));
const runs = { wasm: [], native: [] };
for (let i = 0; i < 5; ++i) {
  runs.wasm.push(figures(execFileSync('node', ['--no-experimental-fetch', wasmTiming], { encoding: 'utf8' })));
  runs.native.push(figures(execFileSync(nativeTiming, { encoding: 'utf8' })));
}
if (runs.wasm[0].check !== runs.native[0].check) {
  throw new Error(`the two builds computed different numbers: ${runs.wasm[0].check} and ${runs.native[0].check}`);
}
for (const name of ['multiply_square_100_us', 'solve_system_100_us']) {
  const wasm = median(runs.wasm.map(f => Number(f[name])));
  const native = median(runs.native.map(f => Number(f[name])));
  console.log(`${name}: WebAssembly ${wasm} µs, native ${runs.native[0].arithmetic} ${native} µs: ${(wasm / native).toFixed(2)}× (goal: within 3×)`);
}
