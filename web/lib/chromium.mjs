// What the browser tests share: a plain static server for a folder on 127.0.0.1, and headless
// Chromium with WebGL2 on its software renderer, launched with a profile inside the test's own
// temporary folder.

import { createServer } from 'node:http';
import { copyFileSync, existsSync, mkdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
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
    // Never kept by the browser's cache: a test sees the files as they are.
    res.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream', 'Cache-Control': 'no-store' });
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

/// A test page for one of the build's test programs: copies `program`.js and .wasm from `buildDir`
/// into a new folder `site` and writes an index.html that runs it. Fails with the command to build
/// it when the program is missing.
export function programSite(buildDir, program, site, title) {
  for (const ext of ['.js', '.wasm'])
    if (!existsSync(join(buildDir, program + ext)))
      throw new Error(`${join(buildDir, program + ext)} is missing; build it with ` +
        '`cmake --preset web && cmake --build --preset web`');
  mkdirSync(site, { recursive: true });
  for (const ext of ['.js', '.wasm']) copyFileSync(join(buildDir, program + ext), join(site, program + ext));
  writeFileSync(join(site, 'index.html'),
    '<!doctype html><html><head><meta charset="utf-8"><link rel="icon" href="data:,">' +
    '<meta name="viewport" content="width=device-width, initial-scale=1">' +
    `<title>${title}</title><style>html,body{margin:0;height:100%}</style></head>` +
    `<body><script src="${program}.js"></script></body></html>\n`);
}
