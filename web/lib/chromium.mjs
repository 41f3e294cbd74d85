// What the browser tests share: a plain static server for a folder on 127.0.0.1, and headless
// Chromium with WebGL2 on its software renderer, launched with a profile inside the test's own
// temporary folder.

import { createServer } from 'node:http';
import { existsSync, readFileSync, statSync } from 'node:fs';
import { extname, join, normalize, sep } from 'node:path';
import puppeteer from 'puppeteer-core';

export const browserPath = process.env.CHROMIUM ?? '/usr/bin/chromium';

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.wasm': 'application/wasm',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
  '.css': 'text/css', '.svg': 'image/svg+xml',
};

/// Serves `site` on a free port of 127.0.0.1; resolves to { url, close }.
export async function serveFolder(site) {
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    const file = normalize(join(site, path === '/' ? 'index.html' : path));
    if (!file.startsWith(site + sep) || !existsSync(file) || !statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' });
    res.end(readFileSync(file));
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

/// Headless Chromium with WebGL2 (SwiftShader), its profile in `profileDir`.
export async function launchChromium(profileDir, extraArgs = []) {
  if (!existsSync(browserPath)) throw new Error(`${browserPath} is missing: scripts/install-deps --web installs Chromium`);
  return puppeteer.launch({
    executablePath: browserPath,
    headless: true,
    userDataDir: profileDir,
    protocolTimeout: 600_000,
    args: ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
      '--no-first-run', '--no-default-browser-check', ...extraArgs],
  });
}
