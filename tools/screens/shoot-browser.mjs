// Screenshots of every screen of the page in headless Chromium as a phone (touch, mobile viewport):
//   node tools/screens/shoot-browser.mjs PAGE_DIR OUT_DIR WxH...
// PAGE_DIR is a built page (tools/web/build.sh: build/web/app/brannock). Menus are reached with
// their keys, races are run by the bot (?autoplay), and the moment to shoot is read from the
// game's own account of what can be pressed (brannock_page_state) and from its console lines.
// playwright-core comes from tests/web (npm ci there), or BRANNOCK_WEB_MODULES names its folder.
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { execFileSync } from 'node:child_process';

const root = path.join(path.dirname(fileURLToPath(import.meta.url)), '../..');
const require = createRequire(process.env.BRANNOCK_WEB_MODULES || path.join(root, 'tests/web/node_modules/'));
const { chromium } = require('playwright-core');
const { servePage } = await import(path.join(root, 'tests/web/serve_page.mjs'));

const [pageDir, outDir, ...sizes] = process.argv.slice(2);
const server = await servePage(pageDir);
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim(),
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
         '--disable-background-networking', '--disable-component-update', '--no-first-run'],
});
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function open(context, options = '') {
  const page = await context.newPage();
  page.lines = [];
  page.on('console', (m) => page.lines.push(m.text()));
  await page.goto(`${server.url}/?ping-address=127.0.0.1&verbose${options ? '&' + options : ''}`);
  page.seen = (pattern) => page.lines.some((l) => pattern.test(l));
  const start = Date.now();
  while (!(await page.evaluate(() => window.brannockFirstFrame !== undefined))) {
    if (Date.now() - start > 90_000) throw new Error('no first frame: ' + page.lines.join('\n'));
    await sleep(200);
  }
  return page;
}
const state = (page) => page.evaluate(() => JSON.parse(UTF8ToString(Module._brannock_page_state())));
const has = (s, operation) => s.controls?.some((c) => c.operation === operation);
async function waitFor(page, wanted, what, timeout = 180_000) {
  const start = Date.now();
  for (;;) {
    const s = await state(page);
    if (wanted(s)) return Date.now();
    if (Date.now() - start > timeout) throw new Error(`${what} did not come`);
    await sleep(100);
  }
}
async function key(page, name) {
  await page.keyboard.press(name);
  await sleep(800);
}

// The result screen: the advert notice as it opens, the screen once the interstitial that follows
// is closed (before the bot's choice), and the coin effect after the payout.
async function resultShots(page, how) {
  const shot = page.shot;
  const shown = await waitFor(page, (s) => has(s, 'OnClaim'), 'the result screen');
  await sleep(Math.max(0, shown + 400 - Date.now())); await shot(`result-${how}-advert-notice`);
  const closed = await waitFor(page, () => page.seen(/^InterstitialStaticOpen False/), 'the interstitial closing');
  await sleep(Math.max(0, closed + 1500 - Date.now())); await shot(`result-${how}`);
  const paid = await waitFor(page, () => page.seen(/^ initial/), 'the payout');
  await sleep(Math.max(0, paid + 1200 - Date.now())); await shot(`result-${how}-paid`);
}

for (const size of sizes) {
  const [width, height] = size.split('x').map(Number);
  const dir = path.join(outDir, size);
  fs.mkdirSync(dir, { recursive: true });
  const shot = (page, name) => page.screenshot({ path: path.join(dir, `${name}.png`) });
  const openShooting = async (context, options) => {
    const page = await open(context, options);
    page.shot = (name) => shot(page, name);
    return page;
  };
  const phone = { viewport: { width, height }, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

  // The menus, one key at a time.
  let context = await browser.newContext(phone);
  let page = await open(context);
  await sleep(2000);
  await shot(page, 'before-start');
  await key(page, 's'); await shot(page, 'store'); await key(page, 'Escape');
  await key(page, 'o'); await shot(page, 'settings'); await key(page, 'Escape');
  await key(page, 'h'); await shot(page, 'how-to-play'); await key(page, 'Escape');
  await key(page, 'q'); await shot(page, 'quit-question'); await key(page, 'Escape');
  await key(page, 'Enter'); await sleep(700); await shot(page, 'racing');
  await key(page, 'Escape'); await shot(page, 'pause-panel');
  await key(page, 'q'); await shot(page, 'pause-quit-question');
  await context.close();

  // A won race that beats the ghost of a slower win of the same level (the page keeps the save).
  context = await browser.newContext(phone);
  page = await open(context, 'autoplay=2.5&level=2&races=1');
  await waitFor(page, () => page.lines.some((l) => /^race 1:/.test(l)), 'the first race line');
  await page.close();
  page = await openShooting(context, 'autoplay=2.0&level=2&races=1&ghost');
  await resultShots(page, 'won');
  await context.close();

  // A lost race: the notice once both rivals are home, then the result.
  context = await browser.newContext(phone);
  page = await openShooting(context, 'autoplay=3.0&level=1&races=1');
  await waitFor(page, (s) => has(s, 'RetryGameFromGameScreen') && s.player?.moving, 'the race-lost notice');
  await sleep(300); await shot(page, 'race-lost');
  await resultShots(page, 'lost');
  await context.close();
  console.log(`shot ${size}`);
}
await browser.close();
await server.close();
