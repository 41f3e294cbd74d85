// Checks the browser build's window and renderer in a real browser: serves the render page
// (build/web/render_page, made by `cmake --build --preset web`) from a temporary copy on
// 127.0.0.1, opens it in headless Chromium as a phone held upright (390x844, touch), waits for
// frames, saves a screenshot, taps the canvas and checks that the page saw the touch.
//
//   node web/test-render-page.mjs [BUILD_DIR] [--keep]
//
// Prints what the page reported and where the screenshot is; exits non-zero on any failure.
// The temporary folder is removed at the end unless --keep is given (the screenshot is in it).

import { cpSync, mkdtempSync, rmSync, writeFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { browserPath, launchChromium, serveFolder } from './lib/chromium.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const keep = args.includes('--keep');
const buildDir = resolve(args.find((a) => !a.startsWith('--')) ?? join(here, '..', 'build', 'web'));
const pageDir = join(buildDir, 'render_page');

function fail(message) {
  throw new Error(message);
}

async function main() {
  for (const f of ['index.html', 'render_page.js', 'render_page.wasm'])
    if (!existsSync(join(pageDir, f))) fail(`${join(pageDir, f)} is missing: build it with cmake --build --preset web`);
  if (!existsSync(browserPath)) fail(`${browserPath} is missing: scripts/install-deps --web installs Chromium`);

  const work = mkdtempSync(join(tmpdir(), 'render-page-'));
  const site = join(work, 'site');
  cpSync(pageDir, site, { recursive: true });

  const server = await serveFolder(site);
  const url = server.url;
  const browser = await launchChromium(join(work, 'profile'));
  try {
    const page = await browser.newPage();
    const log = [];
    page.on('console', (m) => log.push(`${m.type()}: ${m.text()}`));
    page.on('pageerror', (e) => log.push(`page error: ${e.message}`));
    page.on('requestfailed', (r) => log.push(`error: ${r.url()} failed`));
    page.on('response', (r) => { if (r.status() >= 400) log.push(`error: ${r.url()} answered ${r.status()}`); });
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    await page.goto(url, { waitUntil: 'load' });

    const state = () => page.evaluate(() => window.renderPage ?? null);
    const waitFor = async (what, test, seconds) => {
      const end = Date.now() + seconds * 1000;
      for (;;) {
        const s = await state();
        if (s?.error) fail(`the page reports: ${s.error}`);
        if (s && test(s)) return s;
        if (Date.now() > end) fail(`${what} did not happen within ${seconds} s; the page reported ${JSON.stringify(s)}`);
        await new Promise((ok) => setTimeout(ok, 100));
      }
    };

    const first = await waitFor('ten frames', (s) => s.frames >= 10, 30);
    console.log(`renderer: ${first.renderer}`);
    console.log(`drawing buffer: ${first.width}x${first.height} (viewport 390x844 at pixel ratio 2)`);
    if (first.width !== 780 || first.height !== 1688) fail('the drawing buffer does not follow the canvas at the pixel ratio');
    if (first.meshDraws !== 2 || first.drawCalls < 3) fail(`the frame drew too little: ${JSON.stringify(first)}`);

    // The picture the page shows, read back as pixels by the page itself (no PNG decoder here).
    const shot = async () => {
      const png = await page.screenshot();
      const colour = await page.evaluate(async (data) => {
        const img = new Image();
        img.src = `data:image/png;base64,${data}`;
        await img.decode();
        const c = document.createElement('canvas');
        c.width = img.width;
        c.height = img.height;
        const g = c.getContext('2d', { willReadFrequently: true });
        g.drawImage(img, 0, 0);
        const at = (x, y) => Array.from(g.getImageData(Math.floor(x * img.width), Math.floor(y * img.height), 1, 1).data);
        return { bar: at(0.5, 0.02), box: at(0.5, 0.5) };
      }, Buffer.from(png).toString('base64'));
      return { png, colour };
    };
    const reddish = ([r, g, b]) => r > 150 && g < 120 && b < 120;
    const bluish = ([r, g, b]) => b > 150 && r < 120;

    const screenshot = join(work, 'render-page.png');
    // The bar turns blue with the first touch: take the picture before it.
    const beforeShot = await shot();
    writeFileSync(screenshot, beforeShot.png);
    console.log(`before the tap: top bar rgba(${beforeShot.colour.bar.join(', ')}), ` +
      `middle rgba(${beforeShot.colour.box.join(', ')})`);
    if (!reddish(beforeShot.colour.bar)) fail('the interface bar is not drawn in red');

    const before = await state();
    await page.touchscreen.tap(195, 600);
    const after = await waitFor('a touch', (s) => s.touchDown > before.touchDown && s.touchUp > before.touchUp, 10);
    console.log(`after the tap: ${after.touchDown} touch down, ${after.touchUp} touch up, finger ${after.lastFinger}, ` +
      `at ${after.lastTouchX},${after.lastTouchY} px; mouse events ${after.mouseDown + after.mouseUp}`);
    // The tap was at CSS (195, 600) from the top: (390, 1688 - 1200) in the game's pixels.
    if (Math.abs(after.lastTouchX - 390) > 2 || Math.abs(after.lastTouchY - 488) > 2)
      fail('the touch is not where the tap was');
    if (after.mouseDown !== 0 || after.mouseUp !== 0) fail('the tap also came through as mouse presses');
    await waitFor('a frame after the tap', (s) => s.frames >= after.frames + 2, 10);
    const afterShot = await shot();
    writeFileSync(join(work, 'render-page-touched.png'), afterShot.png);
    console.log(`after the tap: top bar rgba(${afterShot.colour.bar.join(', ')})`);
    if (!bluish(afterShot.colour.bar)) fail('the frames after the tap do not show it');

    await page.keyboard.press('Escape');
    await waitFor('Esc', (s) => s.escape >= 1, 10);
    await page.mouse.click(100, 100, { button: 'right' });
    await page.mouse.wheel({ deltaY: -100 });
    const pointed = await waitFor('a mouse press and a wheel notch', (s) => s.mouseUp >= 1 && s.scroll >= 1, 10);
    console.log(`mouse: ${pointed.mouseDown} down, ${pointed.mouseUp} up, button ${pointed.lastButton}, ` +
      `wheel ${pointed.scroll} event(s), last ${pointed.lastScroll / 100} step(s)`);
    // A wheel turned away from the player (negative deltaY) scrolls positive; how many pixels a
    // notch is varies with the browser and the pixel ratio.
    if (pointed.lastButton !== 1 || !(pointed.lastScroll > 0)) fail('the mouse button or the wheel came through wrong');

    // The page sent to the background and back (as a phone's app switcher does).
    const cover = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { value: h, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await cover(true);
    await cover(false);
    const shownAgain = await waitFor('the page hidden and shown', (s) => s.hidden >= 1 && s.shown >= 1, 10);
    console.log(`page hidden ${shownAgain.hidden}, shown ${shownAgain.shown}`);
    await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    const turned = await waitFor('a resize', (s) => s.width === 1688 && s.height === 780, 10);
    console.log(`turned to landscape: ${turned.width}x${turned.height}, ${turned.resize} resize event(s), ` +
      `${turned.frames} frames in all`);
    if (turned.resize < 1) fail('the page was turned without a resize event');
    // The browser reports a GL call that fails as a console warning naming WebGL or the GL error.
    if (log.some((l) => l.startsWith('error') || l.startsWith('page error') || /^warn.*(WebGL|GL_INVALID|GL ERROR)/.test(l)))
      fail(`the page logged errors:\n${log.join('\n')}`);
    console.log(`page log:\n  ${log.join('\n  ')}`);
    console.log(`screenshot: ${screenshot}${keep ? '' : ' (removed with its folder; --keep keeps it)'}`);
    console.log('render page: passed');
  } finally {
    await browser.close();
    server.close();
    if (!keep) rmSync(work, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(`render page: FAILED: ${e.message}`);
  process.exit(1);
});
