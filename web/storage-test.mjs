// The saved progress in a real browser: loads the storage test page (tests/web/storage_page.cpp,
// built by the web preset) in headless Chromium, checks what its first load wrote, reloads the page
// and checks that the values and the board file are still there.
//
//     node web/storage-test.mjs [build/web]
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
const program = 'web_storage_test';

function fail(message) {
  console.error(`storage test: ${message}`);
  process.exitCode = 1;
}

const temp = fs.mkdtempSync(path.join(os.tmpdir(), 'pasturine-storage-test-'));
const site = path.join(temp, 'site');
const profile = path.join(temp, 'profile');
try {
  programSite(buildDir, program, site, 'storage test');
} catch (error) {
  fs.rmSync(temp, { recursive: true, force: true });
  console.error(`storage test: ${error.message}`);
  process.exit(1);
}
const server = await serveFolder(site);
const url = server.url;

let browser;
try {
  browser = await launchChromium(profile);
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
