// The README's pictures of the page, as headless Chromium shows it: a system
// of three equations typed in and shown in colour on a desktop; and on a
// phone held upright, the menu whole and a matrix being typed in, with the
// strip of keys a phone lacks at its foot.
// Usage: QUADRELO_PAGE=quadrelo.html node picture.mjs DESKTOP.png PHONE.png
import { writeFileSync } from 'node:fs';
import { engines } from './engines.mjs';
import { openPage, rowTexts, typeScript, waitFor } from './page_driver.mjs';

const [desktopPicture, phonePicture] = process.argv.slice(2);
const browser = await engines.chromium.launch();
const page = await openPage(browser, { width: 720, height: 520 });
await typeScript(page, 'a3\ryb2\r1\r-1\r8\r-3\r-1\r2\r-11\r-2\r1\r2\r-3\rd d');
// The second display, on a fresh menu: the entry's prompts are gone.
await waitFor(async () => {
  const rows = await rowTexts(page);
  return rows.filter(r => r.includes('|')).length === 3 && !rows.some(r => r.startsWith('1,1:'));
});
writeFileSync(desktopPicture, await page.screenshot());

if (phonePicture) {
  const phone = await openPage(browser, { phone: 'Pixel 5', width: 360, height: 740 });
  await phone.tap('#screen');
  for (const text of ['a', '3', '\n', 'b', '2', '\n', '1', '\n', '-1', '\n', '8', '\n', '-3']) {
    await phone.cdp('Input.insertText', { text });
  }
  await waitFor(async () => (await rowTexts(phone)).some(r => r.startsWith('2,2: -3')));
  writeFileSync(phonePicture, await phone.screenshot());
}
await browser.close();
