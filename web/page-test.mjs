// Checks the browser build's page (build/web/game, made by `cmake --build --preset web`) in
// headless Chromium, served by web/serve.mjs from a temporary copy:
//
//   node web/page-test.mjs [SITE_DIR] [--keep]
//
// * the server refuses every way out of the served folder and sends the files with their types;
// * with WebGL switched off, the page shows its WebGL2 view and downloads nothing;
// * the program starts before the navigation module has come, and its farm waits for it past the
//   loading screen's hold; a module that does not come (not on the server, or its connection cut
//   once the rest has arrived) shows the view of a download that did not finish, not the one of a
//   game that stopped;
// * on a phone's CPU and network a fresh load reaches the farm, the navigation module asked for
//   only once the program and its pack have come, and the models made rather than downloaded;
// * the manifest parses without errors, and its icons are there in the sizes it gives;
// * as a phone held upright (390x844, touch), the game starts (the program's first frame takes the
//   loading view away), the service worker keeps every file of its list, and with the network and
//   the server gone a reload starts the game again; when the game stops, its view offers the
//   session's recording as a file ("Save a report"), and an address with arg=--record offers the
//   recording it asked for.
//
// Exits non-zero on any failure; --keep keeps the temporary folder with the screenshots.

import { cpSync, existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { gzipSync } from 'node:zlib';
import { startServer } from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const keep = args.includes('--keep');
const siteDir = resolve(args.find((a) => !a.startsWith('--')) ?? join(here, '..', 'build', 'web', 'game'));
const browserPath = process.env.CHROMIUM ?? '/usr/bin/chromium';
const kSecret = 'a file beside the served folder, never to be served';
const kNavFiles = ['recast-navigation.wasm.js', 'recast-navigation.wasm.wasm'];

function fail(message) {
  throw new Error(message);
}

// One request with the path exactly as given (no URL normalisation on the way).
function get(port, path, headers = {}) {
  return new Promise((ok, bad) => {
    const req = request({ host: '127.0.0.1', port, path, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => ok({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', bad);
    req.end();
  });
}

async function checkServer(port) {
  const escapes = ['/../secret.txt', '/%2e%2e/secret.txt', '/%2E%2E/secret.txt', '/..%2fsecret.txt',
    '/%2e%2e%2fsecret.txt', '/..\\secret.txt', '/%2e%2e%5csecret.txt', '/./../secret.txt', '//../secret.txt',
    '/icon-192.png/../../secret.txt', '/%2e%2e/%2e%2e/etc/passwd', '/%252e%252e/secret.txt', '/secret.txt%00.html',
    '/%E0%A4%A', 'secret.txt'];
  for (const path of escapes) {
    const r = await get(port, path);
    if (r.status === 200 || r.body.includes(kSecret)) fail(`the server answered ${path} with ${r.status}: ${r.body}`);
  }
  console.log(`server: ${escapes.length} ways out of the folder refused`);

  const expect = { '/': 'text/html', '/index.html': 'text/html', '/page.js': 'text/javascript',
    '/sw.js': 'text/javascript', '/manifest.webmanifest': 'application/manifest+json', '/icon-192.png': 'image/png',
    '/pasturine.js': 'text/javascript', '/pasturine.wasm': 'application/wasm' };
  for (const [path, type] of Object.entries(expect)) {
    const r = await get(port, path, { 'Accept-Encoding': 'gzip, deflate, br' });
    if (r.status !== 200) fail(`${path} answered ${r.status}`);
    if (!r.headers['content-type']?.startsWith(type)) fail(`${path} came as ${r.headers['content-type']}, not ${type}`);
    if (path.endsWith('.wasm') && !['br', 'gzip'].includes(r.headers['content-encoding'])) fail(`${path} came uncompressed`);
    if ((path === '/' || path.endsWith('.html') || path.endsWith('sw.js')) && r.headers['cache-control'] !== 'no-cache')
      fail(`${path} may be cached without asking: ${r.headers['cache-control']}`);
  }
  const plain = await get(port, '/pasturine.wasm');
  if (plain.headers['content-encoding'] || plain.body.length !== readFileSync(join(siteDir, 'pasturine.wasm')).length)
    fail('the program does not come whole to a browser that takes no compression');
  console.log('server: types, compression and cache rules as they should be');
}

function pngSize(bytes) {
  const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  if (bytes.length < 24 || !bytes.subarray(0, 8).equals(signature)) return null;
  return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
}

async function main() {
  for (const f of ['index.html', 'page.js', 'sw.js', 'manifest.webmanifest', 'pasturine.pack', 'pasturine.js', 'pasturine.wasm'])
    if (!existsSync(join(siteDir, f))) fail(`${join(siteDir, f)} is missing: build it with cmake --build --preset web`);
  if (!existsSync(browserPath)) fail(`${browserPath} is missing: scripts/install-deps --web installs Chromium`);

  const work = mkdtempSync(join(tmpdir(), 'page-test-'));
  const site = join(work, 'site');
  cpSync(siteDir, site, { recursive: true });
  writeFileSync(join(work, 'secret.txt'), kSecret);
  let server = await startServer(site, { port: 0 });
  const port = server.address().port;
  const url = `http://127.0.0.1:${port}/`;
  const browsers = [];
  const launch = (name, extra = []) => puppeteer.launch({
    executablePath: browserPath,
    headless: true,
    userDataDir: join(work, `profile-${name}`),
    args: ['--headless=new', '--no-sandbox', '--no-first-run', '--no-default-browser-check', ...extra],
  }).then((b) => (browsers.push(b), b));
  const watch = (page) => {
    const log = [];
    page.on('console', (m) => log.push(`${m.type()}: ${m.text()}`));
    page.on('pageerror', (e) => log.push(`page error: ${e.message}`));
    return log;
  };
  const waitFor = async (page, what, test, seconds) => {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const s = await page.evaluate(() => window.pasturinePage ?? null).catch(() => null);
      if (s && test(s)) return s;
      if (s?.state === 'failed') fail(`${what}: the page failed: ${s.error}`);
      if (Date.now() > end) fail(`${what} did not happen within ${seconds} s; the page reported ${JSON.stringify(s)}`);
      await new Promise((ok) => setTimeout(ok, 100));
    }
  };
  const phone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
  // A file the page handed to the browser as a download (into `work`), as text; null if none came.
  const downloaded = async (page, pattern) => {
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: work });
    return async (click) => {
      await page.click(click);
      for (let i = 0; i < 50; ++i) {
        await new Promise((ok) => setTimeout(ok, 100));
        const name = readdirSync(work).find((f) => pattern.test(f));
        if (name) return readFileSync(join(work, name), 'utf8');
      }
      return null;
    };
  };
  const isRecording = (text) => !!text && /\nrecording \S+\nstart seed \d+\n/.test(text) && /\nstep [0-9.e-]+\n/.test(text);

  try {
    await checkServer(port);

    // --- no WebGL: the page says so and downloads nothing -----------------------------------------
    {
      const browser = await launch('no-webgl', ['--disable-webgl', '--disable-3d-apis']);
      const page = await browser.newPage();
      const log = watch(page);
      const asked = [];
      page.on('request', (r) => asked.push(new URL(r.url()).pathname));
      await page.setViewport(phone);
      await page.goto(url, { waitUntil: 'load' });
      const s = await waitFor(page, 'the WebGL2 view', (x) => x.state === 'failed', 15).catch((e) => fail(e.message));
      if (!s.error.startsWith('webgl')) fail(`the page failed for another reason: ${s.error}`);
      const shown = await page.evaluate(() => ({
        visible: !document.getElementById('error').hidden && document.getElementById('loading').hidden,
        text: document.getElementById('error').innerText,
      }));
      if (!shown.visible || !/WebGL2/.test(shown.text)) fail(`the WebGL2 view is not shown: ${JSON.stringify(shown)}`);
      const downloads = asked.filter((p) => /pasturine\.(wasm|pack|js)$/.test(p) || kNavFiles.some((f) => p.endsWith(f)));
      if (downloads.length) fail(`the page downloaded ${downloads.join(', ')} without WebGL2`);
      await page.screenshot({ path: join(work, 'no-webgl.png') });
      console.log(`no WebGL: "${shown.text.split('\n')[0]}", nothing downloaded`);
      if (log.some((l) => l.startsWith('page error'))) fail(`the page logged errors:\n${log.join('\n')}`);
      await browser.close();
    }

    // --- a navigation module that does not come --------------------------------------------------
    // The page is left at its download-failure view, with its way to try again. The program starts
    // without the module (its loading screen counts the module's download), so while the module is
    // held back the program runs and its farm does not take over, however long the hold.
    {
      const swiftshader = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
      const kHeldPastHold = 5000;  // ms after the program's first frame: past the loading screen's 4 s
      const servers = [];
      const siteWithout = async (file) => {
        const dir = join(work, `site-without-${file}`);
        cpSync(site, dir, { recursive: true });
        rmSync(join(dir, file));
        const s = await startServer(dir, { port: 0 });
        servers.push(s);
        return `http://127.0.0.1:${s.address().port}/`;
      };
      const cases = [
        ...kNavFiles.map((file) => ({ name: `the server has no ${file}`, url: () => siteWithout(file) })),
        { name: 'the module\'s connection is cut once the program and the pack have come', url: async () => url, cut: true },
      ];
      const problems = [];
      try {
        for (const [i, c] of cases.entries()) {
          const browser = await launch(`nav-${i}`, swiftshader);
          const page = await browser.newPage();
          await page.setViewport(phone);
          let cutDone = Promise.resolve();
          if (c.cut) {
            // The module's requests wait until the program, its script and the pack have all come,
            // then their connections are cut.
            await page.setRequestInterception(true);
            // The pack comes through a worker of its own, which the page's requests do not
            // show: the page says when it has it.
            const mainFiles = new Set(['pasturine.wasm', 'pasturine.js']);
            let mainArrived;
            const arrived = new Promise((ok) => { mainArrived = ok; }).then(() =>
              page.waitForFunction(() => window.pasturinePage.packAt > 0, { timeout: 120000, polling: 50 }));
            page.on('requestfinished', (r) => {
              mainFiles.delete(new URL(r.url()).pathname.slice(1));
              if (mainFiles.size === 0) mainArrived();
            });
            const held = [];
            let cut = false;
            page.on('request', (r) => {
              if (!kNavFiles.some((f) => new URL(r.url()).pathname.endsWith(`/${f}`))) r.continue();
              else if (cut) r.abort('connectionreset');
              else held.push(r);
            });
            cutDone = arrived.then(async () => {
              // While the module is held, the program runs its loading screen and the farm waits.
              const end = Date.now() + 60000;
              let s;
              for (;;) {
                s = await page.evaluate(() => ({ ...window.pasturinePage, now: performance.now() }));
                if (s.state === 'running' && s.now > s.firstFrameAt + kHeldPastHold) break;
                if (s.state === 'failed' || Date.now() > end) break;
                await new Promise((ok) => setTimeout(ok, 100));
              }
              if (s.state !== 'running' || s.farmAt !== undefined)
                problems.push(`${c.name}: with the module held back the page is ${s.state}` +
                  `${s.farmAt !== undefined ? ' with the farm on show' : ''}, not running its loading screen ` +
                  `(${held.length} of the module's files asked for)`);
              cut = true;
              for (const r of held) await r.abort('connectionreset');
            });
          }
          await page.goto(await c.url(), { waitUntil: 'load' });
          await cutDone;
          const end = Date.now() + 60000;
          let s;
          while ((s = await page.evaluate(() => window.pasturinePage)).state !== 'failed' && Date.now() < end)
            await new Promise((ok) => setTimeout(ok, 100));
          const shown = await page.evaluate(() => ({
            visible: !document.getElementById('error').hidden && document.getElementById('loading').hidden,
            title: document.getElementById('error-title').textContent,
            retry: !document.getElementById('retry').hidden && document.getElementById('retry').textContent,
          }));
          if (s.state !== 'failed') problems.push(`${c.name}: the page is still ${s.state} after 60 s`);
          else if (!shown.visible || shown.title !== "The farm didn't finish loading" || shown.retry !== 'Try again')
            problems.push(`${c.name}: the page shows ${JSON.stringify(shown)} (${s.error}), not the download-failure view`);
          else console.log(`navigation module: ${c.name}: "${shown.title}" with "${shown.retry}"`);
          await browser.close();
        }
      } finally {
        for (const s of servers) {
          s.close();
          s.closeAllConnections();
        }
      }
      if (problems.length) fail(`a navigation module that does not come:\n  ${problems.join('\n  ')}`);
      console.log(`navigation module: the program starts without it, and its farm waits for it`);
    }

    // --- a phone: its CPU and its network -------------------------------------------------------------
    // A fresh load on a phone's CPU (4 times slower) and network (1.6 Mbit/s down, 150 ms round
    // trip) reaches the farm; the navigation module downloads after the program and its pack, the
    // farm waits for the loading screen's hold, and the models are not downloaded.
    {
      const browser = await launch('phone', ['--use-angle=swiftshader', '--enable-unsafe-swiftshader']);
      const page = await browser.newPage();
      await page.setViewport(phone);
      const cdp = await page.createCDPSession();
      await cdp.send('Network.enable');
      // What the server sends, whoever asks (the page or the worker that fetches its pack).
      const sockets = new Set();
      const onConnection = (socket) => sockets.add(socket);
      server.on('connection', onConnection);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
      await cdp.send('Network.emulateNetworkConditions',
        { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 });
      await page.goto(url, { waitUntil: 'domcontentloaded' });
      const s = await waitFor(page, 'the farm on a phone', (x) => x.farmAt > 0, 90);
      server.off('connection', onConnection);
      const wire = [...sockets].reduce((n, socket) => n + socket.bytesWritten, 0);
      const timing = await page.evaluate(() => Object.fromEntries(performance.getEntriesByType('resource')
        .map((e) => [e.name.replace(/^.*\//, ''), { start: e.startTime, end: e.responseEnd }])));
      const problems = [];
      // The pack comes through a worker of its own: the page notes when it has it.
      const startSet = Math.max(timing['pasturine.wasm']?.end, s.packAt);
      const navAsked = Math.min(...kNavFiles.map((f) => timing[f]?.start));
      // The module is asked for once the program and its pack have come, so that it never shares
      // the network with them.
      if (!(navAsked >= startSet))
        problems.push(`the navigation module was asked for at ${Math.round(navAsked)} ms, before the program ` +
          `and its pack had come (${Math.round(startSet)} ms)`);
      if (s.farmAt - s.firstFrameAt < 4000)
        problems.push(`the farm took over ${Math.round(s.farmAt - s.firstFrameAt)} ms after the loading screen's first frame, within its 4 s hold`);
      // The models are made during the load: a pack with the whole art would take about 2 MB.
      if (wire > 1.4e6) problems.push(`the first visit downloaded ${wire} bytes, more than 1.4 MB`);
      if (problems.length) fail(`on a phone:\n  ${problems.join('\n  ')}`);
      console.log(`phone: the program and its pack in at ${Math.round(startSet)} ms, its first frame at ` +
        `${Math.round(s.firstFrameAt)} ms, the farm at ${Math.round(s.farmAt)} ms, ${(wire / 1e6).toFixed(2)} MB on the wire`);
      await browser.close();
    }

    // --- the game's page: manifest, start, offline --------------------------------------------------
    const browser = await launch('game', ['--use-angle=swiftshader', '--enable-unsafe-swiftshader']);
    const page = await browser.newPage();
    const log = watch(page);
    await page.setViewport(phone);
    await page.goto(url, { waitUntil: 'load' });
    const paint = await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint')[0]?.startTime,
      { timeout: 30000 }).then((h) => h.jsonValue());
    console.log(`loading view: first painted ${Math.round(paint)} ms after the page load began`);

    const manifest = await page._client().send('Page.getAppManifest');
    if (manifest.errors?.length) fail(`the manifest has errors: ${JSON.stringify(manifest.errors)}`);
    const parsed = JSON.parse(manifest.data ?? 'null');
    if (!parsed || parsed.name !== 'Pasturine' || parsed.display !== 'fullscreen' || parsed.orientation !== 'portrait')
      fail(`the manifest is not the game's: ${manifest.data}`);
    if (!parsed.icons.some((i) => i.purpose === 'maskable')) fail('the manifest has no maskable icon');
    for (const icon of parsed.icons) {
      const r = await get(port, `/${icon.src}`);
      const size = r.status === 200 ? pngSize(r.body) : null;
      if (size !== icon.sizes) fail(`the icon ${icon.src} is ${size ?? `missing (${r.status})`}, not ${icon.sizes}`);
    }
    console.log(`manifest: ${parsed.name}, ${parsed.display}, ${parsed.orientation}, ` +
      `icons ${parsed.icons.map((i) => `${i.sizes}${i.purpose === 'maskable' ? ' maskable' : ''}`).join(', ')}`);

    // Nothing under the fingers but the game, and the canvas over the whole screen.
    const sizeOfCanvas = () => page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return `${r.width}x${r.height}`;
    });
    const look = await page.evaluate(() => {
      const body = getComputedStyle(document.body);
      const canvas = getComputedStyle(document.getElementById('canvas'));
      const zoom = document.querySelector('meta[name=viewport]').content;
      return { touch: `${body.touchAction}/${canvas.touchAction}`, overscroll: body.overscrollBehaviorY,
        select: body.userSelect, scrolls: document.scrollingElement.scrollHeight > innerHeight, zoom };
    });
    if (look.touch !== 'none/none' || look.overscroll !== 'none' || look.select !== 'none' || look.scrolls ||
        !/user-scalable=no/.test(look.zoom))
      fail(`the page leaves gestures to the browser: ${JSON.stringify(look)}`);
    if (await sizeOfCanvas() !== '390x844') fail(`the canvas is ${await sizeOfCanvas()} on a 390x844 screen`);

    await waitFor(page, 'the first frame', (s) => s.state === 'running', 120);
    const viewGone = () => page.waitForFunction(() => document.getElementById('loading').hidden, { timeout: 10000 });
    await viewGone();
    await page.screenshot({ path: join(work, 'started.png') });
    const kept = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      const text = await (await fetch('sw.js', { cache: 'no-store' })).text();
      const files = [...text.matchAll(/^ {2}'([^']+)',$/gm)].map((m) => m[1]);
      const names = await caches.keys();
      const cache = await caches.open(names.find((n) => n.startsWith('pasturine-')) ?? 'none');
      const entries = (await cache.keys()).map((r) => new URL(r.url).pathname.slice(1));
      return { active: !!registration.active, controlled: !!navigator.serviceWorker.controller, names, files, entries };
    });
    const missing = kept.files.filter((f) => !kept.entries.includes(f));
    if (!kept.active || kept.files.length < 8 || missing.length || kept.names.length !== 1)
      fail(`the service worker did not keep the page: ${JSON.stringify({ ...kept, missing })}`);
    console.log(`service worker: ${kept.names[0]} keeps ${kept.entries.length} files`);
    let raw = 0;
    let packed = 0;
    for (const f of kept.files) {
      const bytes = readFileSync(join(site, f));
      raw += bytes.length;
      packed += f.endsWith('.png') ? bytes.length : gzipSync(bytes, { level: 9 }).length;
    }
    const mb = (n) => `${(n / 1e6).toFixed(2)} MB`;
    console.log(`download: ${mb(raw)}, ${mb(packed)} with gzip (every file the service worker keeps)`);

    // An address that asks for a recording: a corner button saves what the session has recorded.
    {
      const other = await browser.newPage();
      await other.setViewport(phone);
      const save = await downloaded(other, /^asked\.pst$/);
      await other.goto(`${url}?arg=--record&arg=/recording/asked.pst`, { waitUntil: 'load' });
      await waitFor(other, 'the first frame of a recorded session', (s) => s.state === 'running', 120);
      await other.waitForFunction(() => !document.getElementById('save-recording').hidden, { timeout: 10000 });
      await new Promise((ok) => setTimeout(ok, 1000));
      const asked = await save('#save-recording');
      if (!isRecording(asked)) fail(`"Save the recording" gave no recording: ${JSON.stringify(asked?.slice(0, 300))}`);
      await other.screenshot({ path: join(work, 'recording.png') });
      console.log(`recording: --record in the address saves ${asked.match(/\nstep /g).length} frames`);
      await other.close();
    }

    // Offline, and nothing to answer even if the browser asked.
    await new Promise((ok) => server.close(ok));
    server.closeAllConnections();
    server = null;
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: 'load' });
    await waitFor(page, 'the first frame offline', (s) => s.state === 'running', 120);
    await viewGone();
    await page.screenshot({ path: join(work, 'offline.png') });
    console.log('offline: the page started again from the service worker');

    await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    if (await sizeOfCanvas() !== '844x390') fail(`the canvas is ${await sizeOfCanvas()} on a phone turned on its side`);
    await page.screenshot({ path: join(work, 'landscape.png') });
    if (log.some((l) => l.startsWith('page error'))) fail(`the page logged errors:\n${log.join('\n')}`);

    // The browser takes the graphics away (a phone does so to a page in the background): the game
    // stops with the view that offers to start it again.
    await page.evaluate(() => document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context').loseContext());
    await waitFor(page, 'the stopped view after the graphics were lost', (s) => s.state === 'failed', 10);
    const shown = await page.evaluate(() => !document.getElementById('error').hidden && document.getElementById('error-title').textContent);
    if (shown !== 'The farm stopped') fail(`a lost graphics context shows ${JSON.stringify(shown)}, not the stopped view`);
    console.log('lost graphics: "The farm stopped", with a way to start again');
    // The stopped view offers the session's recording as a file, from the page's memory only.
    const saveReport = await downloaded(page, /^pasturine-report-.*\.pst$/);
    if (await page.evaluate(() => document.getElementById('save-report').hidden)) fail('the stopped view offers no report');
    const report = await saveReport('#save-report');
    if (!isRecording(report)) fail(`"Save a report" gave no recording of the session: ${JSON.stringify(report?.slice(0, 300))}`);
    console.log(`report: a recording of ${report.match(/\nstep /g).length} frames`);
    await page.screenshot({ path: join(work, 'stopped.png') });
    console.log(`screenshots: ${work}${keep ? '' : ' (removed with its folder; --keep keeps them)'}`);
    console.log('page: passed');
  } finally {
    for (const b of browsers) await b.close().catch(() => {});
    if (server) {
      server.close();
      server.closeAllConnections();
    }
    if (!keep) rmSync(work, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(`page: FAILED: ${e.message}`);
  process.exit(1);
});
