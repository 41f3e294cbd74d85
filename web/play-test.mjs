// Plays the game in a real browser: serves the browser build's page (build/web/game) on
// 127.0.0.1, opens it in headless Chromium as a phone held upright (390x844, touch), and plays
// scenario scripts through the page's hook into the game's own scenario runner, by touch:
//   1. tests/web/scripts/first_day_in_page.pst: a new game buys the chicken paddock and two
//      chickens by tapping the sign, and plays the first day by touch to its results, taking a
//      picture of the night and one of the day;
//   2. the page is loaded again, and tests/web/scripts/progress_kept.pst finds the progress saved;
//   3. a second tab opens the same farm meanwhile (tests/web/scripts/second_tab.pst): it shows the
//      farm, says that it saves nothing, and the page's storage is the same after it played.
// The same scripts are played by the desktop program (headless, same seed, same touch input) and
// both must end alike: the same purchases, everyone home, the same day.
//
//   node web/play-test.mjs [BUILD_DIR] [--native PROGRAM] [--keep]
//
// BUILD_DIR is the browser build (build/web); PROGRAM the desktop program to compare with
// (build/release/pasturine by default; the comparison is skipped with a note when it is missing).
// The pictures are written as PNG files into the test's temporary folder, which is removed at the
// end unless --keep is given.

import { spawnSync } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { deflateSync } from 'node:zlib';
import { launchChromium, serveFolder } from './lib/chromium.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..');
const args = process.argv.slice(2);
const keep = args.includes('--keep');
const nativeAt = args.indexOf('--native');
const nativeProgram = resolve(nativeAt >= 0 ? args[nativeAt + 1] : join(root, 'build', 'release', 'pasturine'));
const buildDir = resolve(args.find((a, i) => !a.startsWith('--') && args[i - 1] !== '--native') ?? join(root, 'build', 'web'));
const site = join(buildDir, 'game');
const seed = 7;
const scripts = ['first_day_in_page', 'progress_kept'].map((name) => ({
  name,
  text: readFileSync(join(root, 'tests', 'web', 'scripts', `${name}.pst`), 'utf8'),
}));

const secondTab = { name: 'second_tab', text: readFileSync(join(root, 'tests', 'web', 'scripts', 'second_tab.pst'), 'utf8') };

function fail(message) {
  throw new Error(message);
}

// A PNG of RGBA rows from the top (the pictures the page hands over), without a library.
function png(width, height, rgba) {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (buf) => {
    let c = 0xffffffff;
    for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, data) => {
    const out = Buffer.alloc(12 + data.length);
    out.writeUInt32BE(data.length, 0);
    out.write(type, 4, 'latin1');
    data.copy(out, 8);
    out.writeUInt32BE(crc(out.subarray(4, 8 + data.length)), 8 + data.length);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;  // bits per channel
  header[9] = 6;  // RGBA
  const raw = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; y++) Buffer.from(rgba.buffer, rgba.byteOffset + y * width * 4, width * 4).copy(raw, y * (width * 4 + 1) + 1);
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
    chunk('IDAT', deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
}

// What both runs must agree on.
function outcome(snapshot) {
  return {
    state: snapshot.state,
    day: snapshot.day,
    gold: snapshot.gold,
    counts: snapshot.counts,
    inside: Object.fromEntries(Object.entries(snapshot.paddocks ?? {}).map(([k, p]) => [k, p.inside])),
    bought: Object.fromEntries(Object.entries(snapshot.paddocks ?? {}).map(([k, p]) => [k, p.bought])),
  };
}

function playNatively(work) {
  if (!existsSync(nativeProgram)) return null;
  const data = join(work, 'native-data');
  const ends = [];
  for (const s of scripts) {
    // The desktop's headless run takes no pictures: the same script without them.
    const file = join(work, `${s.name}.pst`);
    const dump = join(work, `${s.name}.native.json`);
    writeFileSync(file, `${s.text.split('\n').filter((l) => !l.startsWith('screenshot')).join('\n')}\ndump ${dump}\n`);
    const run = spawnSync(nativeProgram, ['--headless', '--touch', '--seed', String(seed), '--data-dir', data,
      '--script', file], { encoding: 'utf8' });
    if (run.status !== 0) fail(`the desktop program failed ${s.name} (status ${run.status}):\n${run.stderr}`);
    ends.push(outcome(JSON.parse(readFileSync(dump, 'utf8'))));
  }
  return ends;
}

async function main() {
  for (const f of ['index.html', 'pasturine.js', 'pasturine.wasm', 'pasturine.pack'])
    if (!existsSync(join(site, f))) fail(`${join(site, f)} is missing: build it with cmake --build --preset web`);

  const work = mkdtempSync(join(tmpdir(), 'play-page-'));
  cpSync(site, join(work, 'site'), { recursive: true });
  const server = await serveFolder(join(work, 'site'));
  const browser = await launchChromium(join(work, 'profile'));
  const log = [];
  try {
    const page = await browser.newPage();
    page.on('console', (m) => log.push(`${m.type()}: ${m.text()}`));
    page.on('pageerror', (e) => log.push(`page error: ${e.message}`));
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    const url = `${server.url}?arg=--seed&arg=${seed}&arg=--touch`;

    const open = async (tab = page) => {
      await tab.goto(url, { waitUntil: 'load' });
      // The program starts before all of the game has come; a script plays once it has.
      await tab.waitForFunction(() => (window.pasturinePage?.firstFrameAt > 0 && window.pasturineGame &&
        window.pasturinePage.allArrived) || window.pasturinePage?.error,
        { timeout: 120_000, polling: 100 });
      const failed = await tab.evaluate(() => window.pasturinePage.error ?? null);
      if (failed) fail(`the page could not start the game: ${failed}`);
    };
    const play = async (tab, s) => {
      const started = Date.now();
      const result = JSON.parse(await tab.evaluate((text) =>
        window.pasturineGame.ccall('pasturine_play_script', 'string', ['string', 'number'], [text, 1]), s.text));
      console.log(`${s.name}: status ${result.status} after ${result.frames} frames (${((Date.now() - started) / 1000).toFixed(1)} s)`);
      if (result.status !== 0) fail(`${s.name} did not pass in the browser (status ${result.status})` +
        `${result.message ? `: ${result.message}` : ''}\n${log.slice(-30).join('\n')}`);
      return outcome(result.snapshot);
    };

    await open();
    const browserEnds = [await play(page, scripts[0])];
    const pictures = await page.evaluate(() => Object.fromEntries(Object.entries(window.pasturineGame.pictures ?? {})
      .map(([name, p]) => [name, { width: p.width, height: p.height, rgba: Array.from(p.rgba) }])));
    for (const name of ['night', 'day']) {
      const p = pictures[name];
      if (!p) fail(`the script's picture "${name}" did not reach the page`);
      const file = join(work, `${name}.png`);
      writeFileSync(file, png(p.width, p.height, Uint8Array.from(p.rgba)));
      console.log(`picture of the ${name}: ${file} (${p.width}x${p.height})`);
    }

    // A reload starts the program again from the page's storage.
    await open();
    browserEnds.push(await play(page, scripts[1]));

    // A second tab on the same farm while this one is open: it shows the farm and stores nothing.
    const stored = () => page.evaluate(() => JSON.stringify(Object.entries(localStorage).sort()));
    const before = await stored();
    const second = await browser.newPage();
    second.on('console', (m) => log.push(`second tab ${m.type()}: ${m.text()}`));
    await second.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    await open(second);
    await play(second, secondTab);
    if (await stored() !== before) fail('the second tab changed the stored farm');
    console.log('second tab: the farm shown, nothing stored');
    await second.close();

    const nativeEnds = playNatively(work);
    if (!nativeEnds) {
      console.log(`note: ${nativeProgram} is missing, so the desktop's run was not compared`);
    } else {
      for (let i = 0; i < scripts.length; i++) {
        const a = JSON.stringify(browserEnds[i]);
        const b = JSON.stringify(nativeEnds[i]);
        console.log(`${scripts[i].name}: browser ${a}`);
        if (a !== b) fail(`${scripts[i].name} ends otherwise natively: ${b}`);
      }
      console.log('the desktop program ends both scripts alike');
    }
    if (log.some((l) => l.startsWith('page error'))) fail(`the page logged errors:\n${log.join('\n')}`);
    console.log(`temporary folder: ${work}${keep ? '' : ' (removed; --keep keeps it)'}`);
    console.log('play in the page: passed');
  } finally {
    await browser.close();
    server.close();
    if (!keep) rmSync(work, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(`play in the page: FAILED: ${e.message}`);
  process.exit(1);
});
