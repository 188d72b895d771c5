// Makes the page the one self-contained file a user opens. em++ writes the
// page with a tag that loads its script from beside it, and the program's
// WebAssembly beside that; this puts the script into the page in place of
// the tag, and the WebAssembly, compressed, into the element that waits for
// it. Compressed, the page has less than half the text for the browser to
// read before the program starts (see the page's start-up script).
// Usage: node pack_page.mjs PAGE.html (its script and .wasm beside it)
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { constants, deflateRawSync } from 'node:zlib';

const [page] = process.argv.slice(2);
const html = readFileSync(page, 'utf8');

const scriptTag = /<script[^>]*\ssrc="([^"]+)\.js"[^>]*><\/script>/;
const programElement = '<script type="application/octet-stream" id="program"></script>';
const found = html.match(scriptTag);
if (!found || !html.includes(programElement)) {
  throw new Error(`${page}: no script tag from em++ or no program element to fill`);
}
const script = readFileSync(join(dirname(page), `${found[1]}.js`), 'utf8');
if (/<\/script/i.test(script)) throw new Error(`${page}: the script would end its own element`);
const wasm = readFileSync(join(dirname(page), `${found[1]}.wasm`));
const packed = deflateRawSync(wasm, { level: constants.Z_BEST_COMPRESSION, memLevel: 9 }).toString('base64');

writeFileSync(page, html
  .replace(scriptTag, () => `<script>\n${script}</script>`)
  .replace(programElement, () => programElement.replace('><', `>${packed}<`)));
