// Measures whether a replay recorded by the browser build plays back on the desktop build to the
// same race: the bot races each level in the page (headless Chromium, WebGL on the CPU, frames on
// the page's own clock), the replay the page kept in its data folder is read out of it, and the
// desktop executable plays it with --replay. Prints one line per level and a summary.
//
//   node tools/web/replay_across_builds.mjs DESKTOP_BRANNOCK [LEVEL...]
//
// BRANNOCK_PAGE_DIR names the built page (default build/web/app/brannock), CHROMIUM the browser;
// BRANNOCK_KEEP_REPLAYS names a folder to keep the browser's replays in.
import { execFileSync, spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import path from 'node:path';
import fs from 'node:fs/promises';
import os from 'node:os';
import { createRequire } from 'node:module';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '../../tests/web/package.json'));
const { chromium } = require('playwright-core');
const { servePage } = await import(path.join(here, '../../tests/web/serve_page.mjs'));

const [desktop, ...levelArgs] = process.argv.slice(2);
if (!desktop) {
  console.error('usage: node tools/web/replay_across_builds.mjs DESKTOP_BRANNOCK [LEVEL...]');
  process.exit(2);
}
const levels = levelArgs.length ? levelArgs.map(Number) : Array.from({ length: 20 }, (_, i) => i + 1);
const pageDir = process.env.BRANNOCK_PAGE_DIR || path.join(here, '../../build/web/app/brannock');
const raceLine = /^race 1: level shown/;
const chromiumPath = process.env.CHROMIUM ||
  execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();

const server = await servePage(pageDir);
const browser = await chromium.launch({
  executablePath: chromiumPath,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
         '--disable-background-networking', '--disable-component-update', '--no-first-run'],
});
const work = await fs.mkdtemp(path.join(os.tmpdir(), 'brannock-across-'));
let same = 0;
try {
  for (const level of levels) {
    // A fresh context: an empty data folder (IndexedDB) for each race.
    const context = await browser.newContext({ viewport: { width: 390, height: 844 } });
    const page = await context.newPage();
    const lines = [];
    page.on('console', (message) => lines.push(message.text()));
    await page.goto(`${server.url}/?ping-address=127.0.0.1&autoplay=0.3&races=1&level=${level}&seed=${level}`);
    let recorded;
    for (let waited = 0; !recorded && waited < 300_000; waited += 250) {
      recorded = lines.find((line) => raceLine.test(line));
      if (!recorded) await page.waitForTimeout(250);
    }
    // The replay is kept once the race line is out.
    let bytes = null;
    for (let waited = 0; recorded && !bytes && waited < 10_000; waited += 250) {
      // What IndexedDB keeps of the page's data folder (written back after each atomic write).
      bytes = await page.evaluate(() => new Promise((resolve) => {
        const open = indexedDB.open('/data');
        open.onerror = () => resolve(null);
        open.onsuccess = () => {
          try {
            const files = open.result.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA');
            const keys = files.getAllKeys();
            keys.onsuccess = () => {
              const key = keys.result.find((k) => String(k).endsWith('/replays/race-000001.brr'));
              if (!key) return resolve(null);
              const get = files.get(key);
              get.onsuccess = () => resolve(Array.from(get.result.contents));
              get.onerror = () => resolve(null);
            };
            keys.onerror = () => resolve(null);
          } catch {
            resolve(null);
          }
        };
      }));
      if (!bytes) await page.waitForTimeout(250);
    }
    await context.close();
    if (!recorded || !bytes) {
      console.log(`level ${level}: the page kept no replay (${recorded ? 'no file' : 'no race line'})`);
      continue;
    }
    const file = path.join(work, `level-${level}.brr`);
    await fs.writeFile(file, Buffer.from(bytes));
    if (process.env.BRANNOCK_KEEP_REPLAYS) await fs.copyFile(file, path.join(process.env.BRANNOCK_KEEP_REPLAYS, `level-${level}.brr`));
    const played = spawnSync(desktop, ['--replay', file], { encoding: 'utf8' });
    const desktopLine = played.stdout.split('\n').find((line) => raceLine.test(line)) || '';
    const verdict = played.status === 0 && desktopLine === recorded ? 'same race' :
      `differs (exit ${played.status}): ${played.stderr.split('\n').filter((l) => l.startsWith('brannock:')).join(' | ')}`;
    if (verdict === 'same race') ++same;
    console.log(`level ${level}: ${verdict}; browser: ${recorded}${desktopLine && desktopLine !== recorded ? `; desktop: ${desktopLine}` : ''}`);
  }
} finally {
  await browser.close();
  await server.close();
  await fs.rm(work, { recursive: true, force: true });
}
console.log(`figure: ${same} of ${levels.length} browser replays play the same race on the desktop`);
