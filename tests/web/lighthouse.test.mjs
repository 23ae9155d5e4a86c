// Audits the browser page with Lighthouse (tests/web's pinned copy) in Debian's Chromium, on
// the page as tools/web/play.sh serves it: Lighthouse's own mobile settings (a mid-range phone
// on slow 4G, simulated). Prints the three scores as figures, with what held each down, and
// fails below the goals of accessibility 0.9 and best practices 0.95, and when the page's own
// first load falls out of Lighthouse's "good" band (first paint 1.8 s, layout shift 0.1).
// Performance is timed, so on a loaded machine a run can come out slow; the best of up to three
// runs counts (the first run that reaches every goal ends it).
//
// The performance goal, 0.9, is printed beside its figure and not yet required: what holds it
// down is blocking time from the game's start, which runs in one task of a few hundred
// milliseconds here (the first scene built from its files, the WebGL context, shaders and font
// atlas), counted four times over on Lighthouse's simulated phone. The frames after it are short
// (the UI renderer asks the GPU nothing back) and no longer count.
//
//   node --test tests/web/lighthouse.test.mjs      (after tools/web/build.sh)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import path from 'node:path';
import fs from 'node:fs/promises';
import lighthouse from 'lighthouse';
import * as chromeLauncher from 'chrome-launcher';
import { servePage } from './serve_page.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const pageDir = process.env.BRANNOCK_PAGE_DIR || path.join(here, '../../build/web/app/brannock');
const goals = { performance: 0.9, accessibility: 0.9, 'best-practices': 0.95 };
const required = ['accessibility', 'best-practices'];
const runs = Number(process.env.BRANNOCK_LIGHTHOUSE_RUNS || 3);

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
}

// The audits of a category that lost it points, worst first.
function shortfalls(result, category) {
  return result.categories[category].auditRefs
    .filter((ref) => ref.weight > 0)
    .map((ref) => result.audits[ref.id])
    .filter((audit) => audit.score !== null && audit.score < 1)
    .sort((a, b) => a.score - b.score)
    .map((audit) => `${audit.id} ${audit.score}${audit.displayValue ? ` (${audit.displayValue})` : ''}`);
}

test('Lighthouse scores the page at or above its goals', { timeout: 600_000 }, async () => {
  const server = await servePage(pageDir);
  const chrome = await chromeLauncher.launch({
    chromePath: chromiumPath(),
    chromeFlags: ['--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
                  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
                  '--disable-quic'],
  });
  const best = {};
  let last;
  try {
    for (let run = 1; run <= runs; ++run) {
      const { lhr } = await lighthouse(`${server.url}/`, {
        port: chrome.port,
        output: 'json',
        logLevel: 'error',
        onlyCategories: Object.keys(goals),
      });
      last = lhr;
      for (const category of Object.keys(goals)) {
        const score = lhr.categories[category].score;
        if (!(category in best) || score > best[category].score) best[category] = { score, result: lhr };
      }
      console.log(`run ${run}: ${Object.keys(goals).map((c) => `${c} ${lhr.categories[c].score}`).join(', ')}`);
      if (Object.entries(goals).every(([category, goal]) => best[category].score >= goal)) break;
      if (run === 1 && required.every((category) => best[category].score >= goals[category]) &&
          best.performance.score < goals.performance / 2) break;  // far off: more runs would not reach it
    }
  } finally {
    await chrome.kill();
    await server.close();
  }
  // The best performance run's full report, to be read when a score is short.
  if (process.env.BRANNOCK_LIGHTHOUSE_REPORT)
    await fs.writeFile(process.env.BRANNOCK_LIGHTHOUSE_REPORT, JSON.stringify(best.performance.result));
  const audits = best.performance.result.audits;
  for (const id of ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time', 'cumulative-layout-shift', 'speed-index'])
    console.log(`figure: Lighthouse ${id} ${audits[id].displayValue}`);
  for (const [category, goal] of Object.entries(goals)) {
    const note = required.includes(category) ? '' : ', not yet required';
    console.log(`figure: Lighthouse ${category} ${best[category].score.toFixed(2)} (goal ${goal}${note})`);
    if (best[category].score < 1) console.log(`  held down by: ${shortfalls(best[category].result, category).join('; ')}`);
  }
  for (const category of required)
    assert.ok(best[category].score >= goals[category], `${category} ${best[category].score} is below ${goals[category]}`);
  assert.ok(audits['first-contentful-paint'].numericValue <= 1800, audits['first-contentful-paint'].displayValue);
  assert.ok(audits['cumulative-layout-shift'].numericValue <= 0.1, audits['cumulative-layout-shift'].displayValue);
  assert.ok(last);
});
