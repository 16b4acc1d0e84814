// node bench/web/PageStart.mjs [--runs N] [--game <site folder>] [--empty <folder>]
// How long the web game takes from navigation to its first frame, against the empty SDL page built the
// same way (bench/web), both served from 127.0.0.1 and loaded in turn in Debian's Chromium on the
// phone the browser tests emulate, each load in a fresh browser context (no HTTP cache, no service
// worker). Prints one JSON line per load and a summary: the medians and their ratio, and the download
// (the program's wasm + js as the server sends them, brotli and gzip) of both.
//
// The first frame is the first one presented: both programs mark it on the page's timeline right after
// SDL's present returns (web::MarkFirstFrame, the mark's time counts from the navigation), the game
// after the App::Step that presented it, the empty page after its one clear and present. The page shows
// it when that task ends. Beside it, each load reports when the wasm's response ended, and when main()
// began (Module.onRuntimeInitialized) and returned (Module.postRun), so the time is seen split up.
import { readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';

import { launchChromium, PHONE, root, site } from '../../tests/web/harness.mjs';
import { serve } from '../../tests/web/server.mjs';

// The mark both programs set (platform/web/Page.h, FirstFrameMark).
const FIRST_FRAME = readFileSync(join(root, 'platform/web/Page.h'), 'utf8').match(/FirstFrameMark = "([^"]+)"/)[1];
const LOAD_TIMEOUT_MS = 60000;

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}
const runs = Number(option('--runs', '15'));
if (!Number.isInteger(runs) || runs < 1) {
  console.error(`PageStart: --runs expects a whole number of at least 1, got '${option('--runs')}'`);
  process.exit(2);
}
const pages = [
  { name: 'game', folder: option('--game', site), program: 'tilewick' },
  { name: 'empty', folder: option('--empty', join(root, 'build-web/empty-page')), program: 'empty' },
];

// The bytes the server sends for the program's wasm and js in each encoding: the compressed copies the
// build wrote beside them (app/web/CompressSite.mjs).
function download(page) {
  const sizes = {};
  for (const [encoding, suffix] of [['raw', ''], ['brotli', '.br'], ['gzip', '.gz']]) {
    sizes[encoding] = ['.wasm', '.js'].reduce(
      (sum, extension) => sum + statSync(join(page.folder, page.program + extension + suffix)).size, 0);
  }
  return sizes;
}

// Marks the start and the end of main() for the load's breakdown; the programs keep a Module that is
// there before them.
function markMain() {
  window.Module = {
    onRuntimeInitialized: () => performance.mark('bench-main-start'),
    postRun: [() => performance.mark('bench-main-end')],
  };
}

async function load(browser, page, url) {
  const context = await browser.newContext(PHONE);
  try {
    await context.addInitScript(markMain);
    const tab = await context.newPage();
    await tab.goto(url);
    await tab.waitForFunction((name) => performance.getEntriesByName(name, 'mark').length > 0, FIRST_FRAME,
                              { timeout: LOAD_TIMEOUT_MS });
    return await tab.evaluate(({ name, program }) => {
      const at = (mark) => performance.getEntriesByName(mark, 'mark')[0]?.startTime ?? NaN;
      const wasm = performance.getEntriesByType('resource').find((entry) => entry.name.endsWith(program + '.wasm'));
      return {
        firstFrameMs: at(name),
        wasmArrivedMs: wasm ? wasm.responseEnd : NaN,
        mainStartMs: at('bench-main-start'),
        mainMs: at('bench-main-end') - at('bench-main-start'),
        mainEndToFirstFrameMs: at(name) - at('bench-main-end'),
      };
    }, { name: FIRST_FRAME, program: page.program });
  } finally {
    await context.close();
  }
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}
const round = (value) => Math.round(value * 10) / 10;

const servers = await Promise.all(pages.map((page) => serve(page.folder)));
const browser = await launchChromium();
try {
  const results = Object.fromEntries(pages.map((page) => [page.name, []]));
  // One load of each untimed first, so neither pays for the browser's own first start.
  for (const [i, page] of pages.entries()) await load(browser, page, servers[i].url);
  for (let run = 0; run < runs; ++run) {
    for (const [i, page] of pages.entries()) {
      const result = await load(browser, page, servers[i].url);
      results[page.name].push(result);
      console.log(JSON.stringify({ page: page.name, run, ...Object.fromEntries(
        Object.entries(result).map(([key, value]) => [key, round(value)])) }));
    }
  }
  const summary = { runs };
  for (const page of pages) {
    const own = results[page.name];
    const medians = {};
    for (const key of Object.keys(own[0])) medians[key] = round(median(own.map((result) => result[key])));
    const firstFrames = own.map((result) => result.firstFrameMs);
    summary[page.name] = {
      medians, firstFrameRangeMs: [round(Math.min(...firstFrames)), round(Math.max(...firstFrames))],
      downloadBytes: download(page),
    };
  }
  summary.firstFrameRatio = Math.round(summary.game.medians.firstFrameMs / summary.empty.medians.firstFrameMs * 1000) / 1000;
  console.log(JSON.stringify(summary));
} finally {
  await browser.close();
  await Promise.all(servers.map((server) => server.close()));
}
