// Serves the browser build's page (build/web/game) over HTTP, for a browser on this machine or a
// phone on the same network:
//
//   node web/serve.mjs [FOLDER] [--port N] [--host ADDR]
//
// FOLDER defaults to build/web/game, the port to 8080 and the address to 127.0.0.1 (this machine
// only; 0.0.0.0 listens on every network). Files go out with their proper types, compressed
// (brotli or gzip) when the browser takes it; nothing outside FOLDER is ever served. A file's
// brotli form made by the build (FILE.br, web/precompress.mjs) is sent in place of one made here
// once it is checked to unpack to the file as it is. Every answer
// asks the browser to check back before it uses its copy (the files keep their names from build to
// build, and a page of one build with a program of another would not start); unchanged files are
// answered with "not modified".
//
// scripts/serve-web runs it; web/page-test.mjs imports `startServer`.

import { createServer } from 'node:http';
import { createReadStream, promises as fs, realpathSync, statSync } from 'node:fs';
import { networkInterfaces } from 'node:os';
import { dirname, extname, join, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { brotliCompress, brotliDecompress, constants as zlib, gzip } from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.txt': 'text/plain; charset=utf-8',
  '.pack': 'application/octet-stream',
};
// PNG files are compressed already.
const compressible = new Set(['.html', '.js', '.mjs', '.wasm', '.webmanifest', '.json', '.css', '.svg', '.txt', '.pack']);

const brotli = promisify(brotliCompress);
const unbrotli = promisify(brotliDecompress);
const gzipped = promisify(gzip);

/// The file under `root` (a real path) that a request's path names, or an HTTP status that
/// refuses it: 400 for a path that is not one, 403 for one that leaves the folder.
export function fileForPath(root, rawPath) {
  if (!rawPath.startsWith('/')) return 400;
  let path;
  try {
    path = decodeURIComponent(rawPath);
  } catch {
    return 400;
  }
  // No parent steps in any form (encoded or not, with either slash), and no NUL bytes.
  if (path.includes('\0')) return 400;
  const steps = path.split(/[/\\]/);
  if (steps.some((step) => step === '..' || step === '.')) return 403;
  let name = path.slice(1);
  if (name === '' || name.endsWith('/')) name += 'index.html';
  const file = resolve(root, name);
  if (file !== root && !file.startsWith(root + sep)) return 403;
  return file;
}

// The compressed forms of the files, made once per version of a file.
const compressed = new Map();

/// The build's brotli form of `file` (FILE.br beside it) when it unpacks to `raw`, else null.
async function madeByTheBuild(file, raw) {
  try {
    const packed = await fs.readFile(`${file}.br`);
    return (await unbrotli(packed)).equals(raw) ? packed : null;
  } catch {
    return null;
  }
}

async function compressedBody(file, stat, encoding) {
  const key = `${file}\n${encoding}`;
  const known = compressed.get(key);
  if (known && known.mtimeMs === stat.mtimeMs && known.size === stat.size) return known.body;
  const raw = await fs.readFile(file);
  const body = encoding === 'br'
    ? await madeByTheBuild(file, raw) ??
      await brotli(raw, { params: { [zlib.BROTLI_PARAM_QUALITY]: 9, [zlib.BROTLI_PARAM_SIZE_HINT]: raw.length } })
    : await gzipped(raw, { level: 9 });
  compressed.set(key, { mtimeMs: stat.mtimeMs, size: stat.size, body });
  return body;
}

function chooseEncoding(accept) {
  const offered = new Map();
  for (const part of (accept ?? '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    offered.set(name, q ? Number(q.slice(2)) : 1);
  }
  if (offered.get('br') > 0) return 'br';
  if (offered.get('gzip') > 0) return 'gzip';
  return null;
}

async function answer(root, request, response) {
  const send = (code, text) => {
    response.writeHead(code, { 'Content-Type': 'text/plain; charset=utf-8', 'Cache-Control': 'no-store' });
    response.end(request.method === 'HEAD' ? undefined : `${text}\n`);
  };
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.setHeader('Allow', 'GET, HEAD');
    return send(405, 'only GET and HEAD');
  }
  const rawPath = (request.url ?? '').split(/[?#]/)[0];
  const file = fileForPath(root, rawPath);
  if (typeof file === 'number') return send(file, file === 403 ? 'outside the served folder' : 'not a path');

  let stat;
  try {
    // A link inside the folder must not lead out of it either.
    const real = await fs.realpath(file);
    if (!real.startsWith(root + sep)) return send(403, 'outside the served folder');
    stat = await fs.stat(real);
  } catch {
    return send(404, 'not found');
  }
  if (!stat.isFile()) return send(404, 'not found');

  const ext = extname(file).toLowerCase();
  const encoding = compressible.has(ext) && stat.size > 512 ? chooseEncoding(request.headers['accept-encoding']) : null;
  const tag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}${encoding ? `-${encoding}` : ''}"`;
  const headers = {
    'Content-Type': types[ext] ?? 'application/octet-stream',
    'Cache-Control': 'no-cache',
    'ETag': tag,
    'Vary': 'Accept-Encoding',
    'X-Content-Type-Options': 'nosniff',
  };
  if (request.headers['if-none-match'] === tag) {
    response.writeHead(304, headers);
    return response.end();
  }
  if (encoding) {
    const body = await compressedBody(file, stat, encoding);
    response.writeHead(200, { ...headers, 'Content-Encoding': encoding, 'Content-Length': body.length });
    return response.end(request.method === 'HEAD' ? undefined : body);
  }
  response.writeHead(200, { ...headers, 'Content-Length': stat.size });
  if (request.method === 'HEAD') return response.end();
  createReadStream(file).on('error', () => response.destroy()).pipe(response);
}

/// Serves `folder` on `host`:`port` (0 picks a free port). Resolves to the listening server.
export function startServer(folder, { host = '127.0.0.1', port = 8080, log = null } = {}) {
  const root = realpathSync(folder);
  const server = createServer((request, response) => {
    answer(root, request, response)
      .then(() => log?.(`${request.method} ${request.url} ${response.statusCode}`))
      .catch((error) => {
        log?.(`${request.method} ${request.url} failed: ${error.message}`);
        if (!response.headersSent) response.writeHead(500).end();
        else response.destroy();
      });
  });
  return new Promise((ok, bad) => {
    server.once('error', bad);
    server.listen(port, host, () => {
      server.off('error', bad);
      ok(server);
    });
  });
}

function usage(message) {
  if (message) console.error(`serve-web: ${message}`);
  console.error('usage: scripts/serve-web [FOLDER] [--port N] [--host ADDR]\n' +
    '  FOLDER       the built page (default build/web/game)\n' +
    '  --port N     the port to listen on (default 8080)\n' +
    '  --host ADDR  the address to listen on (default 127.0.0.1; 0.0.0.0 for a phone on the same network)');
  process.exit(message ? 2 : 0);
}

async function main() {
  const here = dirname(fileURLToPath(import.meta.url));
  let folder = join(here, '..', 'build', 'web', 'game');
  let host = '127.0.0.1';
  let port = 8080;
  const args = process.argv.slice(2);
  for (let i = 0; i < args.length; ++i) {
    const arg = args[i];
    const value = () => {
      if (i + 1 >= args.length) usage(`${arg} needs a value`);
      return args[++i];
    };
    if (arg === '--help' || arg === '-h') usage();
    else if (arg === '--port') {
      const text = value();
      port = Number(text);
      if (!/^\d+$/.test(text) || port > 65535) usage(`--port takes a number from 0 to 65535, not '${text}'`);
    } else if (arg === '--host') host = value();
    else if (arg.startsWith('-')) usage(`unknown option '${arg}'`);
    else folder = resolve(arg);
  }
  let index;
  try {
    index = statSync(join(folder, 'index.html'));
  } catch {
    index = null;
  }
  if (!index?.isFile()) {
    console.error(`serve-web: there is no page in ${folder}: build it with\n` +
      '  cmake --preset web && cmake --build --preset web');
    process.exit(1);
  }
  let server;
  try {
    server = await startServer(folder, { host, port });
  } catch (error) {
    console.error(`serve-web: cannot listen on ${host}:${port}: ${error.message}`);
    process.exit(1);
  }
  const actual = server.address().port;
  const shown = (address) => (address.includes(':') ? `[${address}]` : address);
  const urls = [];
  if (host === '0.0.0.0' || host === '::') {
    urls.push(`http://127.0.0.1:${actual}/`);
    for (const list of Object.values(networkInterfaces()))
      for (const a of list ?? [])
        if (!a.internal && (a.family === 'IPv4' || host === '::') && !a.address.startsWith('fe80'))
          urls.push(`http://${shown(a.address)}:${actual}/`);
  } else {
    urls.push(`http://${shown(host)}:${actual}/`);
  }
  console.log(`serve-web: serving ${folder}`);
  console.log(`Open ${urls.length > 1 ? 'one of these' : 'this'} in a browser:`);
  for (const url of urls) console.log(`  ${url}`);
  if (urls.some((url) => !/\/\/(127\.0\.0\.1|localhost|\[::1\])[:/]/.test(url)))
    console.log('Browsers keep a page for offline starts only on this machine\'s own address or over\n' +
      'HTTPS: from another device the game plays, but needs the connection at every start.');
  console.log('Ctrl+C stops the server.');
  const stop = () => {
    server.close(() => process.exit(0));
    server.closeAllConnections();
  };
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) main();
