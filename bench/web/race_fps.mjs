// Frames per second of a race in headless Chromium (WebGL 2 on SwiftShader), at the desktop
// window's size (540 x 960, one device pixel per CSS pixel) and at a phone's (390 x 844 at 2x).
// The bot races (?autoplay=0.3) and the page's animation frames are counted over 10 s, three
// times per size; the median is printed. Needs the built page (tools/web/build.sh).
//
//   node bench/web/race_fps.mjs [PAGE_DIR]
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '../../tests/web/package.json'));
const { chromium } = require('playwright-core');
const { servePage } = await import('../../tests/web/serve_page.mjs');

const pageDir = process.argv[2] || path.join(here, '../../build/web/app/brannock');
const sizes = [
  { name: 'window size 540x960 @1x', viewport: { width: 540, height: 960 }, deviceScaleFactor: 1 },
  { name: 'phone 390x844 @2x', viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
];
const executablePath = process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();

const server = await servePage(pageDir);
const browser = await chromium.launch({
  executablePath,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
         '--disable-background-networking', '--disable-component-update', '--no-first-run'],
});
for (const size of sizes) {
  const runs = [];
  for (let run = 0; run < 3; run += 1) {
    const context = await browser.newContext(size);
    const page = await context.newPage();
    await page.goto(`${server.url}/?ping-address=127.0.0.1&autoplay=0.3&races=5`);
    await page.waitForFunction(() => window.brannockFirstFrame !== undefined, null, { timeout: 60_000 });
    await page.waitForTimeout(3000);  // the bot has pressed START
    runs.push(await page.evaluate(() => new Promise((resolve) => {
      let frames = 0;
      const begin = performance.now();
      const tick = (now) => {
        frames += 1;
        if (now - begin < 10_000) requestAnimationFrame(tick);
        else resolve(frames / ((now - begin) / 1000));
      };
      requestAnimationFrame(tick);
    })));
    await context.close();
  }
  runs.sort((a, b) => a - b);
  console.log(`${size.name}: median ${runs[1].toFixed(1)} frames/s (runs ${runs.map((r) => r.toFixed(1)).join(', ')})`);
}
await browser.close();
await server.close();
