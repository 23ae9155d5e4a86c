// How long the page's first key press takes to handle: it opens the sound output, which
// decodes every sound the scene holds there and then (the browser lets sound start only from a
// person's input). A key press event is sent to the page and timed around its handlers, five
// page loads per page folder; the median and the runs are printed. Needs built pages
// (tools/web/build.sh); give two folders to compare them.
//
//   node bench/web/first_key.mjs [PAGE_DIR ...]
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '../../tests/web/package.json'));
const { chromium } = require('playwright-core');
const { servePage } = await import('../../tests/web/serve_page.mjs');

const pageDirs = process.argv.length > 2 ? process.argv.slice(2) : [path.join(here, '../../build/web/app/brannock')];
const executablePath = process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const browser = await chromium.launch({
  executablePath,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
         '--disable-background-networking', '--disable-component-update', '--no-first-run',
         '--autoplay-policy=no-user-gesture-required'],
});
for (const pageDir of pageDirs) {
  const server = await servePage(pageDir);
  const runs = [];
  for (let run = 0; run < 5; run += 1) {
    const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
    const page = await context.newPage();
    await page.goto(`${server.url}/?ping-address=127.0.0.1`);
    await page.waitForFunction(() => window.brannockFirstFrame !== undefined, null, { timeout: 60_000 });
    await page.waitForTimeout(1500);
    runs.push(await page.evaluate(() => {
      const begin = performance.now();
      document.dispatchEvent(new KeyboardEvent('keydown', { code: 'ShiftLeft', key: 'Shift', bubbles: true }));
      return performance.now() - begin;
    }));
    await context.close();
  }
  await server.close();
  runs.sort((a, b) => a - b);
  console.log(`${pageDir}: first key press handled in median ${runs[2].toFixed(1)} ms (runs ${runs.map((r) => r.toFixed(1)).join(', ')})`);
}
await browser.close();
