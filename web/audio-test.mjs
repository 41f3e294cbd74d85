// The browser's sound device in a real browser: loads the audio test page (tests/web/audio_page.cpp,
// built by the web preset) in headless Chromium three times:
//   - as browsers treat a page nobody has touched yet: the sound waits, the game's clock runs on,
//     and a tap starts it; then the outputs are played, placed, muted, stopped and disabled;
//   - with sound allowed from the start (it plays at once);
//   - in a browser without Web Audio (the device is not opened, and says why).
//
//     node web/audio-test.mjs [build/web]
//
// Serves the page from a temporary folder on 127.0.0.1 and runs the browser on a fresh profile in
// another; both are removed at the end. Exits with 1 when a check fails.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium, programSite, serveFolder } from './lib/chromium.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const buildDir = path.resolve(process.argv[2] ?? path.join(here, '..', 'build', 'web'));
const program = 'web_audio_test';

let failures = 0;
function check(name, ok, detail) {
  console.log(`  ${ok ? 'ok  ' : 'FAIL'} ${name}${detail !== undefined ? ` (${detail})` : ''}`);
  if (!ok) failures++;
  return ok;
}
class Abort extends Error {}

const temp = fs.mkdtempSync(path.join(os.tmpdir(), 'pasturine-audio-test-'));
const site = path.join(temp, 'site');
try {
  programSite(buildDir, program, site, 'audio test');
} catch (error) {
  fs.rmSync(temp, { recursive: true, force: true });
  console.error(`audio test: ${error.message}`);
  process.exit(1);
}
const server = await serveFolder(site);
const url = server.url;

// Headless Chromium lets a page's Web Audio play untouched whatever its autoplay policy, so the first
// run stands in for a phone's browser: a new context is held suspended, and `resume` is refused
// unless the page has just been touched (the browser's user activation), as those browsers do.
// The test's own reads and actions go through the DevTools protocol without a user gesture, so
// only the tap can count as one.
const phoneBrowserLock = () => {
  const Real = window.AudioContext;
  window.AudioContext = class extends Real {
    constructor(options) {
      super(options);
      this.locked = true;
      Real.prototype.suspend.call(this);
    }
    get state() { return this.locked ? 'suspended' : super.state; }
    resume() {
      if (this.locked && !navigator.userActivation.isActive)
        return Promise.reject(new DOMException('The page has not been touched', 'NotAllowedError'));
      this.locked = false;
      return super.resume();
    }
  };
  delete window.webkitAudioContext;
};

// One browser per run, each with its own profile and autoplay policy.
async function withPage(name, autoplay, body, beforeLoad) {
  console.log(`audio test: ${name}`);
  const browser = await launchChromium(path.join(temp, `profile-${name.replace(/\W+/g, '-')}`),
    [`--autoplay-policy=${autoplay ? 'no-user-gesture-required' : 'user-gesture-required'}`]);
  const log = [];
  try {
    const page = await browser.newPage();
    page.on('console', (m) => log.push(`${m.type()}: ${m.text()}`));
    page.on('pageerror', (e) => log.push(`page error: ${e.message}`));
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    if (beforeLoad) await beforeLoad(page);
    await page.goto(url, { waitUntil: 'load' });
    await body(page);
    check('the page logged no errors', !log.some((l) => l.startsWith('error') || l.startsWith('page error')),
      log.join(' | ') || undefined);
  } catch (e) {
    if (!(e instanceof Abort)) check(e.message, false);
    if (log.length) console.log(`  page log: ${log.join(' | ')}`);
  } finally {
    await browser.close();
  }
}

// Runs an expression in the page with no user gesture (puppeteer's own evaluate makes one).
const sessions = new WeakMap();
async function run(page, expression) {
  if (!sessions.has(page)) sessions.set(page, await page.createCDPSession());
  const r = await sessions.get(page).send('Runtime.evaluate', { expression, returnByValue: true, userGesture: false });
  if (r.exceptionDetails) throw new Error(`the page threw: ${r.exceptionDetails.exception?.description ?? r.exceptionDetails.text}`);
  return r.result.value;
}
// The page's report and the device's own state in the page, read together.
const state = `({
  page: window.audioPage ?? null,
  audio: window.Module && window.Module.webAudio ? window.Module.webAudio.stats() : null,
})`;
const read = (page) => run(page, state);
async function waitFor(page, what, test, seconds = 10) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const s = await read(page);
    if (s.page && test(s)) return s;
    if (Date.now() > end) {
      check(`${what} within ${seconds} s`, false, JSON.stringify(s));
      throw new Abort();
    }
    await new Promise((ok) => setTimeout(ok, 50));
  }
}
// Does an action of the page's and reads the state in the same task, before any sound can end.
const act = (page, action) => run(page, `(window.Module._audio_page_do(${action}), ${state})`);
const frames = async (page, n) => {
  const { page: p } = await read(page);
  return waitFor(page, `${n} frames`, (s) => s.page.frames >= p.frames + n);
};
const near = (a, b) => Math.abs(a - b) < 1e-5;
const heardAsExpected = (s, name) => {
  const id = s.page.ids[name];
  const got = s.audio.out[id], want = s.page.expected[name];
  return got && near(got.gain, want.gain) && near(got.pan, want.pan);
};
const gains = (s, name) => {
  const got = s.audio.out[s.page.ids[name]];
  return `gain ${got?.gain.toFixed(4)} pan ${got?.pan.toFixed(4)}, loudness ${s.page.expected[name].gain.toFixed(4)} ` +
    `${s.page.expected[name].pan.toFixed(4)}`;
};
const cover = (page, hidden) => run(page, `(() => {
  Object.defineProperty(document, 'hidden', { value: ${hidden}, configurable: true });
  Object.defineProperty(document, 'visibilityState', { value: '${hidden ? 'hidden' : 'visible'}', configurable: true });
  document.dispatchEvent(new Event('visibilitychange'));
})()`);

try {
  await withPage('an untouched page, then a tap', false, async (page) => {
    let s = await waitFor(page, 'the page to run', (x) => x.page.frames >= 5 || x.page.error);
    if (!check('the device opened', !s.page.error && s.audio, s.page.error ?? s.page.describe)) throw new Abort();
    console.log(`  device: ${s.page.describe}`);
    check('the context waits for a touch', s.audio.state === 'suspended' && !s.audio.unlocked, s.audio.state);
    check('nothing has started in the browser', s.audio.sources === 0, `${s.audio.waiting} sound(s) waiting`);
    check('the loop and the bell count as playing while locked', s.page.playing.music && s.page.playing.bell);
    check('one buffer per clip', s.audio.buffers === 3, s.audio.buffers);
    s = await waitFor(page, 'the bell to end while locked', (x) => !x.page.playing.bell);
    check('the game\'s clock ran on: the bell and the chirp are over before the tap',
      s.audio.waiting === 1 && s.audio.state === 'suspended', `${s.audio.waiting} waiting`);
    // Well into the loop's second round (it is a second long) before the tap.
    await new Promise((ok) => setTimeout(ok, 1300));
    s = await read(page);
    check('still locked before the tap', s.audio.state === 'suspended' && s.audio.sources === 0, s.audio.state);

    await page.touchscreen.tap(195, 400);
    s = await waitFor(page, 'the tap to start the sound', (x) => x.audio.state === 'running' && x.audio.unlocked);
    const music = s.audio.out[s.page.ids.music];
    check('the tap started the context', true, s.audio.state);
    // The loop is a second long; it was played more than a second before the tap.
    check('only the loop starts, where it would be by now', s.audio.sources === 1 && music.own?.started &&
      music.own.late > 1 && near(music.own.offset, music.own.late % 1),
      `${music.own?.late?.toFixed(3)} s after it was played, at ${music.own?.offset?.toFixed(3)} s of 1 s`);
    check('nothing waits any more', s.audio.waiting === 0);
    check('the output nodes: a gain and a panner per output that played, and the loop',
      s.audio.nodes === 2 * s.audio.outputs + 1, `${s.audio.nodes} nodes, ${s.audio.outputs} outputs`);
    check('the outputs are heard with their loudness', heardAsExpected(s, 'music') && heardAsExpected(s, 'hen'),
      `music ${gains(s, 'music')}; hen ${gains(s, 'hen')}`);

    s = await act(page, 1);
    check('a clip played on the hen plays', s.page.playing.hen && s.audio.sources === 2);
    s = await waitFor(page, 'the hen\'s clip to end', (x) => !x.page.playing.hen);
    check('its end is seen', s.audio.sources === 1, `${s.audio.sources} source(s)`);

    s = await act(page, 2);
    check('two clips played once overlap the loop', s.audio.sources === 3, `${s.audio.sources} source(s)`);
    check('clips played once are not the output\'s own', !s.page.playing.hen);
    s = await waitFor(page, 'the two clips to end', (x) => x.audio.sources === 1);
    check('they end by themselves', true);

    const before = (await read(page)).audio.out[s.page.ids.hen];
    await act(page, 3);
    s = await frames(page, 2);
    check('a new placement changes the hen\'s gain and pan to its loudness',
      heardAsExpected(s, 'hen') && s.audio.out[s.page.ids.hen].gain !== before.gain, gains(s, 'hen'));
    const callsBefore = s.audio.calls;
    await act(page, 4);
    s = await frames(page, 2);
    check('a new listener changes them again, and the bell\'s', heardAsExpected(s, 'hen') &&
      heardAsExpected(s, 'bell') && heardAsExpected(s, 'music'), `hen ${gains(s, 'hen')}; bell ${gains(s, 'bell')}`);
    check('both outputs\' new gains reach the page in one call', s.audio.calls === callsBefore + 1,
      `${s.audio.calls - callsBefore} call(s)`);

    const calls = s.audio.calls;
    s = await frames(page, 10);
    check('frames with nothing changed call nothing in the page', s.audio.calls === calls,
      `${s.audio.calls - calls} call(s) in 10 frames`);

    await act(page, 5);
    s = await frames(page, 2);
    check('muted: no gain, still playing', s.audio.out[s.page.ids.music].gain === 0 && s.page.playing.music &&
      s.audio.sources === 1);
    await act(page, 6);
    s = await frames(page, 2);
    check('unmuted: its gain again', heardAsExpected(s, 'music'), gains(s, 'music'));

    s = await act(page, 7);
    check('stopped', !s.page.playing.music && s.audio.sources === 0);
    s = await act(page, 8);
    check('a disabled output ignores a play', !s.page.playing.music && s.audio.sources === 0);
    s = await act(page, 9);
    check('enabled again, it plays', s.page.playing.music && s.audio.sources === 1);
    s = await act(page, 10);
    check('disabled, it stops', !s.page.playing.music && s.audio.sources === 0);

    await act(page, 9);
    await cover(page, true);
    s = await waitFor(page, 'the hidden page to suspend the sound', (x) => x.audio.state === 'suspended');
    check('hidden: suspended, the loop still the output\'s own', s.page.playing.music);
    await cover(page, false);
    s = await waitFor(page, 'the page shown to resume the sound', (x) => x.audio.state === 'running');
    check('shown: running again', s.audio.sources === 1);
    s = await act(page, 11);
    console.log(`  device: ${s.page.describe}`);
  }, (page) => page.evaluateOnNewDocument(phoneBrowserLock));

  await withPage('sound allowed from the start', true, async (page) => {
    const s = await waitFor(page, 'the loop to start', (x) => x.audio?.sources >= 1 || x.page.error);
    if (!check('the device opened', !s.page.error, s.page.error)) throw new Abort();
    check('no tap needed', s.audio.state === 'running' && s.audio.unlocked, s.audio.state);
    const music = s.audio.out[s.page.ids.music];
    check('the loop starts from its beginning (or nearly)', music.own?.started && music.own.offset < 0.5,
      `offset ${music.own?.offset?.toFixed(3)} s`);
  });

  await withPage('a browser without Web Audio', true, async (page) => {
    const s = await waitFor(page, 'the page to run', (x) => x.page.frames >= 1);
    check('the device is not opened, and says why', /no Web Audio/.test(s.page.error ?? '') && !s.audio, s.page.error);
  }, (page) => page.evaluateOnNewDocument(() => {
    delete window.AudioContext;
    delete window.webkitAudioContext;
  }));
} finally {
  server.close();
  fs.rmSync(temp, { recursive: true, force: true });
}
if (failures) {
  console.error(`audio test: FAILED (${failures} check(s))`);
  process.exit(1);
}
console.log('audio test: passed');
