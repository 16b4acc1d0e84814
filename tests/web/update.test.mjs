// Updates in the page: a running build N, then the server's folder replaced by build N+1 (the same
// compiled game written as the next release by the build's own script). N+1 reaches the player only
// through the update pill, and only whole and as its release record names it.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { PHONE, canvasSize, difference, grab, screenFacts, startBrowser, toCss, waitForFrames } from './harness.mjs';
import { copySite, deploy, indexOf, overwrite, recordOf, writeRelease } from './release.mjs';
import { serve } from './server.mjs';

const NEXT_NAME = 'next-1';
const MISMATCH = '[Tilewick] Downloaded update failed its SHA-256 check; discarded.';
// Dates a deploy may carry: build N's files look newer than build N+1's, as a copy that keeps old
// dates leaves them, so a cache that goes by dates would keep N.
const N_DATE = new Date('2020-06-01T00:00:00Z');
const NEXT_DATE = new Date('2001-01-01T00:00:00Z');
const WIFI = () => { Object.defineProperty(navigator, 'connection', { value: { type: 'wifi' }, configurable: true }); };

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await env.close(); });

// Runs `body` with a served folder `live` holding build N (folder `nFolder`, record `n`) and, beside
// it, build N+1 (folder `next`) ready to deploy; the pages it opens (opened) are closed after it.
async function withReleases(body) {
  const dir = mkdtempSync(join(tmpdir(), 'tilewick-update-'));
  const live = join(dir, 'live');
  const nFolder = copySite(join(dir, 'n'));
  deploy(nFolder, live, N_DATE);
  const n = recordOf(nFolder);
  const next = writeRelease(join(dir, 'next'), n.versionCode + 1, NEXT_NAME);
  const server = await serve(live);
  const site = { live, nFolder, n, next, server, opened: [] };
  try {
    await body(site);
  } finally {
    for (const context of site.opened) await context.close();
    await server.close();
    rmSync(dir, { recursive: true, force: true });
  }
}

// Build N open on a phone, its service worker active and the page under it (the second load). The
// page keeps every status the game reported, every message of a service worker and the game's own
// update warnings.
async function openRunning(site, init = undefined) {
  const context = await env.browser.newContext(PHONE);
  site.opened.push(context);
  await context.addInitScript(() => {
    window.statuses = [];
    window.addEventListener('tilewickstatus', (event) => window.statuses.push(event.detail));
    window.workerMessages = [];
    navigator.serviceWorker.addEventListener('message', (event) => window.workerMessages.push(event.data));
  });
  if (init) await context.addInitScript(init);
  const page = await context.newPage();
  const game = { context, page, problems: [], warnings: [] };
  page.on('console', (m) => {
    if (m.type() === 'error') game.problems.push(m.text());
    if (m.type() === 'warning' && m.text().startsWith('[Tilewick]')) game.warnings.push(m.text());
  });
  page.on('pageerror', (e) => game.problems.push(e.message));
  await page.goto(site.server.url);
  await waitForFrames(page, 10);
  await page.evaluate(async () => { await navigator.serviceWorker.ready; });
  await reload(game);
  assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'the worker serves the page');
  assert.equal((await status(page)).versionCode, site.n.versionCode);
  return game;
}

async function reload(game) {
  await game.page.reload();
  await waitForFrames(game.page, 10);
}

async function status(page) {
  return page.evaluate(() => Module.tilewickStatus);
}

async function waitForState(page, state) {
  await page.waitForFunction((wanted) => window.Module && Module.tilewickStatus &&
                             Module.tilewickStatus.updateState === wanted, state, { timeout: 60000 });
  return status(page);
}

// The states the game reported since the page loaded, repeats folded.
async function states(page) {
  const all = await page.evaluate(() => window.statuses.map((s) => s.updateState));
  return all.filter((state, i) => state !== all[i - 1]);
}

async function pillRect(page) {
  const size = await canvasSize(page);
  return screenFacts(size.width, size.height, 420).hud.rects.UpdateRect;
}

async function tapPill(page) {
  const size = await canvasSize(page);
  const rect = await pillRect(page);
  const centre = toCss(size, rect.x + rect.width / 2, rect.y + rect.height / 2);
  await page.touchscreen.tap(centre.x, centre.y);
}

// Waits for the page to reload into another build after a tap on a Ready pill.
async function tapAndReload(game) {
  const loaded = game.page.waitForEvent('load', { timeout: 60000 });
  await tapPill(game.page);
  await loaded;
  await waitForFrames(game.page, 10);
}

// The page's caches, each with the SHA-256 of the tilewick.wasm it holds ("" for none).
async function cachedWasms(page) {
  return page.evaluate(async () => {
    const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('').toUpperCase();
    const found = {};
    for (const name of await caches.keys()) {
      const hit = await (await caches.open(name)).match(new URL('tilewick.wasm', location.href).href);
      found[name] = hit ? hex(await crypto.subtle.digest('SHA-256', await hit.arrayBuffer())) : '';
    }
    return found;
  });
}

// The cache a build's worker keeps its files in.
function cacheOf(folder) {
  return 'tilewick-' + recordOf(folder).sha256.slice(0, 16).toLowerCase();
}

function wasmOf(folder) {
  return indexOf(folder).files.find((file) => file.name === 'tilewick.wasm');
}

describe('updates in the page', () => {
  test('a new build reaches a running page only through the pill, whatever dates its files carry', async () => {
    await withReleases(async (site) => {
      const game = await openRunning(site);
      const { page } = game;
      const hidden = await grab(page, await pillRect(page));
      assert.deepEqual(Object.keys(await cachedWasms(page)), [cacheOf(site.nFolder)]);

      deploy(site.next, site.live, NEXT_DATE);
      // Headless Chromium does not say how it is connected: as on mobile data, the tap decides.
      await reload(game);
      let seen = await waitForState(page, 'Available');
      assert.equal(seen.versionCode, site.n.versionCode, 'the page still runs build N');
      assert.equal(seen.offeredVersion, NEXT_NAME);
      await waitForFrames(page, 5);
      assert.ok(await difference(env, hidden, await grab(page, await pillRect(page))) > 0.05, 'the pill shows');
      // The browser's own look for a new worker (as when a page opens) fetches nothing without the tap.
      const unasked = await page.evaluate(async () => {
        const reg = await navigator.serviceWorker.getRegistration();
        await reg.update();
        const worker = reg.installing;
        if (!worker) return 'no install';
        await new Promise((resolve) => {
          const settled = () => { if (worker.state !== 'installing') resolve(); };
          worker.addEventListener('statechange', settled);
          settled();
        });
        return worker.state;
      });
      assert.equal(unasked, 'redundant', 'an install nobody asked for gives up');
      assert.deepEqual(Object.keys(await cachedWasms(page)), [cacheOf(site.nFolder)], 'nothing fetched before the tap');

      await tapPill(page);
      seen = await waitForState(page, 'Ready');
      assert.deepEqual(await states(page), ['None', 'Available', 'Downloading', 'Ready']);
      const progress = await page.evaluate(() => window.statuses.filter((s) => s.updateState === 'Downloading').map((s) => s.progress));
      assert.ok(progress.every((p, i) => p >= 0 && p <= 1 && (i === 0 || p >= progress[i - 1])), `progress ${progress}`);
      const told = await page.evaluate(() => window.workerMessages.filter((m) => m.type === 'tilewick-progress'));
      const total = indexOf(site.next).files.reduce((sum, file) => sum + file.size, 0);
      assert.ok(told.length >= 2 && told.every((m) => m.versionCode === seen.versionCode + 1 && m.total === total));
      assert.equal(told[told.length - 1].done, total, 'the worker told of every byte');
      assert.deepEqual(await cachedWasms(page), { [cacheOf(site.nFolder)]: wasmOf(site.nFolder).sha256,
                                                  [cacheOf(site.next)]: wasmOf(site.next).sha256 });

      // A reload without the tap stays on N: the new worker waits.
      await reload(game);
      seen = await waitForState(page, 'Available');
      assert.equal(seen.versionCode, site.n.versionCode);
      assert.ok(await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).waiting !== null));
      await tapPill(page);
      await waitForState(page, 'Ready');

      await tapAndReload(game);
      seen = await status(page);
      assert.equal(seen.versionCode, site.n.versionCode + 1, 'the page runs build N+1');
      assert.equal(seen.versionName, NEXT_NAME);
      assert.equal(seen.updateState, 'None');
      assert.deepEqual(await cachedWasms(page), { [cacheOf(site.next)]: wasmOf(site.next).sha256 }, 'build N is gone');
      assert.deepEqual(game.warnings, []);
      assert.deepEqual(game.problems, []);
    });
  });

  test('on Wi-Fi the new build downloads by itself and waits for the tap to install', async () => {
    await withReleases(async (site) => {
      const game = await openRunning(site, WIFI);
      deploy(site.next, site.live);
      await reload(game);
      const seen = await waitForState(game.page, 'Ready');
      assert.deepEqual(await states(game.page), ['None', 'Downloading', 'Ready']);
      assert.equal(seen.versionCode, site.n.versionCode);
      await tapAndReload(game);
      assert.equal((await status(game.page)).versionCode, site.n.versionCode + 1);
      assert.deepEqual(game.problems, []);
    });
  });

  test('a record whose digest is not the build\'s leaves build N running, with the warning', async () => {
    await withReleases(async (site) => {
      const game = await openRunning(site);
      deploy(site.next, site.live);
      // The record names N+1 but N's index: a deploy that mixed the two up.
      overwrite(site.live, 'version.json', JSON.stringify({ ...recordOf(site.next), sha256: site.n.sha256 }));
      await reload(game);
      await waitForState(game.page, 'Available');
      await tapPill(game.page);
      await game.page.waitForFunction(() => window.statuses.some((s) => s.updateState === 'Downloading') &&
                                      Module.tilewickStatus.updateState === 'Available', null, { timeout: 60000 });
      assert.deepEqual(game.warnings, [MISMATCH]);
      assert.ok(await game.page.evaluate(() => window.workerMessages.some((m) => m.type === 'tilewick-mismatch')),
                'the worker refused itself');
      assert.deepEqual(Object.keys(await cachedWasms(game.page)), [cacheOf(site.nFolder)]);
      await reload(game);
      assert.equal((await status(game.page)).versionCode, site.n.versionCode);
      assert.deepEqual(game.problems, []);
    });
  });

  test('a damaged tilewick.wasm never reaches the cache, and once mended the tap brings the build', async () => {
    const damages = [
      ['cut short', (bytes) => bytes.subarray(0, bytes.length >> 1)],
      ['a byte flipped', (bytes) => { const copy = Buffer.from(bytes); copy[copy.length >> 1] ^= 0x5a; return copy; }],
      ['empty', () => Buffer.alloc(0)],
    ];
    for (const [what, damage] of damages) {
      await withReleases(async (site) => {
        const game = await openRunning(site);
        const good = readFileSync(join(site.next, 'tilewick.wasm'));
        deploy(site.next, site.live);
        overwrite(site.live, 'tilewick.wasm', damage(good));
        await reload(game);
        await waitForState(game.page, 'Available');
        await tapPill(game.page);
        await game.page.waitForFunction(() => window.statuses.some((s) => s.updateState === 'Downloading') &&
                                        Module.tilewickStatus.updateState === 'Available', null, { timeout: 60000 });
        assert.deepEqual(await cachedWasms(game.page), { [cacheOf(site.nFolder)]: wasmOf(site.nFolder).sha256 }, what);
        assert.deepEqual(game.warnings, [], `${what}: a failed download is silent`);

        overwrite(site.live, 'tilewick.wasm', good);
        await tapPill(game.page);
        await waitForState(game.page, 'Ready');
        await tapAndReload(game);
        assert.equal((await status(game.page)).versionCode, site.n.versionCode + 1, what);
        assert.deepEqual(await cachedWasms(game.page), { [cacheOf(site.next)]: wasmOf(site.next).sha256 }, what);
        assert.deepEqual(game.problems, [], what);
      });
    }
  });

  test('a first visit to a build with a damaged tilewick.wasm caches nothing; a retry once mended plays', async () => {
    await withReleases(async (site) => {
      const good = readFileSync(join(site.live, 'tilewick.wasm'));
      overwrite(site.live, 'tilewick.wasm', good.subarray(0, good.length >> 1));
      const context = await env.browser.newContext(PHONE);
      site.opened.push(context);
      const page = await context.newPage();
      await page.goto(site.server.url);
      await page.locator('#failure').waitFor({ state: 'visible', timeout: 60000 });
      assert.deepEqual(await cachedWasms(page), {});

      overwrite(site.live, 'tilewick.wasm', good);
      await page.locator('#retry').click();
      await waitForFrames(page, 10);
      await page.evaluate(async () => { await navigator.serviceWorker.ready; });
      assert.deepEqual(await cachedWasms(page), { [cacheOf(site.nFolder)]: wasmOf(site.nFolder).sha256 });
    });
  });
});

describe('the page\'s web client', () => {
  test('a download streams into its file, and one that fails or is aborted leaves no file', async () => {
    await withReleases(async (site) => {
      const game = await openRunning(site);
      const wasm = wasmOf(site.nFolder);
      const cases = [
        { what: 'the whole file', name: 'tilewick.wasm', maxBytes: wasm.size, error: '', sha256: wasm.sha256 },
        { what: 'a missing file', name: 'missing.bin', maxBytes: wasm.size, error: 'HTTP status 404', sha256: null },
        { what: 'longer than allowed', name: 'tilewick.wasm', maxBytes: wasm.size - 1,
          error: `body larger than ${wasm.size - 1} bytes`, sha256: null },
        { what: 'aborted', name: 'tilewick.wasm', maxBytes: wasm.size, abort: true, error: 'aborted', sha256: null },
      ];
      for (const c of cases) {
        // The page's own download (PageWebClient::Download's half in the page), into the game's file system.
        const seen = await game.page.evaluate(async ({ url, maxBytes, abort }) => {
          const file = '/tmp/tilewick/download.bin';
          FS.mkdirTree('/tmp/tilewick');
          const id = StartFetch(allocateUTF8(url), 0, maxBytes, allocateUTF8(file));
          const job = Module.tilewickJobs.live[id];
          if (abort) JobAbort(id);
          await new Promise((resolve) => {
            const poll = setInterval(() => { if (job.done) { clearInterval(poll); resolve(); } }, 10);
          });
          let sha256 = null;
          if (FS.analyzePath(file).exists) {
            const digest = await crypto.subtle.digest('SHA-256', FS.readFile(file));
            sha256 = Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('').toUpperCase();
            FS.unlink(file);
          }
          return { ok: job.ok, error: job.error, sha256 };
        }, { url: site.server.url + c.name, maxBytes: c.maxBytes, abort: c.abort === true });
        assert.deepEqual(seen, { ok: c.error === '', error: c.error, sha256: c.sha256 }, c.what);
      }
      // The browser reports the missing file itself.
      assert.deepEqual(game.problems.filter((p) => !p.includes('status of 404')), []);
    });
  });
});
