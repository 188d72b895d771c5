// The page in one browser engine (QUADRELO_ENGINE: chromium, firefox or
// webkit, as engines.mjs knows them): the program's screens, keys by their
// physical codes, the ends of a run and what the page says after them, and a
// screen that paints nothing over its own text and fits its window.
import assert from 'node:assert/strict';
import { after, afterEach, before, test } from 'node:test';
import { coveredPixels, haveCompare } from './covered_pixels.mjs';
import { engines } from './engines.mjs';
import {
  endText, holding, openPage, pageUrl, reportText, rowMarkups, rowTexts, settleOnSession, sleep, typeScript, waitFor,
} from './page_driver.mjs';

const engine = engines[process.env.QUADRELO_ENGINE];

// The session tests' in-memory terminal seeds the random source with this
// tick; the page's clock is made to say the same, so that a generated matrix
// is the same on both.
const kSessionTick = 12345;
const sameClock = tick => { Date.now = () => tick; };

// One browser for every case: starting one costs seconds.
let browser;
before(async () => { browser = await engine.launch(); });
after(async () => { await browser?.close(); });

// The pages a case opens, closed after it.
const pages = [];
const open = async options => { const page = await openPage(browser, options); pages.push(page); return page; };
afterEach(async () => { for (const page of pages.splice(0)) await page.close(); });

// A case that needs an event the engine's driver cannot produce is skipped
// there, with the reason.
const needing = event => (engine.cannot[event] ? { skip: `${engine.title}: ${engine.cannot[event]}` } : {});

async function expectSession(page, script, what) {
  const { shown, expected } = await settleOnSession(page, script);
  assert.deepEqual(shown, expected, what);
}

test('every menu command shows, text and colours, what the in-memory terminal shows', async () => {
  const page = await open({ before: [sameClock, kSessionTick] });
  const steps = [
    ['a3\r', 'the size'],
    ['b1\r-2\r3\r4\r5.5\r-6\r7\r8\r9\rd', 'the matrix typed in and shown'],
    [' e2\r', 'scaled'],
    [' f', 'transposed'],
    [' gxr', 'rotated, after a choice key that selects nothing'],
    [' h', 'the spiral'],
    [' c19\r', 'random integers from -9 to 9'],
    [' i2' + '1\r'.repeat(9), 'the sum with a typed second matrix'],
    [' j', 'the product'],
    [' yz3\rb' + '2\r1\r-1\r8\r-3\r-1\r2\r-11\r-2\r1\r2\r-3\r' + 'k', 'a system solved, three decimals'],
  ];
  let script = '';
  for (const [keys, what] of steps) {
    await typeScript(page, keys);
    script += keys;
    await expectSession(page, script, what);
    if (keys.endsWith('d')) {
      // The colours by the sign, as the markup names them: green above zero, red below.
      const markups = (await rowMarkups(page)).join('\n');
      assert.match(markups, /<span class="f2 b0">[^<]*\b1\.00/);
      assert.match(markups, /<span class="f4 b0">[^<]*-2\.00/);
    }
  }
  await page.press('Space');
  await page.press('x');
  await waitFor(async () => (await endText(page)) !== '');
  assert.equal(await endText(page), 'Quadrelo ended with status 0.');
});

test('the title is the program\'s own', async () => {
  const page = await open();
  assert.equal(await page.evaluate(() => document.title), 'Quadrelo v1.0 by Vornhal');
});

test('Alt held over keypad 9, 8 types "b", which opens matrix entry', async () => {
  const page = await open();
  await holding(page, 'AltRight', ['Numpad9', 'Numpad8']);
  await expectSession(page, 'b', 'matrix entry');
  assert.match((await rowTexts(page)).join('\n'), /1,1: /);
});

test('right Alt+1 types "1", which selects nothing; left Alt+1 is 0, 120, the farewell', async () => {
  const page = await open();
  await holding(page, 'AltRight', ['Digit1']);
  await page.press('y');  // a key the menu takes, behind the one it does not
  await expectSession(page, '1y', 'right Alt+1 changed nothing');
  const pressed = Date.now();
  await holding(page, 'AltLeft', ['Digit1']);
  await waitFor(async () => (await rowTexts(page)).some(r => r.startsWith('Nazdar :)')));
  await waitFor(async () => (await endText(page)) !== '');
  assert.equal(await endText(page), 'Quadrelo ended with status 0.');
  assert.ok(Date.now() - pressed >= 2000, 'the farewell pauses two seconds');
});

// Keypad "/" is the enhanced key whose character the number reader refuses;
// the line it ends may end with either Enter.
for (const [enter, event] of [['NumpadEnter', 'keypadEnter'], ['Enter']]) {
  test(`keypad "/" and ${enter} at a numeric prompt end the run with the failure report`, needing(event), async () => {
    const page = await open();
    await page.press('a');
    await page.press('NumpadDivide');
    await page.press(enter);
    await waitFor(async () => (await endText(page)) !== '');
    assert.equal(await endText(page), 'Quadrelo ended with status 217.');
    assert.match(await reportText(page),
                 /^An unhandled exception occurred at \$[0-9A-F]{8}:\r\nEInOutError: Invalid input\r\n {2}\$[0-9A-F]{8} {2}SETMATRIXSIZE, {2}line \d+ of entry_commands\.cpp\r\n/);
  });
}

test('a 3 × 3 system pasted into matrix entry is solved', async () => {
  const page = await open();
  await typeScript(page, 'a3\ryb');
  // A column copied from a spreadsheet: one number a line, CR LF between.
  const pasted = ['2', '1', '-1', '8', '-3', '-1', '2', '-11', '-2', '1', '2', '-3'].join('\r\n') + '\r\n';
  await page.paste(pasted);
  await page.press('k');
  await expectSession(page, 'a3\ryb' + pasted.replaceAll('\r\n', '\r') + 'k', 'the pasted system, solved');
  const screen = (await rowTexts(page)).map(r => r.trimEnd());
  const roots = screen.slice(screen.indexOf('Korene sustavy rovnic') + 1, screen.indexOf('Korene sustavy rovnic') + 4);
  assert.deepEqual(roots.map(r => r.slice(0, 4)), ['X1: ', 'X2: ', 'X3: ']);
});

test('Ctrl+C copies the selected text, and without a selection ends the run as an interrupt', async () => {
  const page = await open();
  // The browser's copy, and what it copies, as the copy event sees it.
  await page.evaluate(() => {
    addEventListener('copy', () => { window.copied = String(getSelection()); });
    getSelection().selectAllChildren(document.querySelector('#screen > div:nth-child(2)'));
  });
  await holding(page, 'ControlLeft', ['KeyC']);
  await waitFor(() => page.evaluate(() => window.copied !== undefined));
  assert.match(await page.evaluate(() => window.copied), /^Velkost matice:\s+4/);
  assert.equal(await endText(page), '', 'the copy did not end the run');
  await page.evaluate(() => getSelection().removeAllRanges());
  await holding(page, 'ControlLeft', ['KeyC']);
  await waitFor(async () => (await endText(page)) !== '');
  assert.equal(await endText(page), 'Quadrelo ended with status 130.');
});

test('a key after the end starts a new run with fresh state', async () => {
  const page = await open();
  await typeScript(page, 'yx');
  await waitFor(async () => (await endText(page)) !== '', 5000);
  await page.press('q');
  await waitFor(async () => (await endText(page)) === '');
  await expectSession(page, '', 'the menu of a fresh run');
  assert.match((await rowTexts(page))[2], /Sustava rovnic: FALSE/);
});

// A trap stands for any fault of the WebAssembly: the page's call that draws
// a row is made to throw what a trap throws, from inside the program's run,
// on the first row drawn after `window.trapNext` is set.
function trapOnNextRow() {
  let start;
  Object.defineProperty(window, 'startQuadrelo', {
    configurable: true,
    get: () => start,
    set: real => {
      start = options => {
        const setRow = options.page.setRow;
        options.page.setRow = (...args) => {
          if (window.trapNext) { window.trapNext = false; throw new WebAssembly.RuntimeError('unreachable'); }
          return setRow.apply(options.page, args);
        };
        return real(options);
      };
    },
  });
}

test('a trap in the WebAssembly ends the run with a report, and a key starts a new one', async () => {
  const page = await open({ before: trapOnNextRow });
  await page.evaluate(() => { window.trapNext = true; });
  await page.press('y');
  await waitFor(async () => (await endText(page)) !== '');
  assert.equal(await endText(page), 'Quadrelo ended with status 70.');
  assert.equal(await reportText(page), 'quadrelo: internal error: RuntimeError: unreachable; quitting\n');
  await page.press('q');
  await waitFor(async () => (await endText(page)) === '');
  await expectSession(page, '', 'the menu of a fresh run');
});

// The page compiles its WebAssembly once, before the first run. Each way it
// can fail is made here before the page's script runs: an engine whose
// compiler refuses it, and one without a decompressor. The runs the page
// starts are counted.
function failingStart(way) {
  if (way === 'refusing compiler') {
    const refuse = () => Promise.reject(new WebAssembly.CompileError('refused'));
    WebAssembly.compileStreaming = refuse;
    WebAssembly.compile = refuse;
  } else {
    delete window.DecompressionStream;
  }
  window.runs = 0;
  let start;
  Object.defineProperty(window, 'startQuadrelo', {
    configurable: true,
    get: () => start,
    set: real => { start = options => { window.runs += 1; return real(options); }; },
  });
}

for (const [way, report] of [['refusing compiler', /^CompileError: refused$/],
                             ['no decompressor', /^ReferenceError: .*DecompressionStream/]]) {
  test(`a WebAssembly the page cannot compile (${way}) ends each run with a report, never a hang`, async () => {
    const page = await browser.open(pageUrl(), { width: 800, height: 500, before: [failingStart, way] });
    pages.push(page);
    for (const run of [1, 2]) {
      await waitFor(async () => (await page.evaluate(() => window.runs)) === run && (await endText(page)) !== '');
      assert.equal(await endText(page), 'Quadrelo ended before it started.', `run ${run}`);
      const [, what] = (await reportText(page)).match(/^quadrelo: internal error: (.*); quitting\n$/) ?? [];
      assert.match(what ?? '(no report)', report, `run ${run}`);
      await page.press('q');
    }
  });
}

test('a key changes only the rows it changes', async () => {
  const page = await open();
  await page.evaluate(() => {
    window.touchedRows = new Set();
    new MutationObserver(records => {
      for (const r of records) {
        const row = r.target.closest?.('#screen > div:not(#cursor)') ?? r.target.parentElement?.closest('#screen > div');
        if (row) window.touchedRows.add([...row.parentElement.children].indexOf(row));
      }
    }).observe(document.getElementById('screen'), { childList: true, subtree: true, characterData: true });
  });
  await page.press('y');
  await waitFor(async () => (await rowTexts(page))[2].startsWith('Sustava rovnic: TRUE'));
  // Children count from the cursor, so the third row is 3.
  assert.deepEqual(await page.evaluate(() => [...window.touchedRows]), [3]);
});

test('an idle page runs no timer and no animation frame', async () => {
  const page = await open({
    before: () => {
      window.callbacks = 0;
      for (const name of ['setTimeout', 'setInterval', 'requestAnimationFrame', 'requestIdleCallback']) {
        const original = window[name];
        window[name] = (callback, ...rest) => original((...args) => { ++window.callbacks; callback(...args); }, ...rest);
      }
    },
  });
  await page.press('y');
  await waitFor(async () => (await rowTexts(page))[2].startsWith('Sustava rovnic: TRUE'));
  const start = await page.evaluate(() => window.callbacks);
  await sleep(10000);
  assert.equal(await page.evaluate(() => window.callbacks) - start, 0, 'timer callbacks over 10 idle seconds');
});

// The page's text at a size of its own, taller than a row, in place before
// the page's script measures the window: glyphs and text boxes that reach
// well into the rows above and below, as a font of other metrics would.
function fontSize(size) {
  new MutationObserver((records, observer) => {
    if (!document.head) return;
    const style = document.createElement('style');
    style.textContent = `body { font-size: ${size}; }`;
    document.head.append(style);
    observer.disconnect();
  }).observe(document, { childList: true, subtree: true });
}

const fonts = [['its own font'], ['a font taller than a row', '26px']];
const paintCheck = haveCompare() ? {} : { skip: 'no ImageMagick compare (Debian package imagemagick)' };
for (const [font, size] of fonts) {
  test(`no background paints over the menu's text, in ${font}`, paintCheck, async () => {
    const page = await open(size && { before: [fontSize, size] });
    assert.equal(await coveredPixels(page), 0, 'pixels of the menu\'s rows that come back with the backgrounds gone');
  });
}

// At 800 × 500 the rows come out whole (and in WebKit, whose cell is 10 px
// wide, the columns too); at the other two sizes neither does in any engine.
// The window is measured, whatever the font's cell.
const sizes = [[800, 500], [1024, 768], [801, 517]].map(size => [...size, fonts[0]]).concat([[800, 500, fonts[1]]]);
for (const [width, height, [font, size]] of sizes) {
  test(`at ${width} × ${height} in ${font} the screen fills the window, and the page does not scroll`, async () => {
    const page = await open({ width, height, before: size && [fontSize, size] });
    const fit = await page.evaluate(() => {
      const page = document.scrollingElement;
      const rows = [...document.querySelectorAll('#screen > div:not(#cursor)')];
      const text = rows[0].textContent;
      const { height: row } = rows[0].getBoundingClientRect();
      const cell = [...rows[0].children].reduce((sum, run) => sum + run.getBoundingClientRect().width, 0) / text.length;
      return { rows: rows.length, columns: text.length, row, cell,
               scroll: [page.scrollWidth, page.scrollHeight], client: [page.clientWidth, page.clientHeight] };
    });
    assert.deepEqual(fit.scroll, fit.client, 'the page\'s scrolling size is its window');
    assert.deepEqual(fit.client, [width, height], 'no scroll bar takes part of the window');
    assert.equal(fit.rows, Math.floor(height / fit.row), 'rows');
    assert.equal(fit.columns, Math.floor(width / fit.cell), `columns of ${fit.cell} px`);
  });
}
