// The browser build's budgets, measured: what a phone downloads, how soon the player sees the
// loading view, the program's first frame and the farm, and in which frame a tap is shown.
//
//   node bench/web_budget.mjs [BUILD_DIR] [--runs N] [--profile loopback|phone]
//
// 1. Download: every file of the page (build/web/game), raw, gzip (level 9) and brotli as the
//    page's server sends it; budget 8 MB compressed.
// 2. Starts: N fresh loads of the page (a new browser profile each) in headless Chromium at
//    390x844, pixel ratio 2, through the page's own server (web/serve.mjs, brotli), on two
//    profiles: this machine's loopback, and a phone's (the CPU slowed 4 times, the network at
//    1.6 Mbit/s down, 0.75 up and 150 ms round trip, Chromium's emulation of both). Each fresh
//    load is followed by a second visit in the same profile, started from the service worker's
//    cache. Medians of: the loading view's first paint, the program's first frame, the farm's
//    first frame (ms from the start of the navigation) and the bytes the server sent meanwhile.
//    Budgets: the program's first frame on loopback 2.5 s; on the phone the farm 6 s on a first
//    visit and 4.5 s on a second, the loading view 1 s, 1.2 MB on the wire for a first visit.
// 3. A tap: taps on the canvas once the farm is on show (and the frame rate meanwhile); for each, the frames the game had run
//    when the browser delivered the touch, and the frame that took it in and drew it; budget: the
//    next frame or the one after.
// Prints the figures and whether each is within its budget; exits 1 when one is not.

import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { launchChromium } from '../web/lib/chromium.mjs';
import { startServer } from '../web/serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const runsAt = args.indexOf('--runs');
const runs = runsAt >= 0 ? Number(args[runsAt + 1]) : 5;
const profileAt = args.indexOf('--profile');
const buildDir = resolve(args.find((a, i) => !a.startsWith('--') && !['--runs', '--profile'].includes(args[i - 1])) ??
  join(here, '..', 'build', 'web'));
const site = join(buildDir, 'game');
const budget = {
  downloadBytes: 8 * 1000 * 1000, firstFrameMs: 2500, tapFrames: 2,
  phone: { farmMs: 6000, secondFarmMs: 4500, paintMs: 1000, wireBytes: 1.2 * 1000 * 1000 },
};
// The phone: a mid-range one's CPU on a mobile network, as page-speed tools take it.
const kPhone = { cpu: 4, latency: 150, down: (1.6 * 1e6) / 8, up: (0.75 * 1e6) / 8 };
const profiles = [{ name: 'loopback', emulate: null }, { name: 'phone', emulate: kPhone }]
  .filter((p) => profileAt < 0 || p.name === args[profileAt + 1]);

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
  for (const path of files(site).filter((p) => !p.endsWith('.br')).sort()) {
    const bytes = readFileSync(path);
    const g = gzipSync(bytes, { level: 9 }).length;
    // What the server sends: the build's own brotli form where there is one.
    const b = existsSync(`${path}.br`) ? statSync(`${path}.br`).size
      : brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 9 } }).length;
    raw += bytes.length;
    gzip += g;
    brotli += b;
    console.log(`  ${path.slice(site.length + 1).padEnd(28)} ${String(bytes.length).padStart(10)} raw ` +
      `${String(g).padStart(10)} gzip ${String(b).padStart(10)} brotli`);
  }
  console.log(`  all: ${mb(raw)} raw, ${mb(gzip)} gzip, ${mb(brotli)} brotli (budget ${mb(budget.downloadBytes)} compressed)`);
  return brotli;
}

// Puts `page` on the profile's CPU and network.
async function emulate(page, profile) {
  if (!profile) return;
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: profile.cpu });
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: profile.latency, downloadThroughput: profile.down, uploadThroughput: profile.up,
  });
}

// The bytes the server has sent so far, headers and all: what came over the network, whoever
// asked (the page, its workers or its service worker).
function countBytes(server) {
  const open = new Set();
  let closed = 0;
  server.on('connection', (socket) => {
    open.add(socket);
    socket.on('close', () => {
      closed += socket.bytesWritten;
      open.delete(socket);
    });
  });
  return () => closed + [...open].reduce((n, socket) => n + socket.bytesWritten, 0);
}

// One visit: from the navigation to the farm's first frame.
async function visit(browser, url, profile) {
  const page = await browser.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  await emulate(page, profile);
  const before = sent();
  await page.goto(url, { waitUntil: 'domcontentloaded', timeout: 120_000 });
  await page.waitForFunction(() => (window.pasturinePage?.farmAt > 0 && window.pasturineGame) || window.pasturinePage?.error,
    { timeout: 120_000, polling: 20 });
  const t = await page.evaluate(() => ({
    error: window.pasturinePage.error,
    paint: performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? NaN,
    first: window.pasturinePage.firstFrameAt,
    farm: window.pasturinePage.farmAt,
  }));
  if (t.error) throw new Error(`the page failed: ${t.error}`);
  return { page, ...t, bytes: sent() - before };
}

// A fresh load, then a second visit once the service worker keeps the game.
async function load(url, work, i, profile) {
  const browser = await launchChromium(join(work, `profile-${i}`));
  try {
    const first = await visit(browser, url, profile);
    await first.page.waitForFunction(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return r?.active?.state === 'activated' && !r.installing && !r.waiting;
    }, { timeout: 120_000, polling: 200 });
    return { browser, first };
  } catch (e) {
    await browser.close();
    throw e;
  }
}

async function secondVisit(browser, first, url, profile) {
  // The first tab goes, with its hold on the farm.
  await first.page.close();
  const second = await visit(browser, url, profile);
  await second.page.close();
  return second;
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

let sent = () => 0;

function report(name, visits, label) {
  const m = (key) => median(visits.map((v) => v[key]));
  const range = (key) => `${Math.min(...visits.map((v) => v[key])).toFixed(0)}..${Math.max(...visits.map((v) => v[key])).toFixed(0)}`;
  console.log(`${name}, ${label} (medians of ${visits.length}): loading view painted ${m('paint').toFixed(0)} ms ` +
    `(${range('paint')}), program's first frame ${m('first').toFixed(0)} ms (${range('first')}), farm ` +
    `${m('farm').toFixed(0)} ms (${range('farm')}), ${mb(m('bytes'))} on the wire`);
  return { paint: m('paint'), first: m('first'), farm: m('farm'), bytes: m('bytes') };
}

async function main() {
  for (const f of ['index.html', 'pasturine.js', 'pasturine.wasm'])
    if (!existsSync(join(site, f))) throw new Error(`${join(site, f)} is missing: build it with cmake --build --preset web`);
  const compressed = download();

  const work = mkdtempSync(join(tmpdir(), 'web-budget-'));
  const server = await startServer(site, { port: 0 });
  sent = countBytes(server);
  const url = `http://127.0.0.1:${server.address().port}/?arg=--seed&arg=7`;
  const results = {};
  let delays = null;
  let fps = 0;
  try {
    for (const profile of profiles) {
      const firsts = [], seconds = [];
      for (let i = 0; i < runs; i++) {
        const { browser, first } = await load(url, work, `${profile.name}-${i}`, profile.emulate);
        try {
          firsts.push(first);
          if (!profile.emulate && i === 0) ({ delays, fps } = await taps(first.page));
          seconds.push(await secondVisit(browser, first, url, profile.emulate));
        } finally {
          await browser.close();
        }
      }
      results[profile.name] = { first: report(profile.name, firsts, 'first visit'), second: report(profile.name, seconds, 'second visit') };
    }
  } finally {
    server.close();
    server.closeAllConnections();
    rmSync(work, { recursive: true, force: true });
  }
  let within = compressed <= budget.downloadBytes;
  if (results.loopback) {
    const first = results.loopback.first.first;
    console.log(`loopback: the program's first frame ${first.toFixed(0)} ms (budget ${budget.firstFrameMs} ms)`);
    console.log(`the farm at night runs at ${fps.toFixed(1)} frames a second at 390x844, pixel ratio 2 (software WebGL)`);
    console.log(`a tap is drawn ${delays.join(', ')} frame(s) after the frame the browser delivered it in ` +
      `(budget: the next frame or the one after)`);
    within &&= first <= budget.firstFrameMs && delays.length > 0 && delays.every((d) => d >= 1 && d <= budget.tapFrames);
  }
  if (results.phone) {
    const p = results.phone, b = budget.phone;
    const checks = [
      [`farm on a first visit ${p.first.farm.toFixed(0)} ms`, p.first.farm <= b.farmMs, `${b.farmMs} ms`],
      [`farm on a second visit ${p.second.farm.toFixed(0)} ms`, p.second.farm <= b.secondFarmMs, `${b.secondFarmMs} ms`],
      [`loading view ${p.first.paint.toFixed(0)} ms`, p.first.paint <= b.paintMs, `${b.paintMs} ms`],
      [`${mb(p.first.bytes)} on the wire`, p.first.bytes <= b.wireBytes, mb(b.wireBytes)],
    ];
    for (const [what, ok, limit] of checks) console.log(`phone: ${what} (budget ${limit})${ok ? '' : ': OVER'}`);
    within &&= checks.every(([, ok]) => ok);
  }
  console.log(within ? 'web budgets: all within' : 'web budgets: OVER BUDGET');
  process.exit(within ? 0 : 1);
}

main().catch((e) => {
  console.error(`web budgets: FAILED: ${e.message}`);
  process.exit(1);
});
