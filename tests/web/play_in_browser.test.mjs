// Plays the browser build in headless Chromium, as a phone would: the page is served on the
// loopback address, opened in a portrait touch screen, and driven by real touch events.
//
//   node --test tests/web/play_in_browser.test.mjs      (after tools/web/build.sh)
//
// BRANNOCK_PAGE_DIR names the built page (default build/web/app/brannock), CHROMIUM the browser
// (default: chromium on PATH). Figures (load to first frame, frames per second, file sizes) are
// printed as "figure:" lines.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import path from 'node:path';
import fs from 'node:fs/promises';
import os from 'node:os';
import { chromium } from 'playwright-core';
import { servePage } from './serve_page.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const pageDir = process.env.BRANNOCK_PAGE_DIR || path.join(here, '../../build/web/app/brannock');
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const raceLine = /^race (\d+): level shown (\d+), level raced (\d+), (won|lost), race time/;

let server;
let browser;

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
}

before(async () => {
  server = await servePage(pageDir);
  browser = await chromium.launch({
    executablePath: chromiumPath(),
    // WebGL 2 on the CPU; no calls out of this machine.
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--no-first-run', '--disable-quic'],
  });
});

after(async () => {
  await browser?.close();
  await server?.close();
});

// The page's address with the game's options; the connectivity check pings this machine, so
// the tests reach nothing outside it, and every log line reaches the console (verbose).
function address(options = '') {
  return `${server.url}/?ping-address=127.0.0.1&verbose${options ? `&${options}` : ''}`;
}

// A page whose console lines are kept; errors thrown on the page are kept too.
async function openPage(context, options = '') {
  const page = await context.newPage();
  page.lines = [];
  page.errors = [];
  page.on('console', (message) => page.lines.push(message.text()));
  page.on('pageerror', (error) => page.errors.push(String(error)));
  await page.goto(address(options));
  return page;
}

async function waitForFirstFrame(page) {
  const start = Date.now();
  while (!(await page.evaluate(() => window.brannockFirstFrame !== undefined))) {
    assert.deepEqual(page.errors, [], `the page failed; its console said:\n${page.lines.join('\n')}`);
    assert.ok(Date.now() - start < 60_000, `no first frame within a minute; the console said:\n${page.lines.join('\n')}`);
    await page.waitForTimeout(100);
  }
}

// The game's own account of what can be pressed and how the player's racer is doing.
async function gameState(page) {
  return page.evaluate(() => JSON.parse(UTF8ToString(Module._brannock_page_state())));
}

async function waitForState(page, wanted, what, timeout = 20_000) {
  const start = Date.now();
  let state;
  while (Date.now() - start < timeout) {
    state = await gameState(page);
    if (wanted(state)) return state;
    await page.waitForTimeout(100);
  }
  assert.fail(`${what}; the game's state was ${JSON.stringify(state)}`);
}

function control(state, operation) {
  return state.controls.find((c) => c.operation === operation);
}

async function touch(page, rect) {
  await page.touchscreen.tap(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

function screenshotPath(name) {
  return path.join(process.env.BRANNOCK_SCREENSHOT_DIR || os.tmpdir(), name);
}

// Distinct colours in a screenshot of the page, counted by the page itself. The screenshot is
// also kept in BRANNOCK_SCREENSHOT_DIR when that is set, to be looked at.
async function colourCount(page, name) {
  const shot = await page.screenshot();
  if (process.env.BRANNOCK_SCREENSHOT_DIR) await fs.writeFile(path.join(process.env.BRANNOCK_SCREENSHOT_DIR, name), shot);
  const png = shot.toString('base64');
  return page.evaluate(async (data) => {
    const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${data}`)).blob());
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const pixels = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const colours = new Set();
    for (let i = 0; i < pixels.length; i += 4) colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
    return colours.size;
  }, png);
}

async function raceLines(page, count, timeout) {
  const start = Date.now();
  while (Date.now() - start < timeout) {
    const lines = page.lines.filter((line) => raceLine.test(line));
    if (lines.length >= count) return lines.map((line) => line.match(raceLine));
    assert.deepEqual(page.errors, []);
    await page.waitForTimeout(250);
  }
  assert.fail(`fewer than ${count} race lines within ${timeout} ms; the console said:\n${page.lines.join('\n')}`);
}

test('the first frame draws the race scene', async () => {
  const context = await browser.newContext(phone);
  const page = await openPage(context);
  await waitForFirstFrame(page);
  const firstFrame = await page.evaluate(() => window.brannockFirstFrame);
  console.log(`figure: page load to first frame ${firstFrame.toFixed(0)} ms`);
  const state = await gameState(page);
  assert.ok(control(state, 'StartGamePlay'), `no START control: ${JSON.stringify(state)}`);
  assert.equal(state.player?.moving, false);
  const colours = await colourCount(page, 'first-frame.png');
  assert.ok(colours > 50, `the page shows only ${colours} colours`);
  // The canvas fills the portrait screen at the device's pixel density.
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { width: c.width, height: c.height, cssWidth: c.clientWidth, cssHeight: c.clientHeight };
  });
  assert.deepEqual(canvas, { width: 780, height: 1688, cssWidth: 390, cssHeight: 844 });
  await context.close();
});

test('left to itself the page asks only its own site, and its console shows no diagnostics', async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const elsewhere = [];
  context.on('request', (request) => {
    const url = request.url();
    if (!url.startsWith(`${server.url}/`) && !url.startsWith('data:') && !url.startsWith('blob:')) elsewhere.push(url);
  });
  page.lines = [];
  page.errors = [];
  page.on('console', (message) => page.lines.push(message.text()));
  page.on('pageerror', (error) => page.errors.push(String(error)));
  await page.goto(`${server.url}/`);  // no options: the diagnostics choose their own ping address
  await waitForFirstFrame(page);
  // The diagnostics judge their ping within two seconds of the race scene's first frame; their
  // lines go to the log file in the page's storage, not to the console.
  const log = () => page.evaluate(() => {
    try { return FS.readFile('/data/brannock/brannock.log', { encoding: 'utf8' }); } catch (e) { return ''; }
  });
  const start = Date.now();
  while (!(await log()).split('\n').some((line) => line.startsWith('Ping Time: '))) {
    assert.ok(Date.now() - start < 20_000, `no ping judged; the log file held:\n${await log()}`);
    await page.waitForTimeout(100);
  }
  assert.ok((await log()).split('\n').includes('Internet is available! ;)'), await log());
  assert.deepEqual(page.lines.filter((line) => line.startsWith('Difference: ') || line.startsWith('Ping Time: ')), []);
  assert.deepEqual(elsewhere, []);
  await context.close();
});

test('a tap on START starts the race and a touch on a form button changes form', async () => {
  const context = await browser.newContext(phone);
  const page = await openPage(context);
  await waitForFirstFrame(page);
  const start = control(await gameState(page), 'StartGamePlay');
  await touch(page, start.rect);
  let state = await waitForState(page, (s) => s.player?.moving && !control(s, 'StartGamePlay'),
                                 'the racer did not set off after the tap on START');

  const other = state.formButtons.find((button) => button.form !== state.player.form);
  assert.ok(other, `no form button for another form: ${JSON.stringify(state)}`);
  await touch(page, other.rect);
  state = await waitForState(page, (s) => s.player?.form === other.form,
                             `the racer did not change to ${other.form} after the touch`);
  await colourCount(page, 'racing.png');

  // Frames per second while racing: the game runs one frame per animation frame.
  const frames = await page.evaluate(() => new Promise((resolve) => {
    let count = 0;
    const begin = performance.now();
    const tick = (now) => {
      count += 1;
      if (now - begin < 5000) requestAnimationFrame(tick);
      else resolve(count / ((now - begin) / 1000));
    };
    requestAnimationFrame(tick);
  }));
  const scale = await page.evaluate(() => Module.viewScale);
  console.log(`figure: race frames per second ${frames.toFixed(1)} at 390x844 x2, 3D view at ${scale.toFixed(2)} of the device pixels`);
  assert.ok(scale >= 0.66 && scale <= 1, `view scale ${scale}`);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('the page shows house adverts: a banner while racing, an interstitial after the result that the bot closes', async () => {
  const context = await browser.newContext(phone);
  const page = await openPage(context, 'autoplay=0.3&races=1');
  const seen = async (line, timeout) => {
    const start = Date.now();
    while (!page.lines.includes(line)) {
      assert.deepEqual(page.errors, []);
      assert.ok(Date.now() - start < timeout, `no "${line}" within ${timeout} ms; the console said:\n${page.lines.join('\n')}`);
      await page.waitForTimeout(100);
    }
  };
  // The page's own address answers the start-up probe; the network's events come from the frame loop.
  await seen('[HouseAds] OnBannerAdLoaded', 30_000);
  await colourCount(page, 'advert-banner.png');
  await seen('InterstitialStaticOpen True', 200_000);
  await colourCount(page, 'advert-interstitial.png');
  await seen('InterstitialStaticOpen False', 20_000);
  await raceLines(page, 1, 60_000);
  await context.close();
});

test('the bot plays two races from the address, and a reload keeps the level reached', async () => {
  const context = await browser.newContext(phone);
  let page = await openPage(context, 'autoplay=0.3&races=2');
  const [first, second] = await raceLines(page, 2, 300_000);
  assert.equal(first[1], '1');
  assert.equal(first[4], 'won', first[0]);
  assert.equal(second[1], '2');
  assert.equal(Number(second[2]), Number(first[2]) + 1, 'the won race did not lead to the next level');
  // The save was written back to the browser's storage.
  await page.waitForFunction(() => Module.persistedWrites > 0 && !Module.persistBusy, null, { timeout: 10_000 });

  const reached = Number(second[2]) + (second[4] === 'won' ? 1 : 0);
  await page.goto(address('autoplay=0.3&races=1'));
  page.lines.length = 0;
  const [again] = await raceLines(page, 1, 200_000);
  assert.equal(Number(again[2]), reached, `after the reload: ${again[0]}`);
  await context.close();
});

// A second build of the page: the same game with another page around it, finished by the same
// packaging step, in a folder of its own.
async function anotherBuild() {
  const folder = await fs.mkdtemp(path.join(os.tmpdir(), 'brannock-page-'));
  const source = path.join(folder, 'source');
  await fs.cp(path.join(here, '../../app/brannock/web'), source, { recursive: true });
  const page = await fs.readFile(path.join(source, 'index.html'), 'utf8');
  await fs.writeFile(path.join(source, 'index.html'), page.replace('</body>', '<!-- the next build -->\n</body>'));
  const built = path.join(folder, 'page');
  await fs.mkdir(built);
  for (const name of ['brannock.js', 'brannock.wasm', 'brannock.data']) await fs.copyFile(path.join(pageDir, name), path.join(built, name));
  execFileSync('node', [path.join(here, '../../tools/web/package_page.mjs'), source, built]);
  return { folder, built };
}

async function keptBuilds(page) {
  return page.evaluate(async () => (await caches.keys()).filter((name) => name.startsWith('brannock-')).sort());
}

// Waits until the service worker keeps this build's files and no other build's.
async function waitForKeptBuild(page, build) {
  const start = Date.now();
  let kept;
  while (Date.now() - start < 60_000) {
    kept = await keptBuilds(page);
    if (kept.length === 1 && kept[0] === `brannock-${build}`) return;
    await page.waitForTimeout(200);
  }
  await failKept(page, kept, build);
}

// Waits until a build's cache holds every one of these files (addresses relative to the page).
async function waitForKept(page, build, files) {
  const start = Date.now();
  let missing;
  while (Date.now() - start < 60_000) {
    missing = await page.evaluate(async ([name, urls]) => {
      if (!(await caches.has(name))) return urls;
      const cache = await caches.open(name);
      const found = await Promise.all(urls.map((url) => cache.match(new URL(url, location.href).href)));
      return urls.filter((_, i) => !found[i]);
    }, [`brannock-${build}`, files]);
    if (missing.length === 0) return;
    await page.waitForTimeout(200);
  }
  await failKept(page, await keptBuilds(page), `${build} with ${missing.join(' ')}`);
}

async function failKept(page, kept, build) {
  const workers = await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return ['installing', 'waiting', 'active'].map((slot) => `${slot}: ${registration?.[slot]?.state ?? 'none'}`).join(', ');
  });
  assert.fail(`the kept builds are ${JSON.stringify(kept)}, not only ${build} (service workers ${workers})`);
}

test('the page installs, plays with the network off, and the next visit after a new build shows it and keeps only its files', async () => {
  const context = await browser.newContext(phone);
  const page = await openPage(context);
  await waitForFirstFrame(page);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30_000 });
  const build = await page.evaluate(() => window.brannockBuild);
  await waitForKeptBuild(page, build);

  // What the browser needs to offer the install: no errors but the test's own browser mode (a
  // fresh context is a private window, where nothing installs), and the manifest's own terms.
  const cdp = await context.newCDPSession(page);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors.filter((error) => error.errorId !== 'in-incognito'), []);
  const { url: manifestUrl, data } = await cdp.send('Page.getAppManifest');
  const manifest = JSON.parse(data);
  assert.ok(manifestUrl.includes('manifest.webmanifest?v='), manifestUrl);
  assert.equal(manifest.short_name, 'Brannock');
  assert.ok(['fullscreen', 'standalone'].includes(manifest.display));
  assert.equal(manifest.orientation, 'portrait');
  assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/i);
  const icons = await page.evaluate(async (list) => Promise.all(list.map(async (icon) => {
    const bitmap = await createImageBitmap(await (await fetch(new URL(icon.src, location.href))).blob());
    return `${icon.sizes}=${bitmap.width}x${bitmap.height}`;
  })), manifest.icons);
  assert.ok(icons.includes('192x192=192x192') && icons.includes('512x512=512x512'), icons.join(' '));

  // The network goes down (every connection to the server drops): the page comes back from the
  // kept files and a race starts.
  server.serve(null);
  page.errors.length = 0;
  await page.reload();
  await waitForFirstFrame(page);
  await page.screenshot({ path: screenshotPath('installed-offline.png') }).catch(() => {});
  const start = control(await gameState(page), 'StartGamePlay');
  await touch(page, start.rect);
  await waitForState(page, (s) => s.player?.moving, 'the racer did not set off offline');
  assert.equal(await page.evaluate(() => window.brannockBuild), build);
  assert.deepEqual(page.errors, []);

  // A new build is served: the next visit (the game closed and opened again) shows it, and only
  // its files stay kept: the old build's cache is deleted.
  await page.close();
  const next = await anotherBuild();
  let again;
  try {
    server.serve(next.built);
    again = await openPage(context);
    await waitForFirstFrame(again);
    const nextBuild = await again.evaluate(() => window.brannockBuild);
    assert.notEqual(nextBuild, build);
    // The new build's worker keeps its own files, every one of them; once it has taken over, the
    // old build's cache is gone and the new worker controls the page.
    const wanted = Object.values(await again.evaluate(() => pageFiles)).map((file) => file.url);
    await waitForKept(again, nextBuild, wanted);
    await waitForKeptBuild(again, nextBuild);
    await again.waitForFunction(() => navigator.serviceWorker.controller?.state === 'activated', null, { timeout: 30_000 });
  } finally {
    server.serve(pageDir);
    await fs.rm(next.folder, { recursive: true, force: true });
  }
  assert.deepEqual(again.errors, []);
  await context.close();
});

// Makes the page hidden or shown again, as switching to another app does on a phone.
async function setHidden(page, hidden) {
  await page.evaluate((value) => {
    Object.defineProperty(document, 'hidden', { value, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: value ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

test('sound starts with the first tap, and a hidden page holds the race and its sound', async () => {
  const context = await browser.newContext(phone);
  const page = await openPage(context);
  await waitForFirstFrame(page);
  assert.equal(await page.evaluate(() => typeof AL === 'undefined' || !AL.currentCtx), true, 'no sound before a tap');
  const start = control(await gameState(page), 'StartGamePlay');
  await touch(page, start.rect);
  await waitForState(page, (s) => s.player?.moving, 'the racer did not set off after the tap on START');
  const audio = () => page.evaluate(() => AL.currentCtx.audioCtx.state);
  assert.equal(await audio(), 'running', 'the tap started the sound');

  await setHidden(page, true);
  assert.equal(await page.evaluate(() => Module.gamePaused), true);
  const held = (await gameState(page)).player.position;
  await page.waitForTimeout(1000);
  assert.deepEqual((await gameState(page)).player.position, held, 'the racer moved while the page was hidden');
  await page.waitForFunction(() => AL.currentCtx.audioCtx.state === 'suspended');

  await setHidden(page, false);
  await waitForState(page, (s) => JSON.stringify(s.player.position) !== JSON.stringify(held), 'the race did not go on when the page came back');
  assert.equal(await audio(), 'running');
  assert.ok(!page.lines.some((line) => line.includes('AudioContext was not allowed to start')), page.lines.join('\n'));
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a form change vibrates until the setting turns it off, and the screen stays awake while racing', async () => {
  const context = await browser.newContext(phone);
  // The page's vibration and screen wake lock, recorded (headless Chromium has neither device).
  await context.addInitScript(() => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => { window.vibrations.push(pattern); return true; };
    window.wakeLocks = { asked: 0, held: 0 };
    Object.defineProperty(navigator, 'wakeLock', { configurable: true, value: { request: async () => {
      window.wakeLocks.asked += 1;
      window.wakeLocks.held += 1;
      const listeners = [];
      return { addEventListener: (name, listener) => listeners.push(listener),
               release: async () => { window.wakeLocks.held -= 1; listeners.forEach((listener) => listener()); } };
    } } });
  });
  const page = await openPage(context);
  await waitForFirstFrame(page);
  assert.deepEqual(await page.evaluate(() => window.wakeLocks), { asked: 0, held: 0 }, 'no lock before the race');
  await touch(page, control(await gameState(page), 'StartGamePlay').rect);
  let state = await waitForState(page, (s) => s.player?.moving, 'the racer did not set off');
  await page.waitForFunction(() => window.wakeLocks.held === 1);

  const changeForm = async () => {
    const other = state.formButtons.find((button) => button.form !== state.player.form);
    await touch(page, other.rect);
    state = await waitForState(page, (s) => s.player?.form === other.form, `no change to ${other.form}`);
  };
  await changeForm();
  assert.deepEqual(await page.evaluate(() => window.vibrations), [30]);

  // The settings pop-up's vibration switch turns it off, and the choice is kept:
  // after a reload the next race's form change is still.
  await page.reload();
  await waitForFirstFrame(page);
  state = await gameState(page);
  await touch(page, control(state, 'ShowSetting').rect);
  const settings = await waitForState(page, (s) => control(s, 'ToggleVibration'), 'no vibration switch in the settings');
  assert.equal(control(settings, 'ToggleVibration').on, true);
  await page.screenshot({ path: screenshotPath('settings-vibration.png') });
  const writes = await page.evaluate(() => Module.persistedWrites || 0);
  await touch(page, control(settings, 'ToggleVibration').rect);
  await page.waitForFunction((before) => Module.persistedWrites > before && !Module.persistBusy, writes, { timeout: 10_000 });
  await page.reload();
  await waitForFirstFrame(page);
  await touch(page, control(await gameState(page), 'StartGamePlay').rect);
  state = await waitForState(page, (s) => s.player?.moving, 'the racer did not set off');
  await changeForm();
  assert.deepEqual(await page.evaluate(() => window.vibrations), [], 'vibrated with the setting off');
  assert.deepEqual(page.errors, []);
  await context.close();
});
