// Writes the brotli form of each file named, as FILE.br beside it, at the strongest setting: the
// page's server (web/serve.mjs) sends it to a browser that takes brotli, after checking that it
// still unpacks to the file as it is now. The web build runs it on the game's largest files, which
// would take the server seconds each to compress this well.
//
//   node web/precompress.mjs FILE...

import { readFileSync, renameSync, writeFileSync } from 'node:fs';
import { brotliCompressSync, constants as zlib } from 'node:zlib';

const kBrotliBest = (size) => ({
  params: {
    [zlib.BROTLI_PARAM_QUALITY]: zlib.BROTLI_MAX_QUALITY,
    [zlib.BROTLI_PARAM_LGWIN]: zlib.BROTLI_MAX_WINDOW_BITS,
    [zlib.BROTLI_PARAM_SIZE_HINT]: size,
  },
});

for (const file of process.argv.slice(2)) {
  const raw = readFileSync(file);
  const packed = brotliCompressSync(raw, kBrotliBest(raw.length));
  writeFileSync(`${file}.br.part`, packed);
  renameSync(`${file}.br.part`, `${file}.br`);
  console.log(`precompress: ${file}: ${raw.length} -> ${packed.length} bytes`);
}
