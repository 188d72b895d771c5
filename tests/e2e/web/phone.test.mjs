// The page on a phone, in Chromium's phone emulation (touch, a phone's
// screen): a tap brings up the on-screen keyboard, whose text, compositions
// and edits reach the program as the keys a PC keyboard types; the strip of
// the keys a phone lacks; the menu fitting a narrow screen; the line being
// typed kept in sight while the keyboard covers half the page.
import assert from 'node:assert/strict';
import { after, afterEach, before, test } from 'node:test';
import { engines } from './engines.mjs';
import { endText, openPage, rowTexts, settleOnSession, waitFor } from './page_driver.mjs';

const engineName = process.env.QUADRELO_ENGINE;
const engine = engines[engineName];
const skip = engineName === 'chromium' ? {} : { skip: `${engine.title}: the phone cases need Chromium's phone emulation` };
const kPhone = 'Pixel 5';

let browser;
before(async () => { if (!skip.skip) browser = await engine.launch(); });
after(async () => { await browser?.close(); });

const pages = [];
afterEach(async () => { for (const page of pages.splice(0)) await page.close(); });

// A phone's page with the program started, and the field that takes the
// on-screen keyboard's input focused by a tap on the screen.
async function phonePage(options = {}) {
  const page = await openPage(browser, { phone: kPhone, ...options });
  pages.push(page);
  await page.tap('#screen');
  await waitFor(() => page.evaluate(() => document.activeElement?.id === 'typing'));
  return page;
}

async function expectSession(page, script, what) {
  const { shown, expected } = await settleOnSession(page, script);
  assert.deepEqual(shown, expected, what);
}

// What an on-screen keyboard sends, as Chromium receives it from one.
const commit = (page, text) => page.cdp('Input.insertText', { text });
// Gboard's way: a key with keyCode 229 and no name, the text, then its release.
async function gboard(page, text) {
  const key = { windowsVirtualKeyCode: 229, nativeVirtualKeyCode: 229, key: 'Unidentified', code: '' };
  await page.cdp('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...key });
  await commit(page, text);
  await page.cdp('Input.dispatchKeyEvent', { type: 'keyUp', ...key });
}
// Backspace as Gboard sends it: a key with keyCode 229 whose edit deletes the
// character before the caret.
const gboardBackspace = page => page.cdp('Input.dispatchKeyEvent', {
  type: 'rawKeyDown', windowsVirtualKeyCode: 229, key: 'Unidentified', code: '', commands: ['deleteBackward'],
});
// An edit with no key at all, as keyboards send Enter and Backspace.
const edit = (page, inputType) => page.evaluate(type => {
  const field = document.activeElement;
  if (field.dispatchEvent(new InputEvent('beforeinput', { inputType: type, cancelable: true, bubbles: true }))) {
    field.dispatchEvent(new InputEvent('input', { inputType: type, bubbles: true }));
  }
}, inputType);

test('a tap brings up a field for the on-screen keyboard, unseen, under the cursor, that no browser zooms into', skip, async () => {
  const page = await phonePage();
  const field = await page.evaluate(() => {
    const typing = document.getElementById('typing');
    const style = getComputedStyle(typing);
    const at = typing.getBoundingClientRect();
    const cursor = document.getElementById('cursor').getBoundingClientRect();
    return {
      fontSize: parseFloat(style.fontSize), opacity: style.opacity,
      attributes: ['autocorrect', 'autocapitalize', 'autocomplete', 'spellcheck', 'enterkeyhint']
        .map(name => `${name}=${typing.getAttribute(name)}`),
      underCursor: Math.abs(at.left - cursor.left) < 1 && Math.abs(at.top - cursor.top) < 1,
    };
  });
  assert.ok(field.fontSize >= 16, `text of ${field.fontSize} px`);
  assert.equal(field.opacity, '0');
  assert.deepEqual(field.attributes,
                   ['autocorrect=off', 'autocapitalize=off', 'autocomplete=off', 'spellcheck=false', 'enterkeyhint=enter']);
  assert.ok(field.underCursor, 'the field stands where the cursor does');
  // A desktop's mouse leaves the focus where it was, so that a click can select text to copy.
  const desktop = await openPage(browser, { width: 800, height: 500 });
  pages.push(desktop);
  await desktop.evaluate(() => document.getElementById('screen').click());
  assert.notEqual(await desktop.evaluate(() => document.activeElement.id), 'typing');
  assert.equal(await desktop.evaluate(() => getComputedStyle(document.getElementById('keys')).display), 'none',
               'no strip of keys where the pointer is a mouse');
});

test('text an on-screen keyboard commits is typed once, in each of the shapes keyboards send it', skip, async () => {
  const page = await phonePage();
  await commit(page, 'a');
  await expectSession(page, 'a', 'committed text: the size prompt');
  await gboard(page, '1');
  await expectSession(page, 'a1', 'Gboard\'s shape: the digit typed once, not also as a key');
  // A composition is typed only once it is committed.
  await page.cdp('Input.imeSetComposition', { text: '0', selectionStart: 1, selectionEnd: 1 });
  await page.cdp('Input.imeSetComposition', { text: '0.', selectionStart: 2, selectionEnd: 2 });
  await expectSession(page, 'a1', 'nothing typed while the composition goes on');
  await commit(page, '0');
  await expectSession(page, 'a10', 'the composition\'s committed text');
  await edit(page, 'insertLineBreak');
  await expectSession(page, 'a10\r', 'Enter as an edit ends the line');
  await commit(page, 'b');
  await gboard(page, '-2');
  await edit(page, 'insertParagraph');
  await expectSession(page, 'a10\rb-2\r', 'an entry typed with the on-screen keyboard');
});

test('Backspace that arrives only as an edit reaches the line editor, even with the field emptied', skip, async () => {
  const page = await phonePage();
  await commit(page, 'a');
  await commit(page, '12');
  // Each as a 229 key whose edit deletes what stands before the caret: the
  // second arrives after the first has left nothing of the committed text.
  await gboardBackspace(page);
  await gboardBackspace(page);
  await commit(page, '3');
  await expectSession(page, 'a3', 'both Backspaces reached the program');
  await edit(page, 'deleteContentBackward');
  await commit(page, '4');
  await expectSession(page, 'a4', 'Backspace as an edit with no key');
});

test('the strip holds the keys a phone lacks, each a thumb\'s target, clear of the line being typed', skip, async () => {
  const page = await phonePage();
  const strip = await page.evaluate(() => {
    const cursor = document.getElementById('cursor').getBoundingClientRect();
    return [...document.querySelectorAll('#keys button')].map(button => {
      const at = button.getBoundingClientRect();
      return { label: button.textContent, width: at.width, height: at.height, clear: at.top >= cursor.bottom };
    });
  });
  assert.deepEqual(strip.map(key => key.label), ['Esc', '←', '→', 'Home', 'End']);
  for (const key of strip) {
    assert.ok(key.width >= 44 && key.height >= 44, `${key.label}: ${key.width} × ${key.height} px`);
    assert.ok(key.clear, `${key.label} below the cursor's row`);
  }
  const tapKey = label => page.evaluate(name => [...document.querySelectorAll('#keys button')]
    .find(button => button.textContent === name).getBoundingClientRect().toJSON(), label)
    .then(at => page.tap({ x: at.x + at.width / 2, y: at.y + at.height / 2 }));
  await commit(page, 'a');
  await commit(page, '12');
  await tapKey('Home');
  await commit(page, '3');
  await tapKey('End');
  await commit(page, '4');
  await tapKey('←');
  await commit(page, '5');
  await tapKey('→');
  await commit(page, '6');
  await expectSession(page, 'a12\x1b[H3\x1b[F4\x1b[D5\x1b[C6', 'Home, End, Left and Right as the line editor takes them');
  assert.equal(await page.evaluate(() => document.activeElement?.id), 'typing', 'the keyboard stays up');
  await tapKey('Esc');
  await commit(page, '2');
  await edit(page, 'insertLineBreak');
  await expectSession(page, 'a2\r', 'Escape cleared the line');
});

test('on a phone 360 px wide the menu stands whole, in legible text, with nothing to scroll sideways', skip, async () => {
  const page = await openPage(browser, { phone: kPhone, width: 360, height: 740 });
  pages.push(page);
  const fit = await page.evaluate(() => ({
    fontSize: parseFloat(getComputedStyle(document.querySelector('#screen span')).fontSize),
    scrollWidth: document.scrollingElement.scrollWidth,
    clientWidth: document.scrollingElement.clientWidth,
    viewport: document.querySelector('meta[name=viewport]').content,
  }));
  assert.ok((await rowTexts(page)).includes('k) Riesit sustavu gaussovou eliminacnou metodou'.padEnd((await rowTexts(page))[0].length)),
            'the menu\'s widest line on one row');
  assert.ok(fit.fontSize >= 12, `text of ${fit.fontSize} px`);
  assert.equal(fit.scrollWidth, fit.clientWidth, 'no sideways scroll');
  assert.doesNotMatch(fit.viewport, /user-scalable\s*=\s*no|maximum-scale/, 'pinch zoom allowed');
});

test('while the keyboard covers half the page the line being typed stays in sight, and the page scrolls back after', skip, async () => {
  const page = await phonePage({ width: 360, height: 740 });
  const seen = () => page.evaluate(() => {
    const cursor = document.getElementById('cursor').getBoundingClientRect();
    const strip = document.getElementById('keys').getBoundingClientRect();
    return { top: cursor.top, bottom: cursor.bottom, stripTop: strip.top, height: visualViewport.height, scrollY };
  });
  // Matrix entry, its prompts one under another until they reach the lower half.
  let script = 'b';
  await commit(page, 'b');
  while ((await seen()).bottom <= 370 && script.length < 40) {
    await commit(page, '1\n');
    script += '1\r';
    await expectSession(page, script, 'an entry typed in');
  }
  const start = await seen();
  assert.ok(start.bottom > 370 - (740 - start.stripTop), 'the cursor starts where the keyboard will cover it');
  await page.resize(360, 370);
  await waitFor(async () => { const at = await seen(); return at.top >= 0 && at.bottom <= at.stripTop; });
  const covered = await seen();
  assert.ok(covered.stripTop < covered.height, 'the strip stands above the keyboard');
  await commit(page, '2');
  await expectSession(page, script + '2', 'typing goes on');
  await waitFor(async () => { const at = await seen(); return at.top >= 0 && at.bottom <= at.stripTop; });
  await page.resize(360, 740);
  await waitFor(async () => (await seen()).scrollY === 0);
});

test('at the end of a run nothing covers what the page says, and a tap on its button starts a new run', skip, async () => {
  const page = await phonePage({ width: 360, height: 740 });
  await commit(page, 'x');
  await waitFor(async () => (await endText(page)) !== '');
  const end = await page.evaluate(() => {
    const at = document.getElementById('again').getBoundingClientRect();
    return { bottom: at.bottom, height: visualViewport.height, hit: document.elementFromPoint(at.x + 2, at.y + 2)?.id };
  });
  assert.ok(end.bottom <= end.height, 'the button in sight');
  assert.equal(end.hit, 'again', 'nothing over the button');
  await page.tap('#again');
  await waitFor(async () => (await endText(page)) === '');
  await expectSession(page, '', 'the menu of a fresh run');
});
