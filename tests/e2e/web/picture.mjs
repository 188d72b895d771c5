// The README's picture of the page: a system of three equations typed in and
// shown in colour, as headless Chromium shows it.
// Usage: QUADRELO_PAGE=quadrelo.html node picture.mjs OUT.png
import { writeFileSync } from 'node:fs';
import { engines } from './engines.mjs';
import { openPage, rowTexts, typeScript, waitFor } from './page_driver.mjs';

const browser = await engines.chromium.launch();
const page = await openPage(browser, { width: 720, height: 520 });
await typeScript(page, 'a3\ryb2\r1\r-1\r8\r-3\r-1\r2\r-11\r-2\r1\r2\r-3\rd d');
// The second display, on a fresh menu: the entry's prompts are gone.
await waitFor(async () => {
  const rows = await rowTexts(page);
  return rows.filter(r => r.includes('|')).length === 3 && !rows.some(r => r.startsWith('1,1:'));
});
writeFileSync(process.argv[2], await page.screenshot());
await browser.close();
