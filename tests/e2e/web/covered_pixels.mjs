// Whether anything on the page paints over the menu's text, asked without
// knowing how the page draws: the menu's rows are shot, every background on
// the page is made transparent, the rows are shot again, and ImageMagick's
// `compare` counts the pixels that differ. The menu's rows all lie on the
// page's own black, so they differ only where a background covered a glyph.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export const haveCompare = () => spawnSync('compare', ['-version']).status === 0;

// The menu's rows as a box of page pixels: from its first command to its last.
function menuBox() {
  const rows = [...document.querySelectorAll('#screen > div:not(#cursor)')];
  const first = rows.find(row => row.textContent.startsWith('a) '));
  const last = rows.find(row => row.textContent.startsWith('x) '));
  const top = first.getBoundingClientRect().top;
  const { bottom, right } = last.getBoundingClientRect();
  return { x: 0, y: Math.round(top), width: Math.ceil(right), height: Math.round(bottom - top) };
}

function withoutBackgrounds() {
  const style = document.createElement('style');
  style.textContent = 'body *, body *::before, body *::after { background: transparent !important; }';
  document.head.append(style);
}

// The pixels of the menu's rows that a background covers, on a page that
// shows the menu.
export async function coveredPixels(page) {
  const box = await page.evaluate(menuBox);
  const folder = mkdtempSync(join(tmpdir(), 'quadrelo-covered-'));
  try {
    const shots = [join(folder, 'shown.png'), join(folder, 'bare.png')];
    writeFileSync(shots[0], await page.screenshot());
    await page.evaluate(withoutBackgrounds);
    writeFileSync(shots[1], await page.screenshot());
    const crop = `[${box.width}x${box.height}+${box.x}+${box.y}]`;
    const result = spawnSync('compare', ['-metric', 'AE', ...shots.map(shot => shot + crop), 'null:'],
                             { encoding: 'utf8' });
    if (result.status !== 0 && result.status !== 1) throw new Error(`compare failed: ${result.stderr}`);
    return Number(result.stderr.trim().split(/\s/)[0]);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}
