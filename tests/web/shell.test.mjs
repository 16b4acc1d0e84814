// The page's own shell on a phone: the first screen while the game downloads, the failure screen and
// its retry, the turn screen of a phone held sideways, and the installed app's maskable icons.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  LANDSCAPE, PHONE, canvasSize, cssRect, difference, grab, holdFirstPiece, openGame, runTool, screenFacts, site,
  startBrowser, waitForFrames,
} from './harness.mjs';

const SEED = 1;
// A slow phone network: 1.6 Mbit/s each way, 150 ms round trips.
const SLOW_NETWORK = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 1.6e6 / 8 };
// The phone's canvas in device pixels, as the game sizes it.
const PHONE_SIZE = {
  width: Math.floor(PHONE.viewport.width * PHONE.deviceScaleFactor),
  height: Math.floor(PHONE.viewport.height * PHONE.deviceScaleFactor),
  cssWidth: PHONE.viewport.width, cssHeight: PHONE.viewport.height,
};
// Colours closer than this (RGB distance) are the same colour on screen (resampling, blending).
const SAME_COLOUR = 12;

// The page's colours, as the game's palette has them.
const { ThemeColor, Palette } = JSON.parse(runTool('layout', '--width', '1080', '--height', '2400', '--dpi', '420'));
const rgb = (hex) => [1, 3, 5].map((at) => parseInt(hex.slice(at, at + 2), 16));
const THEME = rgb(ThemeColor);
const ACCENT = rgb(Palette.Accent);
const TEXT = rgb(Palette.Text);

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await env.close(); });

// A context without the service worker, so every request reaches the network (and the routes).
async function phonePage() {
  const context = await env.browser.newContext({ ...PHONE, serviceWorkers: 'block' });
  const page = await context.newPage();
  const uncaught = [];
  page.on('pageerror', (e) => uncaught.push(e.message));
  return { context, page, uncaught };
}

function boardRect(layout) {
  return { x: layout.BoardCenter.x - layout.BoardSize / 2, y: layout.BoardCenter.y - layout.BoardSize / 2,
           width: layout.BoardSize, height: layout.BoardSize };
}

// Of a PNG, the share of pixels within SAME_COLOUR of `colour` in a CSS box (scaled to the picture).
async function shareOfColour(png, box, colour) {
  return env.decoder.evaluate(async ({ png, box, colour, ratio, same }) => {
    const { data, width } = await window.pixelsOf(png);
    let near = 0;
    let all = 0;
    for (let y = Math.round(box.y * ratio); y < Math.round((box.y + box.height) * ratio); ++y) {
      for (let x = Math.round(box.x * ratio); x < Math.round((box.x + box.width) * ratio); ++x) {
        const at = (y * width + x) * 4;
        ++all;
        if (Math.hypot(data[at] - colour[0], data[at + 1] - colour[1], data[at + 2] - colour[2]) < same) ++near;
      }
    }
    return near / all;
  }, { png: png.toString('base64'), box, colour, ratio: PHONE.deviceScaleFactor, same: SAME_COLOUR });
}

const box = (page, selector) => page.locator(selector).evaluate((e) => {
  const r = e.getBoundingClientRect();
  return { x: r.x, y: r.y, width: r.width, height: r.height };
});

describe('the first screen', () => {
  test('on a slow phone network the name and a filling bar show at once, then the board replaces them', async () => {
    const { context, page, uncaught } = await phonePage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', SLOW_NETWORK);
    const opened = Date.now();
    await page.goto(env.server.url + `?seed=${SEED}`, { waitUntil: 'commit' });
    await page.locator('#start .name').waitFor({ state: 'visible' });
    const first = await box(page, '#progress');
    const bar = await box(page, '.bar');
    console.log(`# first screen after ${Date.now() - opened} ms, the bar ${(100 * first.width / bar.width).toFixed(1)} % full`);
    const firstShot = await page.screenshot({ scale: 'device' });
    // On screen well before the download ends: the page does not wait for the game's code.
    assert.ok(first.width < bar.width / 2, `the bar is ${first.width} of ${bar.width} px full at first sight`);
    assert.equal(await page.locator('#start .name').textContent(), 'Tilewick');
    assert.ok(await shareOfColour(firstShot, await box(page, '#start .name'), TEXT) > 0.05, 'the name shows in the text colour');
    assert.ok(await shareOfColour(firstShot, { x: 0, y: 0, width: 40, height: 40 }, THEME) > 0.99, 'the page is the theme colour');

    // The bar fills as the bytes arrive, in the accent colour.
    await page.waitForFunction((width) => document.getElementById('progress').getBoundingClientRect().width > width + 2,
                               first.width, { timeout: 60000 });
    const filled = await box(page, '#progress');
    assert.ok(filled.width < bar.width, 'still downloading');
    const barShot = await page.screenshot({ scale: 'device' });
    assert.ok(await shareOfColour(barShot, { ...filled, x: filled.x + 1, width: filled.width - 2 }, ACCENT) > 0.9,
              'the filled part is the accent colour');

    // The game's first frames take the screen's place.
    const board = cssRect(PHONE_SIZE, boardRect(screenFacts(PHONE_SIZE.width, PHONE_SIZE.height, 420).layout));
    const waiting = await page.screenshot({ clip: board });
    await waitForFrames(page, 10);
    await page.locator('#start').waitFor({ state: 'hidden' });
    assert.ok(await difference(env, waiting, await page.screenshot({ clip: board })) > 0.3, 'the board shows');
    assert.deepEqual(uncaught, []);
    await context.close();
  });
});

describe('a download that goes wrong', () => {
  const real = readFileSync(join(site, 'tilewick.wasm'));
  const flipped = Buffer.from(real);
  flipped[flipped.length >> 1] ^= 0xff;
  const wasm = (body) => (route) => route.fulfill({ status: 200, contentType: 'application/wasm', body });
  const BROKEN = [
    { what: 'cut short', file: 'tilewick.wasm', serve: wasm(real.subarray(0, real.length >> 1)), says: /before the end/ },
    { what: 'one byte flipped', file: 'tilewick.wasm', serve: wasm(flipped), says: /damaged/ },
    { what: 'empty', file: 'tilewick.wasm', serve: wasm(Buffer.alloc(0)), says: /empty/ },
    { what: 'refused by the server', file: 'tilewick.wasm', serve: (route) => route.fulfill({ status: 503 }),
      says: /could not be downloaded.*503/ },
    { what: 'unreachable', file: 'tilewick.wasm', serve: (route) => route.abort('connectionrefused'),
      says: /could not be downloaded/ },
    { what: 'the module refused', file: 'tilewick.js', serve: (route) => route.fulfill({ status: 404 }),
      says: /tilewick\.js/ },
  ];

  for (const c of BROKEN) {
    test(`${c.what}: the failure screen says so, and Try again fetches it afresh and plays`, async () => {
      const { context, page, uncaught } = await phonePage();
      const route = `**/${c.file}`;
      await page.route(route, c.serve);
      // What the browser sent for the file (known in full once nothing is routed).
      const sent = [];
      page.on('request', (r) => { if (r.url().endsWith(`/${c.file}`)) sent.push(r.allHeaders()); });
      await page.goto(env.server.url + `?seed=${SEED}`);
      await page.locator('#failure').waitFor({ state: 'visible' });
      const words = `${await page.locator('#failure-text').textContent()} ${await page.locator('#failure-detail').textContent()}`;
      assert.match(words, c.says);
      assert.ok(await page.locator('#start').isHidden(), 'the first screen made way');
      assert.ok(await page.locator('#retry').isVisible());

      // The server mends; the retry asks the network again, past the HTTP cache.
      await page.unroute(route);
      const before = sent.length;
      await page.locator('#retry').click();
      await waitForFrames(page, 10);
      await page.locator('#start').waitFor({ state: 'hidden' });
      assert.ok(await page.locator('#failure').isHidden());
      const asked = await Promise.all(sent.slice(before));
      assert.ok(asked.length > 0 && asked[0]['cache-control'] === 'no-cache', `the retry's request: ${JSON.stringify(asked)}`);
      assert.deepEqual(uncaught, []);
      await context.close();
    });
  }

  test('a game that cannot draw says it could not start, and Try again loads the page afresh', async () => {
    const { context, page } = await phonePage();
    // A canvas that gives no drawing context at all.
    await context.addInitScript(() => { HTMLCanvasElement.prototype.getContext = () => null; });
    const wasmHeaders = [];
    page.on('request', (r) => { if (r.url().endsWith('/tilewick.wasm')) wasmHeaders.push(r.allHeaders()); });
    await page.goto(env.server.url);
    await page.locator('#failure').waitFor({ state: 'visible' });
    assert.equal(await page.locator('#failure-text').textContent(), 'The game could not start.');
    await Promise.all([page.waitForEvent('load'), page.locator('#retry').click()]);
    await page.locator('#failure').waitFor({ state: 'visible' });
    assert.equal(wasmHeaders.length, 2);
    assert.equal((await wasmHeaders[1])['cache-control'], 'no-cache', 'the reload went past the HTTP cache');
    await context.close();
  });
});

describe('a phone held sideways', () => {
  test('asks to be turned upright and pauses the game; upright again, the board is as it was', async () => {
    const game = await openGame(env, PHONE, `?seed=${SEED}`);
    const size = await canvasSize(game.page);
    const { layout } = screenFacts(size.width, size.height, 420);
    const board = boardRect(layout);
    const untouched = await grab(game.page, board);
    // The sound runs from the first touch that ends (below the tray: a touch that does nothing else).
    await game.page.touchscreen.tap(200, 880);
    await game.page.waitForFunction(() => Module.SDL2.audioContext.state === 'running');

    // A finger holds the first move's piece over the board.
    const finger = await holdFirstPiece(game.page, size, SEED);
    await waitForFrames(game.page, 10);
    assert.ok(await difference(env, untouched, await grab(game.page, board)) > 0.01, 'the piece is over the board');

    // Sideways: the turn screen covers the game, and the sound pauses as for a hidden page.
    await game.page.setViewportSize(LANDSCAPE.viewport);
    await game.page.getByText('Turn your phone upright').waitFor({ state: 'visible' });
    await game.page.waitForFunction(() => Module.SDL2.audioContext.state === 'suspended');
    const whole = { x: 0, y: 0, ...LANDSCAPE.viewport };
    assert.ok(await shareOfColour(await game.page.screenshot({ scale: 'device' }), whole, THEME) > 0.9, 'the game is covered');

    // Upright again: the game and its sound are back; the finger that held the piece lets go where
    // the move would land, and nothing is placed: the drag ended with the pause.
    await game.page.setViewportSize(PHONE.viewport);
    await game.page.locator('#turn').waitFor({ state: 'hidden' });
    await game.page.waitForFunction(() => Module.SDL2.audioContext.state === 'running');
    await finger.moveOver();
    await waitForFrames(game.page, 3);
    await finger.letGo();
    await waitForFrames(game.page, 20);
    assert.ok(await difference(env, untouched, await grab(game.page, board)) < 0.01, 'the board is unchanged');
    assert.deepEqual(game.problems, []);
    await game.context.close();
  });
});

describe('the installed app', () => {
  test('the manifest lists maskable icons: the accent block inside the safe zone, on the theme colour', async () => {
    const request = env.decoder.context().request;
    const manifest = await (await request.get(env.server.url + 'manifest.webmanifest')).json();
    assert.equal(manifest.orientation, 'portrait');
    assert.ok(manifest.icons.some((i) => i.purpose === 'any'), 'the plain icons stay');
    const maskable = manifest.icons.filter((i) => i.purpose === 'maskable');
    assert.ok(maskable.some((i) => i.sizes === '512x512'), JSON.stringify(manifest.icons));
    for (const icon of maskable) {
      const response = await request.get(env.server.url + icon.src);
      assert.equal(response.status(), 200, icon.src);
      const png = (await response.body()).toString('base64');
      // Outside the central circle of 80 % of the side a launcher may crop: nothing but the theme
      // colour (the four corners among it). The middle is the accent block.
      const seen = await env.decoder.evaluate(async ({ png, theme }) => {
        const { data, width } = await window.pixelsOf(png);
        const height = data.length / 4 / width;
        const colourAt = (x, y) => Array.from(data.slice((y * width + x) * 4, (y * width + x) * 4 + 3));
        let offTheme = 0;
        for (let y = 0; y < height; ++y) {
          for (let x = 0; x < width; ++x) {
            if (Math.hypot(x + 0.5 - width / 2, y + 0.5 - height / 2) <= 0.4 * width) continue;
            const c = colourAt(x, y);
            if (c.some((v, i) => v !== theme[i])) ++offTheme;
          }
        }
        return { sizes: `${width}x${height}`, offTheme, corner: colourAt(0, 0), middle: colourAt(width >> 1, height >> 1) };
      }, { png, theme: THEME });
      assert.equal(seen.sizes, icon.sizes, icon.src);
      assert.deepEqual(seen.corner, THEME, icon.src);
      assert.equal(seen.offTheme, 0, `${icon.src}: pixels outside the safe zone that are not the theme colour`);
      assert.deepEqual(seen.middle, ACCENT, icon.src);
    }
  });
});
