// What the browser tests share: the built site on a local server, Debian's Chromium through
// Playwright, the game's own tool for the expected layout and colours, and reading the screen.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

import { serve } from './server.mjs';

// From the module's URL: import.meta.dirname is newer than Debian 12's node (18).
export const root = fileURLToPath(new URL('../..', import.meta.url));
export const site = process.env.TILEWICK_SITE || join(root, 'build-web/site');
export const tool = process.env.TILEWICK_TOOL || join(root, 'build/bin/tilewick-tool');
const chromiumPath = process.env.TILEWICK_CHROMIUM || '/usr/bin/chromium';

export const PHONE = { viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
export const LANDSCAPE = { ...PHONE, viewport: { width: 915, height: 412 } };
// A desktop browser's window of the phone's shape and of the sideways phone's (a mouse, no touch).
export const TALL_WINDOW = { viewport: PHONE.viewport, deviceScaleFactor: PHONE.deviceScaleFactor };
export const WIDE_WINDOW = { ...TALL_WINDOW, viewport: LANDSCAPE.viewport };

export function runTool(...args) {
  return execFileSync(tool, args, { encoding: 'utf8' });
}

// The game's own answers for a screen: the layout's measures and the interface's rectangles.
export function screenFacts(width, height, dpi, safe) {
  const screen = ['--width', String(width), '--height', String(height), '--dpi', String(dpi)];
  if (safe) screen.push('--safe', [safe.x, safe.y, safe.width, safe.height].join(','));
  return { layout: JSON.parse(runTool('layout', ...screen)), hud: JSON.parse(runTool('hud', ...screen)) };
}

// A tray slot's rectangle and the score label's (screen pixels) in the game's answers for a screen.
export function slotRect(facts, slot) {
  return {
    x: facts.layout.CenterX - facts.layout.BoardSize / 2 + slot * facts.layout.TraySlotWidth,
    y: facts.layout.TrayCenter.y - facts.layout.TraySlotHeight / 2,
    width: facts.layout.TraySlotWidth, height: facts.layout.TraySlotHeight,
  };
}
export function scoreRect(facts) {
  const score = facts.hud.nodes.find((n) => n.path === 'Hud/Content/Score');
  return { x: score.center.x - score.size.x / 2, y: score.center.y - score.size.y / 2, width: score.size.x, height: score.size.y };
}

// The lines `play` prints for a seed and policy.
export function play(seed, maxMoves) {
  return runTool('play', '--seed', String(seed), '--policy', 'first', '--max-moves', String(maxMoves))
    .trim().split('\n').map((line) => JSON.parse(line));
}

// The block sprites at a size, as the tool draws them: their centre colours by colour number.
export function blockColours(blockPx, radiusPx) {
  const dir = mkdtempSync(join(tmpdir(), 'tilewick-art-'));
  try {
    runTool('art', '--block-px', String(blockPx), '--radius', String(radiusPx), '--out', dir);
    const colours = [];
    for (let v = 1; v <= 7; ++v) colours[v] = readFileSync(join(dir, `block-${v}.png`)).toString('base64');
    return colours;
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// Debian's Chromium, headless, as every browser test and benchmark runs it.
export function launchChromium() {
  return chromium.launch({ executablePath: chromiumPath, headless: true });
}

export async function startBrowser() {
  const server = await serve(site);
  const browser = await launchChromium();
  // A page of its own to decode pictures in, away from the game's frames.
  const decoder = await (await browser.newContext()).newPage();
  // The one PNG reader of that page: the RGBA pixels and width of a base64 PNG.
  await decoder.evaluate(() => {
    window.pixelsOf = async (png) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + png;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const g = canvas.getContext('2d');
      g.drawImage(image, 0, 0);
      return { data: g.getImageData(0, 0, image.width, image.height).data, width: image.width };
    };
  });
  return {
    server,
    browser,
    decoder,
    async close() {
      await browser.close();
      await server.close();
    },
  };
}

// Opens the game in a new context, or in a new tab of `context`; `init`, when given, runs in a new
// context's pages before any of their scripts. `problems` collects console errors and uncaught
// exceptions, `warnings` the game's own warnings (the page's and the game's store's).
export async function openGame(env, device, query = '', { context = null, init = null } = {}) {
  if (!context) {
    context = await env.browser.newContext(device);
    if (init) await context.addInitScript(init);
  }
  const page = await context.newPage();
  const problems = [];
  const warnings = [];
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(m.text());
    if (m.type() === 'warning' && /^(Tilewick:|\[Tilewick\] )/.test(m.text())) warnings.push(m.text());
  });
  page.on('pageerror', (e) => problems.push(e.message));
  await page.goto(env.server.url + query);
  await waitForFrames(page, 10);
  return { context, page, problems, warnings };
}

// Waits until the game has stepped `count` more frames, or has come to rest (it steps no more
// frames until something happens: everything asked of it is done).
export async function waitForFrames(page, count) {
  const now = await page.evaluate(() => (window.Module && Module.tilewickFrameStats ? Module.tilewickFrameStats.frames : 0));
  await page.waitForFunction((target) => window.Module && Module.tilewickFrameStats &&
                             (Module.tilewickFrameStats.frames >= target || Module.tilewickResting === true),
                             now + count, { timeout: 60000 });
}

export async function canvasSize(page) {
  return page.evaluate(() => {
    const c = document.getElementById('canvas');
    const box = c.getBoundingClientRect();
    return { width: c.width, height: c.height, cssWidth: box.width, cssHeight: box.height };
  });
}

// Screen pixels (origin bottom-left, as the game counts) to CSS pixels of the page.
export function toCss(size, x, y) {
  return { x: x * size.cssWidth / size.width, y: (size.height - y) * size.cssHeight / size.height };
}

// Colours [r, g, b] of the page's screenshot at screen pixels.
export async function sampleScreen(env, page, points) {
  const size = await canvasSize(page);
  const shot = (await page.screenshot({ scale: 'device' })).toString('base64');
  const css = points.map((p) => toCss(size, p.x, p.y));
  return decodeAt(env, shot, css, true);
}

// Colours at `points` of a PNG (base64); css: points are CSS pixels scaled to the picture's size.
export async function decodeAt(env, png, points, css = false) {
  return env.decoder.evaluate(async ({ png, points, css, ratio }) => {
    const { data, width } = await window.pixelsOf(png);
    return points.map((p) => {
      const x = Math.round(css ? p.x * ratio : p.x);
      const y = Math.round(css ? p.y * ratio : p.y);
      const at = (y * width + x) * 4;
      return Array.from(data.slice(at, at + 3));
    });
  }, { png, points, css, ratio: PHONE.deviceScaleFactor });
}

// A rectangle of the screen (screen pixels) as a rectangle of the page (CSS pixels, from the top).
export function cssRect(size, rect) {
  const topLeft = toCss(size, rect.x, rect.y + rect.height);
  const bottomRight = toCss(size, rect.x + rect.width, rect.y);
  return { x: topLeft.x, y: topLeft.y, width: bottomRight.x - topLeft.x, height: bottomRight.y - topLeft.y };
}

// A rectangle of the screen (screen pixels), as the raw pixels of a screenshot clip.
export async function grab(page, rect) {
  return page.screenshot({ clip: cssRect(await canvasSize(page), rect) });
}

// The share of pixels that differ clearly between two PNGs of the same size.
export async function difference(env, a, b) {
  return env.decoder.evaluate(async ({ a, b }) => {
    const [pa, pb] = [(await window.pixelsOf(a)).data, (await window.pixelsOf(b)).data];
    if (pa.length !== pb.length) return 1;
    let differing = 0;
    for (let i = 0; i < pa.length; i += 4) {
      const d = Math.abs(pa[i] - pb[i]) + Math.abs(pa[i + 1] - pb[i + 1]) + Math.abs(pa[i + 2] - pb[i + 2]);
      if (d > 48) ++differing;
    }
    return differing / (pa.length / 4);
  }, { a: a.toString('base64'), b: b.toString('base64') });
}

export function distance(a, b) {
  return Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// A finger drag through Chrome's touch input: down at `from`, moves in steps, up at `to` (CSS pixels).
export async function touchDrag(page, from, to, steps = 8) {
  const cdp = await page.context().newCDPSession(page);
  const point = (p) => [{ x: p.x, y: p.y, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  await waitForFrames(page, 2);
  for (let i = 1; i <= steps; ++i) {
    const p = { x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(p) });
    await waitForFrames(page, 1);
  }
  await waitForFrames(page, 2);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// A finger lifts the piece of the seed's first move on a phone (420 dpi) and holds it where that move
// lands, still down. Returns the finger: move it there again, or let go.
export async function holdFirstPiece(page, size, seed) {
  const [drag] = replayDrags(size.width, size.height, 420, seed, 1);
  const cdp = await page.context().newCDPSession(page);
  const over = [{ ...toCss(size, drag.to.x, drag.to.y), id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...toCss(size, drag.from.x, drag.from.y), id: 1 }] });
  await waitForFrames(page, 3);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: over });
  return {
    moveOver: () => cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: over }),
    async letGo() {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await cdp.detach();
    },
  };
}

// The drags `scripts/replay-script.py` makes of the first `moves` moves of a seed (screen pixels).
export function replayDrags(width, height, dpi, seed, moves) {
  const script = execFileSync('python3', [join(root, 'scripts/replay-script.py'), '--tool', tool, '--width', String(width),
                                          '--height', String(height), '--dpi', String(dpi), '--seed', String(seed),
                                          '--moves', String(moves)], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  const drags = [];
  for (const line of script.trim().split('\n')) {
    const [, kind, x, y] = line.split(' ');
    const p = { x: Number(x), y: Number(y) };
    if (kind === 'mouse-down') drags.push({ from: p });
    else if (kind === 'mouse-up') drags[drags.length - 1].to = p;
  }
  return drags;
}
