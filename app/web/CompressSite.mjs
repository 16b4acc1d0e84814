// node CompressSite.mjs <site folder>
// Writes beside every compressible file of the site (and its folders) a brotli copy at best quality,
// <file>.br, and a gzip -9 one, <file>.gz: the server hands one of them out when the request's
// Accept-Encoding takes it. The copies depend on the file's contents alone (gzip's header holds no name
// and no time), so the same build gives the same bytes. A copy that unpacks to its file's bytes is kept
// as it is; copies whose file is gone are removed.
import { existsSync, readdirSync, readFileSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { extname, join } from 'node:path';
import { brotliCompressSync, brotliDecompressSync, constants, gunzipSync, gzipSync } from 'node:zlib';

// Pictures come compressed already.
const COMPRESSIBLE = new Set(['.html', '.js', '.mjs', '.wasm', '.json', '.webmanifest', '.css', '.svg', '.txt']);

const ENCODINGS = [
  {
    suffix: '.br',
    compress: (bytes) => brotliCompressSync(bytes, {
      params: {
        [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
        [constants.BROTLI_PARAM_LGWIN]: constants.BROTLI_MAX_WINDOW_BITS,
        [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
      },
    }),
    decompress: brotliDecompressSync,
  },
  {
    suffix: '.gz',
    compress: (bytes) => gzipSync(bytes, { level: constants.Z_BEST_COMPRESSION }),
    decompress: gunzipSync,
  },
];

function* filesUnder(folder) {
  for (const entry of readdirSync(folder, { withFileTypes: true })) {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) yield* filesUnder(path);
    else if (entry.isFile()) yield path;
  }
}

// Whether `copy` holds `bytes` in `encoding` (a missing or damaged copy does not).
function holds(copy, encoding, bytes) {
  try {
    return encoding.decompress(readFileSync(copy)).equals(bytes);
  } catch {
    return false;
  }
}

// The file a copy was made from, if `path` names a copy (a compressible name and an encoding's suffix).
function originalOf(path) {
  const encoding = ENCODINGS.find((e) => path.endsWith(e.suffix));
  const original = encoding && path.slice(0, -encoding.suffix.length);
  return original && COMPRESSIBLE.has(extname(original)) ? original : undefined;
}

// Writes the copy whole under another name first: the server never sees half of one.
function writeCopy(path, bytes) {
  const partial = `${path}.partial`;
  writeFileSync(partial, bytes);
  renameSync(partial, path);
}

function compressSite(site) {
  for (const path of filesUnder(site)) {
    const original = originalOf(path);
    if (original !== undefined) {
      if (!existsSync(original)) rmSync(path);
      continue;
    }
    if (!COMPRESSIBLE.has(extname(path))) continue;
    const bytes = readFileSync(path);
    const stale = ENCODINGS.filter((e) => !holds(path + e.suffix, e, bytes));
    if (stale.length === 0) continue;
    const sizes = stale.map((e) => {
      const copy = e.compress(bytes);
      writeCopy(path + e.suffix, copy);
      return `${e.suffix.slice(1)} ${copy.length}`;
    });
    console.log(`[site] ${path.slice(site.length + 1)}: ${bytes.length} bytes, ${sizes.join(', ')}`);
  }
}

if (process.argv.length !== 3) {
  console.error('usage: node CompressSite.mjs <site folder>');
  process.exit(2);
}
compressSite(process.argv[2]);
