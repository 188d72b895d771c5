// The page's figures, in headless Chromium: its size, the time from
// navigation to the first frame, the time from a key event to the frame it
// causes, and the product and the solver as WebAssembly against the native
// portable build.
// Usage: QUADRELO_PAGE=quadrelo.html node page_bench.mjs OPS_TIMING.js NATIVE_OPS_TIMING
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { launch, openPage, pageUrl, rowTexts, typeScript, waitFor } from '../../tests/e2e/web/page_driver.mjs';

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

const html = readFileSync(process.env.QUADRELO_PAGE);
console.log(`page: ${(html.length / 1024).toFixed(1)} KiB as one file, ${(gzipSync(html, { level: 9 }).length / 1024).toFixed(1)} KiB gzipped (goal: at most 600 KB)`);

const browser = await launch();

// Navigation to the first frame: the first rows the program sends, as the
// page marks them on its performance timeline. Once as
// a user who has the browser open navigates to the page in a tab, and once
// in a browser context of its own, whose renderer starts cold.
async function firstFrame(page, n) {
  await page.goto(`${pageUrl()}?${n}`);
  const mark = () => performance.getEntriesByName('quadrelo: first frame')[0]?.startTime;
  await waitFor(page, async () => (await page.evaluate(mark)) !== undefined);
  return page.evaluate(mark);
}
const tab = await (await browser.newContext({ viewport: { width: 1280, height: 720 } })).newPage();
await firstFrame(tab, 0);
const inTab = [];
for (let i = 1; i <= 15; ++i) inTab.push(await firstFrame(tab, i));
await tab.context().close();
const cold = [];
for (let i = 0; i < 15; ++i) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  cold.push(await firstFrame(page, i));
  await context.close();
}
console.log(`navigation to the first frame, in an open tab: median ${ms(median(inTab))} of ${inTab.length} (goal: at most 100 ms)`);
console.log(`navigation to the first frame, in a fresh browser context: median ${ms(median(cold))} of ${cold.length}`);

// A key to the last change of the frame it causes.
async function keyToFrame(page, key, done) {
  await page.evaluate(() => { window.frameTimes = []; });
  await page.keyboard.press(key);
  await waitFor(page, done);
  await page.waitForTimeout(50);  // every row of the frame in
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
await waitFor(page, () => menuLine('Sustava rovnic'));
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
