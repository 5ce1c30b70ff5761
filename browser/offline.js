// Makes the linked page installable and playable offline: names the program and the content by
// their version (a hash of what is served), writes the service worker that keeps that version,
// gives the page its manifest and the worker's registration, and compresses the large files.
//   node browser/offline.js BUILD_WEB_DIR
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const kVersioned = ['bladetide.js', 'bladetide.wasm', 'bladetide.data'];
const kPlain = ['bladetide.html', 'manifest.webmanifest', 'start/sky.png', 'icons/icon-192.png', 'icons/icon-512.png'];

function main() {
  const dir = process.argv[2];
  if (!dir) throw new Error('usage: node offline.js BUILD_WEB_DIR');
  const read = (f) => fs.readFileSync(path.join(dir, f));
  const worker = fs.readFileSync(path.join(__dirname, 'sw.js'), 'utf8');

  const hash = crypto.createHash('sha256');
  for (const f of [...kVersioned, ...kPlain]) hash.update(f).update(read(f));
  hash.update(worker);
  const version = hash.digest('hex').slice(0, 16);

  const page = read('bladetide.html').toString();
  const program = 'src="bladetide.js"';
  const marker = '<link rel="icon" href="data:,">';
  if (!page.includes(program) || !page.includes(marker)) throw new Error('bladetide.html is not the page browser/shell.html makes');
  const head = [
    '<link rel="manifest" href="manifest.webmanifest">',
    '<link rel="icon" href="icons/icon-192.png">',
    '<link rel="apple-touch-icon" href="icons/icon-192.png">',
    `<script>var btVersion = '${version}';</script>`,
  ].join('\n');
  fs.writeFileSync(path.join(dir, 'bladetide.html'),
    page.replace(marker, head).replace(program, `src="bladetide.js?v=${version}"`));

  const files = [...kVersioned.map((f) => `${f}?v=${version}`), ...kPlain];
  fs.writeFileSync(path.join(dir, 'sw.js'),
    worker.replace('@VERSION@', version).replace('@FILES@', JSON.stringify(files)));
  // Compressed once here, as a static host serves them (browser/serve.js takes these): the best
  // brotli takes seconds on the content package, too long to do per request.
  for (const f of kVersioned) {
    const body = read(f);
    fs.writeFileSync(path.join(dir, `${f}.br`),
      zlib.brotliCompressSync(body, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }));
    fs.writeFileSync(path.join(dir, `${f}.gz`), zlib.gzipSync(body, { level: 9 }));
  }
  console.log(`offline: version ${version}`);
}

main();
