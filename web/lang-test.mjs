// The game in the browser follows the phone: served from the browser build's page (build/web/game)
// on 127.0.0.1 and opened in headless Chromium as a phone held upright, it
// * speaks the first of navigator.languages that it is written in (German for de-AT, then
//   Russian for a page whose list starts with ru-RU), and English for one it is not written in;
// * vibrates through navigator.vibrate on a purchase, with the purchase's own pattern, and does
//   nothing, failing nothing, in a browser that has no vibration;
// * moves less when the phone asks for reduced motion (prefers-reduced-motion: reduce) and the
//   player has chosen nothing, and moves fully when the phone does not ask;
// * shows the page's own loading and error views in that language too (German, Russian), and in
//   English, word for word, for a language the game is not written in.
//
//   node web/lang-test.mjs [BUILD_DIR] [--keep]
//
// Exits non-zero on any failure.

import { cpSync, existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium, serveFolder } from './lib/chromium.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const keep = args.includes('--keep');
const buildDir = resolve(args.find((a) => !a.startsWith('--')) ?? join(here, '..', 'build', 'web'));
const site = join(buildDir, 'game');
// The pattern the game buzzes for a purchase (ui/haptics.h).
const kPurchase = [25, 40, 25];
// A new game's first purchase: the chicken paddock, from its sign.
const kBuy = 'wait 3.5\npress StartGameOK\ntap-object ChickenBuyPaddockTap\nwait 0.5\n';

function fail(message) {
  throw new Error(message);
}

/// A phone whose browser prefers `languages` and, when `vibrates`, records every vibration; its
/// `motion`, when given, is what it answers to prefers-reduced-motion.
async function phone(browser, url, languages, vibrates, motion) {
  const page = await browser.newPage();
  const log = [];
  page.on('console', (m) => log.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => log.push(`page error: ${e.message}`));
  await page.evaluateOnNewDocument((langs, buzz) => {
    Object.defineProperty(navigator, 'languages', { get: () => langs });
    Object.defineProperty(navigator, 'language', { get: () => langs[0] });
    window.felt = [];
    if (buzz) navigator.vibrate = (pattern) => { window.felt.push(Array.from(pattern)); return true; };
    else delete Navigator.prototype.vibrate;
  }, languages, vibrates);
  if (motion) await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: motion }]);
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  await page.goto(`${url}?arg=--seed&arg=7&arg=--touch`, { waitUntil: 'load' });
  // The program starts before all of the game has come; a script plays once it has.
  await page.waitForFunction(() => (window.pasturinePage?.firstFrameAt > 0 && window.pasturineGame &&
    window.pasturinePage.allArrived) || window.pasturinePage?.error,
    { timeout: 120_000, polling: 100 });
  const failed = await page.evaluate(() => window.pasturinePage.error ?? null);
  if (failed) fail(`the page could not start the game: ${failed}`);
  const play = async (script) => {
    const result = JSON.parse(await page.evaluate((text) =>
      window.pasturineGame.ccall('pasturine_play_script', 'string', ['string', 'number'], [text, 1]), script));
    if (result.status !== 0) fail(`the script did not pass (status ${result.status}): ${result.message ?? ''}\n${log.slice(-20).join('\n')}`);
    return result.snapshot;
  };
  return { page, play };
}

/// A phone whose browser prefers `languages` and has no WebGL2: the page shows its notice.
async function pageWithoutWebGL2(browser, url, languages) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument((langs) => {
    Object.defineProperty(navigator, 'languages', { get: () => langs });
    Object.defineProperty(navigator, 'language', { get: () => langs[0] });
    const real = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : real.call(this, kind, ...rest);
    };
  }, languages);
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.pasturinePage?.state === 'failed', { timeout: 30_000, polling: 100 });
  return page;
}

async function main() {
  for (const f of ['index.html', 'pasturine.js', 'pasturine.wasm', 'pasturine.pack'])
    if (!existsSync(join(site, f))) fail(`${join(site, f)} is missing: build it with cmake --build --preset web`);
  const work = mkdtempSync(join(tmpdir(), 'lang-page-'));
  cpSync(site, join(work, 'site'), { recursive: true });
  const server = await serveFolder(join(work, 'site'));
  const browser = await launchChromium(join(work, 'profile'));
  try {
    // Each phone opens its own origin's storage afresh: a new browser context apiece.
    const context = async () => (await browser.createBrowserContext?.()) ?? (await browser.createIncognitoBrowserContext());
    const cases = [
      { languages: ['de-AT', 'en-US'], expect: 'de' },
      { languages: ['ru-RU', 'de'], expect: 'ru' },
      { languages: ['ja-JP'], expect: 'en' },
    ];
    for (const c of cases) {
      const ctx = await context();
      const { play } = await phone(ctx, server.url, c.languages, true);
      const snap = await play('wait 0.5\n');
      if (snap.language !== c.expect) fail(`navigator.languages ${c.languages} made the game speak ${snap.language}, not ${c.expect}`);
      console.log(`${c.languages.join(',')}: the game speaks ${snap.language}`);
      await ctx.close();
    }

    for (const motion of ['reduce', 'no-preference']) {
      const ctx = await context();
      const { play } = await phone(ctx, server.url, ['en-US'], true, motion);
      const snap = await play('wait 0.5\n');
      if (snap.reduced_motion !== (motion === 'reduce'))
        fail(`prefers-reduced-motion: ${motion} made the game's reduced motion ${snap.reduced_motion}`);
      console.log(`prefers-reduced-motion: ${motion}: reduced motion is ${snap.reduced_motion ? 'on' : 'off'}`);
      await ctx.close();
    }

    const ctx = await context();
    const buzzing = await phone(ctx, server.url, ['en-US'], true);
    const bought = await buzzing.play(kBuy);
    if (!bought.paddocks?.Chicken?.bought) fail('the chicken paddock was not bought');
    const felt = await buzzing.page.evaluate(() => window.felt);
    if (!felt.some((p) => JSON.stringify(p) === JSON.stringify(kPurchase)))
      fail(`a purchase did not vibrate ${JSON.stringify(kPurchase)}: felt ${JSON.stringify(felt)}`);
    console.log(`a purchase vibrated ${JSON.stringify(kPurchase)}`);
    await ctx.close();

    const still = await context();
    const quiet = await phone(still, server.url, ['en-US'], false);
    const quietBought = await quiet.play(kBuy);
    if (!quietBought.paddocks?.Chicken?.bought) fail('without vibration the purchase did not go through');
    console.log('without vibration the purchase went through, and nothing vibrated');
    await still.close();

    // The page's own views speak the phone's language too: a browser without WebGL2 gets the
    // page's notice at once, before anything is downloaded, with every word of the error view.
    const views = [
      { languages: ['de-CH', 'en'], lang: 'de', title: 'Dieser Browser kann den Hof nicht zeichnen', retry: 'Noch einmal' },
      { languages: ['ru-RU'], lang: 'ru', title: 'Этот браузер не может нарисовать ферму', retry: 'Ещё раз' },
      { languages: ['ja-JP'], lang: 'en', title: "This browser can't draw the farm", retry: 'Try again' },
    ];
    const english = { status: 'Loading the farm...', report: 'Save a report', recording: 'Save the recording' };
    for (const v of views) {
      const seen = await context();
      const page = await pageWithoutWebGL2(seen, server.url, v.languages);
      const words = await page.evaluate(() => ({
        lang: document.documentElement.lang,
        title: document.getElementById('error-title').textContent,
        text: document.getElementById('error-text').textContent,
        retry: document.getElementById('retry').textContent,
        status: document.getElementById('status').textContent,
        report: document.getElementById('save-report').textContent,
        recording: document.getElementById('save-recording').textContent,
      }));
      if (words.lang !== v.lang) fail(`navigator.languages ${v.languages} made the page speak ${words.lang}, not ${v.lang}`);
      if (words.title !== v.title) fail(`the ${v.lang} page's notice reads "${words.title}", not "${v.title}"`);
      if (words.retry !== v.retry) fail(`the ${v.lang} page's button reads "${words.retry}", not "${v.retry}"`);
      if (!words.text || words.text.includes('undefined')) fail(`the ${v.lang} page's notice has no text: "${words.text}"`);
      for (const [what, en] of Object.entries(english)) {
        const shown = words[what];
        if (v.lang === 'en' ? shown !== en : shown === en || !shown.trim())
          fail(`the ${v.lang} page's ${what} reads "${shown}"`);
      }
      console.log(`${v.languages.join(',')}: the page's notice reads "${words.title}"`);
      await seen.close();
    }
  } finally {
    await browser.close();
    server.close();
    server.closeAllConnections?.();
    if (!keep) rmSync(work, { recursive: true, force: true });
  }
}

main().then(() => console.log('languages, motion and vibration: passed'), (e) => {
  console.error(`languages, motion and vibration: FAILED: ${e.message}`);
  process.exit(1);
});
