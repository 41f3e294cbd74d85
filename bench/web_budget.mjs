// The browser build's budgets, measured: what a phone downloads, how soon the player sees the
// first frame, and in which frame a tap is shown.
//
//   node bench/web_budget.mjs [BUILD_DIR] [--runs N]
//
// 1. Download: every file of the page (build/web/game), raw, gzip (level 9, as the page's server
//    sends it to a browser that asks for it) and brotli; budget 8 MB compressed.
// 2. First frame: N fresh loads of the page in headless Chromium (cache and service worker
//    bypassed, a new profile each), from the start of the navigation to the moment the program
//    has drawn the loading screen's first frame; median and spread; budget 2.5 s.
// 3. A tap: taps on the canvas once the farm is on show (and the frame rate meanwhile); for each, the frames the game had run
//    when the browser delivered the touch, and the frame that took it in and drew it; budget: the
//    next frame or the one after.
// Prints the figures and whether each is within its budget; exits 1 when one is not.

import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { launchChromium, serveFolder } from '../web/lib/chromium.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const runsAt = args.indexOf('--runs');
const runs = runsAt >= 0 ? Number(args[runsAt + 1]) : 5;
const buildDir = resolve(args.find((a, i) => !a.startsWith('--') && args[i - 1] !== '--runs') ?? join(here, '..', 'build', 'web'));
const site = join(buildDir, 'game');
const budget = { downloadBytes: 8 * 1000 * 1000, firstFrameMs: 2500, tapFrames: 2 };

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const mb = (n) => `${(n / 1e6).toFixed(2)} MB`;

function files(folder) {
  return readdirSync(folder).flatMap((name) => {
    const path = join(folder, name);
    return statSync(path).isDirectory() ? files(path) : [path];
  });
}

function download() {
  let raw = 0, gzip = 0, brotli = 0;
  console.log('download:');
  for (const path of files(site).sort()) {
    const bytes = readFileSync(path);
    const g = gzipSync(bytes, { level: 9 }).length;
    const b = brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    raw += bytes.length;
    gzip += g;
    brotli += b;
    console.log(`  ${path.slice(site.length + 1).padEnd(28)} ${String(bytes.length).padStart(10)} raw ` +
      `${String(g).padStart(10)} gzip ${String(b).padStart(10)} brotli`);
  }
  console.log(`  all: ${mb(raw)} raw, ${mb(gzip)} gzip, ${mb(brotli)} brotli (budget ${mb(budget.downloadBytes)} compressed)`);
  return gzip;
}

async function load(url, work, i) {
  const browser = await launchChromium(join(work, `profile-${i}`));
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    await page.setCacheEnabled(false);
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => (window.pasturinePage?.firstFrameAt > 0 && window.pasturineGame) || window.pasturinePage?.error,
      { timeout: 60_000, polling: 20 });
    return { browser, page, firstFrameMs: await page.evaluate(() => window.pasturinePage.firstFrameAt) };
  } catch (e) {
    await browser.close();
    throw e;
  }
}

async function taps(page) {
  // The farm takes over from the loading screen, then its opening flight settles.
  await page.waitForFunction(() => window.pasturineGame._pasturine_frames() > 400, { timeout: 300_000, polling: 100 });
  // How fast the farm runs meanwhile (software WebGL here; a phone's GPU draws the frames).
  const frames0 = await page.evaluate(() => window.pasturineGame._pasturine_frames());
  const t0 = Date.now();
  await new Promise((ok) => setTimeout(ok, 5000));
  const fps = (await page.evaluate(() => window.pasturineGame._pasturine_frames()) - frames0) / ((Date.now() - t0) / 1000);
  const delays = [];
  for (let i = 0; i < 5; i++) {
    await page.evaluate(() => {
      // The frames run when the browser hands the touch to the page.
      window.pasturinePage.framesAtTouch = -1;
      document.getElementById('canvas').addEventListener('touchstart', () => {
        window.pasturinePage.framesAtTouch = window.pasturineGame._pasturine_frames();
      }, { once: true, capture: true });
    });
    const before = await page.evaluate(() => window.pasturineGame._pasturine_touch_frame());
    await page.touchscreen.tap(120 + 30 * i, 560);
    await page.waitForFunction((b) => window.pasturineGame._pasturine_touch_frame() !== b, { timeout: 10_000, polling: 10 }, before);
    const { at, took } = await page.evaluate(() => ({
      at: window.pasturinePage.framesAtTouch, took: window.pasturineGame._pasturine_touch_frame(),
    }));
    delays.push(took - at);
    await new Promise((ok) => setTimeout(ok, 300));
  }
  return { delays, fps };
}

async function main() {
  for (const f of ['index.html', 'pasturine.js', 'pasturine.wasm'])
    if (!existsSync(join(site, f))) throw new Error(`${join(site, f)} is missing: build it with cmake --build --preset web`);
  const compressed = download();

  const work = mkdtempSync(join(tmpdir(), 'web-budget-'));
  const server = await serveFolder(site);
  const url = `${server.url}?arg=--seed&arg=7`;
  const firsts = [];
  let delays = [];
  let fps = 0;
  try {
    for (let i = 0; i < runs; i++) {
      const { browser, page, firstFrameMs } = await load(url, work, i);
      try {
        firsts.push(firstFrameMs);
        if (i === 0) ({ delays, fps } = await taps(page));
      } finally {
        await browser.close();
      }
    }
  } finally {
    server.close();
    rmSync(work, { recursive: true, force: true });
  }
  const first = median(firsts);
  console.log(`first frame: median ${first.toFixed(0)} ms over ${runs} loads ` +
    `(${Math.min(...firsts).toFixed(0)}..${Math.max(...firsts).toFixed(0)} ms; budget ${budget.firstFrameMs} ms)`);
  console.log(`the farm at night runs at ${fps.toFixed(1)} frames a second at 390x844, pixel ratio 2 (software WebGL)`);
  console.log(`a tap is drawn ${delays.join(', ')} frame(s) after the frame the browser delivered it in ` +
    `(budget: the next frame or the one after)`);

  const within = compressed <= budget.downloadBytes && first <= budget.firstFrameMs &&
    delays.length > 0 && delays.every((d) => d >= 1 && d <= budget.tapFrames);
  console.log(within ? 'web budgets: all within' : 'web budgets: OVER BUDGET');
  process.exit(within ? 0 : 1);
}

main().catch((e) => {
  console.error(`web budgets: FAILED: ${e.message}`);
  process.exit(1);
});
