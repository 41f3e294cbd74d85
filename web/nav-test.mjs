// The browser build's navigation: runs the engine's navigation tests (tests/platform/nav_*_test.cpp
// and tests/web/nav_pack_test.cpp, built by the web preset as nav_tests/nav_web_tests.js) under
// Node against the browser's NavWorld, which drives Recast/Detour compiled to WebAssembly; then
// opens the page of tests/web/nav_page.cpp in headless Chromium, where the navigation module loads
// as it does beside the game's page, and checks what it reports.
//
//     node web/nav-test.mjs [build/web] [--native build/release] [--without-farm]
//
// The farm's tests compare with the desktop build: its tools/nav_answers reads the farm's mesh
// from the desktop build's asset pack (build/release/assets/pasturine.pack) and writes what the
// desktop answers into a temporary folder, which is removed at the end. --without-farm runs the
// rest alone (those tests are then skipped). Exits with the tests' status.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import http from 'node:http';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
let buildDir = path.join(here, '..', 'build', 'web');
let nativeDir = path.join(here, '..', 'build', 'release');
let withFarm = true;
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--native') nativeDir = args[++i];
  else if (args[i] === '--without-farm') withFarm = false;
  else buildDir = args[i];
}
buildDir = path.resolve(buildDir);
nativeDir = path.resolve(nativeDir);

function stop(message) {
  console.error(`navigation test: ${message}`);
  process.exit(1);
}

const program = path.join(buildDir, 'nav_tests', 'nav_web_tests.js');
const pageDir = path.join(buildDir, 'nav_page');
for (const file of [program, path.join(buildDir, 'nav_tests', 'recast-navigation.wasm.wasm'),
                    path.join(pageDir, 'nav_page.js'), path.join(pageDir, 'recast-navigation.wasm.js')])
  if (!fs.existsSync(file))
    stop(`${file} is missing; build it with \`cmake --preset web && cmake --build --preset web\``);

const tool = path.join(nativeDir, 'tools', 'nav_answers');
const pack = path.join(nativeDir, 'assets', 'pasturine.pack');
if (withFarm)
  for (const file of [tool, pack])
    if (!fs.existsSync(file))
      stop(`${file} is missing; build the desktop build first (\`cmake --preset release && ` +
           'cmake --build --preset release`), or pass --without-farm');

/// Serves the page's folder on 127.0.0.1 and opens it in Chromium; whether every check passed.
async function inTheBrowser(profile) {
  const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm' };
  const files = { 'index.html': '<!doctype html><html><head><meta charset="utf-8"><link rel="icon" href="data:,">' +
    '<title>navigation test</title></head><body><script src="nav_page.js"></script></body></html>\n' };
  const server = http.createServer((request, response) => {
    const name = path.basename(new URL(request.url, 'http://127.0.0.1').pathname) || 'index.html';
    const file = path.join(pageDir, name);
    if (!(name in files) && !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(name)] ?? 'application/octet-stream',
                              'Cache-Control': 'no-store' });
    if (name in files) response.end(files[name]);
    else fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  let browser, ok = false;
  try {
    browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium', headless: true,
                                       userDataDir: profile, args: ['--no-sandbox'] });
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    page.on('console', (message) => console.log(`  page: ${message.text()}`));
    await page.goto(`http://127.0.0.1:${server.address().port}/`, { waitUntil: 'load' });
    await page.waitForFunction(() => window.navPage !== undefined, { timeout: 30000 });
    const result = await page.evaluate(() => window.navPage);
    console.log('navigation test: in Chromium');
    for (const check of result.checks)
      console.log(`  ${check.ok ? 'ok  ' : 'FAIL'} ${check.name}${check.detail ? ` (${check.detail})` : ''}`);
    for (const error of errors) console.error(`  the page threw: ${error}`);
    ok = result.ok && errors.length === 0;
  } catch (error) {
    console.error(`navigation test: the page failed: ${error.message}`);
  } finally {
    if (browser) await browser.close();
    server.close();
  }
  return ok;
}

const temp = fs.mkdtempSync(path.join(os.tmpdir(), 'pasturine-nav-test-'));
let status = 1;
try {
  const testArgs = ['--no-experimental-fetch', program];
  let ready = true;
  if (withFarm) {
    const answers = path.join(temp, 'answers.txt');
    const made = spawnSync(tool, [pack, answers], { stdio: 'inherit' });
    if (made.status !== 0) {
      console.error('navigation test: the desktop build could not write its answers');
      ready = false;
    }
    testArgs.push(`--answers=${answers}`);
  }
  if (ready) status = spawnSync(process.execPath, testArgs, { stdio: 'inherit', cwd: temp }).status ?? 1;
  if (!(await inTheBrowser(path.join(temp, 'profile')))) status = 1;
} finally {
  fs.rmSync(temp, { recursive: true, force: true });
}
console.log(status === 0 ? 'navigation test: passed' : 'navigation test: FAILED');
process.exit(status);
