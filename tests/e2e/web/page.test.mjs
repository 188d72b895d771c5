// The page in Debian's Chromium: the program's screens, keys by their
// physical codes, the ends of a run and what the page says after them.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  endText, launch, openPage, reportText, rowMarkups, rowTexts, settleOnSession, typeScript, waitFor,
} from './page_driver.mjs';

// The session tests' in-memory terminal seeds the random source with this
// tick; the page's clock is made to say the same, so that a generated matrix
// is the same on both.
const kSessionTick = 12345;
const sameClock = tick => { Date.now = () => tick; };

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

async function expectSession(page, script, what) {
  const { shown, expected } = await settleOnSession(page, script);
  assert.deepEqual(shown, expected, what);
}

// Presses a key with another held, by their codes.
async function holding(page, held, keys) {
  await page.keyboard.down(held);
  for (const key of keys) await page.keyboard.press(key);
  await page.keyboard.up(held);
}

test('every menu command shows, text and colours, what the in-memory terminal shows', async () => {
  const page = await openPage(browser, { before: [sameClock, kSessionTick] });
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
  await page.keyboard.press('Space');
  await page.keyboard.press('x');
  await waitFor(page, async () => (await endText(page)) !== '');
  assert.equal(await endText(page), 'Quadrelo ended with status 0.');
});

test('the title is the program\'s own', async () => {
  const page = await openPage(browser);
  assert.equal(await page.title(), 'Quadrelo v1.0 by Vornhal');
});

test('Alt held over keypad 9, 8 types "b", which opens matrix entry', async () => {
  const page = await openPage(browser);
  await holding(page, 'AltRight', ['Numpad9', 'Numpad8']);
  await expectSession(page, 'b', 'matrix entry');
  assert.match((await rowTexts(page)).join('\n'), /1,1: /);
});

test('right Alt+1 types "1", which selects nothing; left Alt+1 is 0, 120, the farewell', async () => {
  const page = await openPage(browser);
  await holding(page, 'AltRight', ['Digit1']);
  await page.keyboard.press('y');  // a key the menu takes, behind the one it does not
  await expectSession(page, '1y', 'right Alt+1 changed nothing');
  const pressed = Date.now();
  await holding(page, 'AltLeft', ['Digit1']);
  await waitFor(page, async () => (await rowTexts(page)).some(r => r.startsWith('Nazdar :)')));
  await waitFor(page, async () => (await endText(page)) !== '');
  assert.equal(await endText(page), 'Quadrelo ended with status 0.');
  assert.ok(Date.now() - pressed >= 2000, 'the farewell pauses two seconds');
});

test('keypad "/" at a numeric prompt ends the run with the failure report', async () => {
  const page = await openPage(browser);
  await page.keyboard.press('a');
  await page.keyboard.press('NumpadDivide');
  await page.keyboard.press('NumpadEnter');
  await waitFor(page, async () => (await endText(page)) !== '');
  assert.equal(await endText(page), 'Quadrelo ended with status 217.');
  assert.match(await reportText(page),
               /^An unhandled exception occurred at \$[0-9A-F]{8}:\r\nEInOutError: Invalid input\r\n {2}\$[0-9A-F]{8} {2}SETMATRIXSIZE, {2}line \d+ of entry_commands\.cpp\r\n/);
});

test('a 3 × 3 system pasted into matrix entry is solved', async () => {
  const page = await openPage(browser);
  await typeScript(page, 'a3\ryb');
  // A column copied from a spreadsheet: one number a line, CR LF between.
  const pasted = ['2', '1', '-1', '8', '-3', '-1', '2', '-11', '-2', '1', '2', '-3'].join('\r\n') + '\r\n';
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
  await page.evaluate(text => navigator.clipboard.writeText(text), pasted);
  await page.keyboard.press('Control+V');
  await page.keyboard.press('k');
  await expectSession(page, 'a3\ryb' + pasted.replaceAll('\r\n', '\r') + 'k', 'the pasted system, solved');
  const screen = (await rowTexts(page)).map(r => r.trimEnd());
  const roots = screen.slice(screen.indexOf('Korene sustavy rovnic') + 1, screen.indexOf('Korene sustavy rovnic') + 4);
  assert.deepEqual(roots.map(r => r.slice(0, 4)), ['X1: ', 'X2: ', 'X3: ']);
});

test('Ctrl+C copies the selected text, and without a selection ends the run as an interrupt', async () => {
  const page = await openPage(browser);
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
  await page.evaluate(() => getSelection().selectAllChildren(document.querySelector('#screen > div:nth-child(2)')));
  await page.keyboard.press('Control+C');
  assert.match(await page.evaluate(() => navigator.clipboard.readText()), /^Velkost matice:\s+4/);
  assert.equal(await endText(page), '', 'the copy did not end the run');
  await page.evaluate(() => getSelection().removeAllRanges());
  await page.keyboard.press('Control+C');
  await waitFor(page, async () => (await endText(page)) !== '');
  assert.equal(await endText(page), 'Quadrelo ended with status 130.');
});

test('a key after the end starts a new run with fresh state', async () => {
  const page = await openPage(browser);
  await typeScript(page, 'yx');
  await waitFor(page, async () => (await endText(page)) !== '', 5000);
  await page.keyboard.press('q');
  await waitFor(page, async () => (await endText(page)) === '');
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
  const page = await openPage(browser, { before: trapOnNextRow });
  await page.evaluate(() => { window.trapNext = true; });
  await page.keyboard.press('y');
  await waitFor(page, async () => (await endText(page)) !== '');
  assert.equal(await endText(page), 'Quadrelo ended with status 70.');
  assert.equal(await reportText(page), 'quadrelo: internal error: RuntimeError: unreachable; quitting\n');
  await page.keyboard.press('q');
  await waitFor(page, async () => (await endText(page)) === '');
  await expectSession(page, '', 'the menu of a fresh run');
});

test('a key changes only the rows it changes', async () => {
  const page = await openPage(browser);
  await page.evaluate(() => {
    window.touchedRows = new Set();
    new MutationObserver(records => {
      for (const r of records) {
        const row = r.target.closest?.('#screen > div:not(#cursor)') ?? r.target.parentElement?.closest('#screen > div');
        if (row) window.touchedRows.add([...row.parentElement.children].indexOf(row));
      }
    }).observe(document.getElementById('screen'), { childList: true, subtree: true, characterData: true });
  });
  await page.keyboard.press('y');
  await waitFor(page, async () => (await rowTexts(page))[2].startsWith('Sustava rovnic: TRUE'));
  // Children count from the cursor, so the third row is 3.
  assert.deepEqual(await page.evaluate(() => [...window.touchedRows]), [3]);
});

test('an idle page runs no timer and no animation frame', async () => {
  const page = await openPage(browser, {
    before: () => {
      window.callbacks = 0;
      for (const name of ['setTimeout', 'setInterval', 'requestAnimationFrame', 'requestIdleCallback']) {
        const original = window[name];
        window[name] = (callback, ...rest) => original((...args) => { ++window.callbacks; callback(...args); }, ...rest);
      }
    },
  });
  await page.keyboard.press('y');
  await waitFor(page, async () => (await rowTexts(page))[2].startsWith('Sustava rovnic: TRUE'));
  const start = await page.evaluate(() => window.callbacks);
  await page.waitForTimeout(10000);
  assert.equal(await page.evaluate(() => window.callbacks) - start, 0, 'timer callbacks over 10 idle seconds');
});
