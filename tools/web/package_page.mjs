// node tools/web/package_page.mjs SOURCE_FOLDER PAGE_FOLDER
// Finishes the built page in PAGE_FOLDER (beside brannock.js, .wasm and .data from the link):
// copies the page's own files from SOURCE_FOLDER (app/brannock/web), names every file the
// page loads by its content hash (`brannock.wasm?v=<hash>`; page-files.json lists them for the
// server, which lets a matching address be cached for a year), writes the service worker's
// list of files to keep for offline play, and compresses every text and binary file ahead
// (`.gz` and `.br` beside it) so the server sends them as they are.
import fs from 'node:fs';
import path from 'node:path';
import crypto from 'node:crypto';
import zlib from 'node:zlib';

const [source, page] = process.argv.slice(2);
if (!source || !page) {
  console.error('usage: node tools/web/package_page.mjs SOURCE_FOLDER PAGE_FOLDER');
  process.exit(2);
}

const hashOf = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 16);
const read = (name) => fs.readFileSync(path.join(page, name));

for (const name of ['manifest.webmanifest', 'icon-192.png', 'icon-512.png'])
  fs.copyFileSync(path.join(source, name), path.join(page, name));

// What the page loads, by content: a new build changes the addresses of what changed.
const loaded = ['brannock.js', 'brannock.wasm', 'brannock.data', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];
const files = {};
for (const name of loaded) {
  const bytes = read(name);
  files[name] = { url: `${name}?v=${hashOf(bytes)}`, size: bytes.length };
}
// The build is named by everything in it, the page and its service worker included.
const pageTemplate = fs.readFileSync(path.join(source, 'index.html'), 'utf8');
const workerTemplate = fs.readFileSync(path.join(source, 'service_worker.js'), 'utf8');
const build = hashOf(Buffer.from(JSON.stringify(files) + pageTemplate + workerTemplate));

const fill = (template) => template
  .replaceAll('@PAGE_FILES@', JSON.stringify(files))
  .replaceAll('@PAGE_BUILD@', build)
  .replace(/@URL:([\w.-]+)@/g, (_, name) => files[name].url);
fs.writeFileSync(path.join(page, 'index.html'), fill(pageTemplate));
fs.writeFileSync(path.join(page, 'service_worker.js'), fill(workerTemplate));
fs.writeFileSync(path.join(page, 'page-files.json'),
                 JSON.stringify({ build, files: Object.fromEntries(loaded.map((n) => [n, files[n].url.split('=')[1]])) }, null, 1));

// PNG is compressed already; everything else is sent compressed.
for (const name of ['index.html', 'service_worker.js', 'manifest.webmanifest', 'brannock.js', 'brannock.wasm', 'brannock.data']) {
  const bytes = read(name);
  fs.writeFileSync(path.join(page, `${name}.gz`), zlib.gzipSync(bytes, { level: 9 }));
  fs.writeFileSync(path.join(page, `${name}.br`), zlib.brotliCompressSync(bytes, {
    params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
      [zlib.constants.BROTLI_PARAM_MODE]: name.endsWith('.wasm') || name.endsWith('.data')
        ? zlib.constants.BROTLI_MODE_GENERIC : zlib.constants.BROTLI_MODE_TEXT,
    },
  }));
}
console.log(`page build ${build}`);
