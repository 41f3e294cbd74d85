// The saved progress in a real browser: loads the storage test page (tests/web/storage_page.cpp,
// built by the web preset) in headless Chromium, checks what its first load wrote, reloads the page
// and checks that the values and the board file are still there.
//
//     node web/storage-test.mjs [build/web]
//
// Serves the page from a temporary folder on 127.0.0.1 and runs the browser on a fresh profile in
// another; both are removed at the end. Exits with 1 when a check fails.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const buildDir = path.resolve(process.argv[2] ?? path.join(here, '..', 'build', 'web'));
const browserPath = process.env.CHROMIUM ?? '/usr/bin/chromium';
const program = 'web_storage_test';

function fail(message) {
  console.error(`storage test: ${message}`);
  process.exitCode = 1;
}

for (const ext of ['.js', '.wasm']) {
  if (!fs.existsSync(path.join(buildDir, program + ext))) {
    console.error(`storage test: ${path.join(buildDir, program + ext)} is missing; build it with ` +
                  '`cmake --preset web && cmake --build --preset web`');
    process.exit(1);
  }
}

const temp = fs.mkdtempSync(path.join(os.tmpdir(), 'pasturine-storage-test-'));
const site = path.join(temp, 'site');
const profile = path.join(temp, 'profile');
fs.mkdirSync(site);
fs.mkdirSync(profile);
for (const ext of ['.js', '.wasm'])
  fs.copyFileSync(path.join(buildDir, program + ext), path.join(site, program + ext));
fs.writeFileSync(path.join(site, 'index.html'),
  '<!doctype html><html><head><meta charset="utf-8"><link rel="icon" href="data:,">' +
  `<title>storage test</title></head><body><script src="${program}.js"></script></body></html>\n`);

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const server = http.createServer((request, response) => {
  const name = new URL(request.url, 'http://127.0.0.1').pathname.replace(/^\/+/, '') || 'index.html';
  const file = path.join(site, path.basename(name));
  if (!fs.existsSync(file)) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream',
                            'Cache-Control': 'no-store' });
  fs.createReadStream(file).pipe(response);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const url = `http://127.0.0.1:${server.address().port}/`;

let browser;
try {
  browser = await puppeteer.launch({
    executablePath: browserPath,
    headless: true,  // passes --headless=new
    userDataDir: profile,
    args: ['--no-sandbox'],
  });
  const page = await browser.newPage();
  page.on('console', (message) => console.log(`  page: ${message.text()}`));
  page.on('pageerror', (error) => fail(`the page threw: ${error.message}`));

  const visit = async (expectedPhase, load) => {
    await load();
    await page.waitForFunction(() => window.storageTestResult !== undefined, { timeout: 30000 });
    const result = await page.evaluate(() => window.storageTestResult);
    console.log(`storage test: ${expectedPhase} load`);
    for (const check of result.checks)
      console.log(`  ${check.ok ? 'ok  ' : 'FAIL'} ${check.name}${check.detail ? ` (${check.detail})` : ''}`);
    if (result.phase !== expectedPhase)
      fail(`expected the ${expectedPhase} load, the page ran its ${result.phase} load`);
    if (!result.ok) fail(`a check of the ${expectedPhase} load failed`);
  };
  await visit('first', () => page.goto(url, { waitUntil: 'load' }));
  await visit('reload', () => page.reload({ waitUntil: 'load' }));
} catch (error) {
  fail(error.message);
} finally {
  if (browser) await browser.close();
  server.close();
  fs.rmSync(temp, { recursive: true, force: true });
}
if (!process.exitCode) console.log('storage test: passed');
