// The web build in Debian's Chromium on an emulated phone (412 x 915 CSS pixels at 2.625, touch).
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import {
  PHONE, TALL_WINDOW, WIDE_WINDOW, blockColours, canvasSize, decodeAt, difference, distance, grab, holdFirstPiece,
  openGame, play, replayDrags, sampleScreen, screenFacts, scoreRect, slotRect, startBrowser, toCss, touchDrag, waitForFrames,
} from './harness.mjs';

const SEED = 1;
// Colours closer than this are the same block colour on screen (filtering, resampling).
const SAME_COLOUR = 40;
// Settling after a drop or a return: animations run well under half a second of game time, and a
// frame adds at most 50 ms of it, so both some time and some frames must pass on a slow machine.
async function settle(page) {
  await page.waitForTimeout(900);
  await waitForFrames(page, 40);
}

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await env.close(); });

// The board of the first `play` line, checked cell by cell at the layout's cell centres: a filled
// cell shows its colour's block (the centre of the tool's sprite), an empty one no block colour.
async function expectBoard(page, facts, board, label) {
  const { layout } = facts;
  const sprites = blockColours(layout.BlockPx, layout.BlockRadiusPx);
  const centre = Math.floor(layout.BlockPx / 2);
  const colours = [];
  for (let v = 1; v <= 7; ++v) colours[v] = (await decodeAt(env, sprites[v], [{ x: centre, y: centre }]))[0];
  const centres = board.map((_, i) => ({
    x: layout.GridTopLeft.x + (i % 8 + 0.5) * layout.Cell,
    y: layout.GridTopLeft.y - (Math.floor(i / 8) + 0.5) * layout.Cell,
  }));
  const seen = await sampleScreen(env, page, centres);
  board.forEach((value, i) => {
    const nearest = Math.min(...colours.slice(1).map((c) => distance(c, seen[i])));
    if (value === 0) {
      assert.ok(nearest > SAME_COLOUR, `${label}: empty cell ${i} shows a block colour ${seen[i]}`);
    } else {
      assert.ok(distance(colours[value], seen[i]) < SAME_COLOUR,
                `${label}: cell ${i} should show colour ${value} ${colours[value]}, shows ${seen[i]}`);
    }
  });
}

describe('on a phone', () => {
  test('the first frame appears with no console error, the canvas at the device pixel ratio', async () => {
    const game = await openGame(env, PHONE);
    const size = await canvasSize(game.page);
    assert.deepEqual([size.width, size.height], [Math.floor(412 * 2.625), Math.floor(915 * 2.625)]);
    await waitForFrames(game.page, 30);
    assert.deepEqual(game.problems, []);
    await game.context.close();
  });

  test('?seed=1 opens with the board of play --seed 1, where the layout puts it', async () => {
    const game = await openGame(env, PHONE, `?seed=${SEED}`);
    const size = await canvasSize(game.page);
    const facts = screenFacts(size.width, size.height, 420);
    await expectBoard(game.page, facts, play(SEED, 0)[0].state.board, 'opening board');
    assert.deepEqual(game.problems, []);
    await game.context.close();
  });

  test('?seed= that is not wholly a number is refused with a warning, a NUL inside included', async () => {
    const refusal = '?seed= expects a whole number from 0 to 4294967295';
    for (const [query, refused] of [['5%00abc', true], ['5abc', true], ['-1', true], ['4294967296', true], ['', true],
                                    ['5', false]]) {
      const game = await openGame(env, PHONE, `?seed=${query}`);
      const warned = game.warnings.filter((w) => w.includes(refusal));
      assert.equal(warned.length, refused ? 1 : 0, `?seed=${query}: ${game.warnings.join('\n')}`);
      assert.deepEqual(game.problems, []);
      await game.context.close();
    }
  });

  test('a touch drag places a tray piece and scores; a drop off the board returns the piece', async () => {
    const game = await openGame(env, PHONE, `?seed=${SEED}`);
    const size = await canvasSize(game.page);
    const facts = screenFacts(size.width, size.height, 420);
    const [first, second] = replayDrags(size.width, size.height, 420, SEED, 2);
    const [, move1, move2] = play(SEED, 2);

    // Off the board: the piece of slot 0 goes back, and nothing else changes.
    const slotBefore = await grab(game.page, slotRect(facts, 0));
    const scoreBefore = await grab(game.page, scoreRect(facts));
    await touchDrag(game.page, toCss(size, first.from.x, first.from.y), toCss(size, size.width * 0.02, size.height * 0.02));
    await settle(game.page);
    assert.ok(await difference(env, slotBefore, await grab(game.page, slotRect(facts, 0))) < 0.01, 'the piece is back in its slot');
    await expectBoard(game.page, facts, play(SEED, 0)[0].state.board, 'board after the drop off it');

    // Onto the legal spot of the first move: the board becomes that move's board, the score changes.
    await touchDrag(game.page, toCss(size, first.from.x, first.from.y), toCss(size, first.to.x, first.to.y));
    await settle(game.page);
    await expectBoard(game.page, facts, move1.state.board, 'board after the first move');
    assert.ok(await difference(env, scoreBefore, await grab(game.page, scoreRect(facts))) > 0.005, 'the score shows a new number');

    // The second move clears a row: the busiest kind of frame. Its time is the game's own (the page's
    // clock around App::Step), reported for the record, not judged.
    assert.ok(move2.result.rows.length + move2.result.cols.length > 0, 'the second move clears a line');
    await game.page.evaluate(() => { Module.tilewickFrameStats.maxMs = 0; });
    await touchDrag(game.page, toCss(size, second.from.x, second.from.y), toCss(size, second.to.x, second.to.y));
    await settle(game.page);
    await settle(game.page);
    await expectBoard(game.page, facts, move2.state.board, 'board after the clear');
    const busiest = await game.page.evaluate(() => Module.tilewickFrameStats.maxMs);
    console.log(`# busiest frame around a line clear: ${busiest.toFixed(2)} ms of the game's own time`);
    assert.deepEqual(game.problems, []);
    await game.context.close();
  });

  test('a slow drag is drawn from a layer: into a WebGL framebuffer now and then, onto the canvas each frame', async () => {
    // Counts the page's WebGL draws by where they go: a framebuffer of the game's (its layer) or the canvas.
    const countDraws = () => {
      const draws = window.tilewickDraws = { layer: 0, canvas: 0 };
      for (const kind of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
        if (!kind) continue;
        const proto = kind.prototype;
        const bind = proto.bindFramebuffer;
        proto.bindFramebuffer = function (target, framebuffer) {
          this.tilewickIntoLayer = framebuffer !== null;
          return bind.call(this, target, framebuffer);
        };
        for (const name of ['drawArrays', 'drawElements']) {
          const draw = proto[name];
          proto[name] = function (...args) {
            if (this.tilewickIntoLayer) draws.layer++; else draws.canvas++;
            return draw.apply(this, args);
          };
        }
      }
    };
    const game = await openGame(env, PHONE, `?seed=${SEED}`, { init: countDraws });
    const size = await canvasSize(game.page);
    const facts = screenFacts(size.width, size.height, 420);
    const [first] = replayDrags(size.width, size.height, 420, SEED, 1);
    await settle(game.page);
    await game.page.evaluate(() => { window.tilewickDraws.layer = 0; window.tilewickDraws.canvas = 0; });
    const steps = 60;
    await touchDrag(game.page, toCss(size, first.from.x, first.from.y), toCss(size, first.to.x, first.to.y), steps);
    const draws = await game.page.evaluate(() => ({ ...window.tilewickDraws }));
    console.log(`# WebGL draws over a ${steps}-step drag: ${draws.layer} into the layer, ${draws.canvas} onto the canvas`);
    assert.ok(draws.canvas >= steps, `a draw onto the canvas each frame of the drag: ${JSON.stringify(draws)}`);
    assert.ok(draws.layer > 0, `the board drawn into the layer: ${JSON.stringify(draws)}`);
    assert.ok(draws.layer * 4 < draws.canvas, `the layer drawn now and then only: ${JSON.stringify(draws)}`);
    await settle(game.page);
    await expectBoard(game.page, facts, play(SEED, 1)[1].state.board, 'board after the slow drag');
    assert.deepEqual(game.problems, []);
    await game.context.close();
  });

  test('the sound switch survives a reload', async () => {
    const game = await openGame(env, PHONE, `?seed=${SEED}`);
    const size = await canvasSize(game.page);
    const facts = screenFacts(size.width, size.height, 420);
    const sound = facts.hud.rects.SoundRect;
    const on = await grab(game.page, sound);
    const centre = toCss(size, sound.x + sound.width / 2, sound.y + sound.height / 2);
    await game.page.touchscreen.tap(centre.x, centre.y);
    await waitForFrames(game.page, 10);
    const off = await grab(game.page, sound);
    assert.ok(await difference(env, on, off) > 0.02, 'the icon shows the sound off');
    // Kept in IndexedDB after the flush; the reload reads it before the first frame.
    await settle(game.page);
    await game.page.reload();
    await waitForFrames(game.page, 10);
    assert.ok(await difference(env, off, await grab(game.page, sound)) < 0.01, 'still off after the reload');
    assert.deepEqual(game.problems, []);
    await game.context.close();
  });

  test('sound starts on the first touch once it ends', async () => {
    const game = await openGame(env, PHONE, `?seed=${SEED}`);
    // Chromium under Playwright starts audio without a gesture: take it back to where a phone's
    // browser starts, suspended until the player touches the page.
    await game.page.evaluate(() => Module.SDL2.audioContext.suspend());
    assert.equal(await game.page.evaluate(() => Module.SDL2.audioContext.state), 'suspended');
    await game.page.touchscreen.tap(200, 880);
    await game.page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 5000 });
    assert.deepEqual(game.problems, []);
    await game.context.close();
  });

  test('hiding the page pauses the game as a phone pauses the app: a held piece goes back', async () => {
    const game = await openGame(env, PHONE, `?seed=${SEED}`);
    const size = await canvasSize(game.page);
    const facts = screenFacts(size.width, size.height, 420);
    const slot = slotRect(facts, 0);
    const resting = await grab(game.page, slot);
    // Lift the piece of slot 0 and hold it over the board.
    const finger = await holdFirstPiece(game.page, size, SEED);
    await settle(game.page);
    assert.ok(await difference(env, resting, await grab(game.page, slot)) > 0.01, 'the piece left its slot');
    // The page goes out of sight (as switching apps does), then comes back.
    await game.page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
      Object.defineProperty(document, 'hidden', { value: false, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await settle(game.page);
    assert.ok(await difference(env, resting, await grab(game.page, slot)) < 0.01, 'the piece is back in its slot');
    await finger.letGo();
    assert.deepEqual(game.problems, []);
    await game.context.close();
  });

  test('a page that cannot store says so once and plays on', async () => {
    const context = await env.browser.newContext(PHONE);
    await context.addInitScript(() => { Object.defineProperty(window, 'indexedDB', { value: undefined }); });
    const page = await context.newPage();
    const warnings = [];
    const problems = [];
    page.on('console', (m) => {
      if (m.type() === 'warning' && m.text().startsWith('Tilewick:')) warnings.push(m.text());
      if (m.type() === 'error') problems.push(m.text());
    });
    page.on('pageerror', (e) => problems.push(e.message));
    await page.goto(env.server.url + `?seed=${SEED}`);
    await waitForFrames(page, 10);
    // Flushes that cannot reach IndexedDB: the sound switch, twice.
    const size = await canvasSize(page);
    const sound = screenFacts(size.width, size.height, 420).hud.rects.SoundRect;
    const centre = toCss(size, sound.x + sound.width / 2, sound.y + sound.height / 2);
    for (let i = 0; i < 2; ++i) {
      await page.touchscreen.tap(centre.x, centre.y);
      await waitForFrames(page, 5);
    }
    await waitForFrames(page, 30);
    assert.equal(warnings.filter((w) => w.includes('cannot keep')).length, 1, warnings.join('\n'));
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('a reload with the network cut plays from the service worker', async () => {
    const game = await openGame(env, PHONE, `?seed=${SEED}`);
    // Once the worker is active it holds the build, and the next load goes through it.
    await game.page.evaluate(async () => { await navigator.serviceWorker.ready; });
    await game.context.setOffline(true);
    await game.page.reload();
    await waitForFrames(game.page, 30);
    const size = await canvasSize(game.page);
    await expectBoard(game.page, screenFacts(size.width, size.height, 420), play(SEED, 0)[0].state.board, 'offline');
    assert.deepEqual(game.problems.filter((p) => !/ERR_INTERNET_DISCONNECTED/.test(p)), []);
    await game.context.close();
  });
});

// A phone held sideways shows its turn screen over the game (shell.test.mjs); a desktop browser's
// window of that shape shows the game.
describe('in a wide window (915 x 412)', () => {
  // The desktop window's screen: its play area (full height, centred, half as wide as tall) with the
  // density unknown, so the layout scales to the area.
  const DESKTOP_DPI = 0;
  const playArea = (size) => ({ x: (size.width - size.height / 2) / 2, y: 0, width: size.height / 2, height: size.height });

  test('widening the window re-lays the game', async () => {
    const game = await openGame(env, TALL_WINDOW, `?seed=${SEED}`);
    await game.page.setViewportSize(WIDE_WINDOW.viewport);
    await waitForFrames(game.page, 10);
    const size = await canvasSize(game.page);
    assert.deepEqual([size.width, size.height], [Math.floor(915 * 2.625), Math.floor(412 * 2.625)]);
    await expectBoard(game.page, screenFacts(size.width, size.height, DESKTOP_DPI, playArea(size)), play(SEED, 0)[0].state.board,
                      'board after turning');
    assert.deepEqual(game.problems, []);
    await game.context.close();
  });

  test('the whole game stays on screen, laid out in the phone-shaped area', async () => {
    const game = await openGame(env, WIDE_WINDOW, `?seed=${SEED}`);
    const size = await canvasSize(game.page);
    assert.deepEqual([size.width, size.height], [Math.floor(915 * 2.625), Math.floor(412 * 2.625)]);
    const facts = screenFacts(size.width, size.height, DESKTOP_DPI, playArea(size));
    await expectBoard(game.page, facts, play(SEED, 0)[0].state.board, 'landscape board');
    // What shows: active nodes whose ancestors are all active (the update pill and the game-over card
    // are not).
    const active = new Map(facts.hud.nodes.map((n) => [n.path, n.active]));
    const shows = (n) => n.path.split('/').every((_, i, parts) => active.get(parts.slice(0, i + 1).join('/')) !== false);
    for (const node of facts.hud.nodes.filter((n) => shows(n) && n.path !== 'Hud' && n.path !== 'Hud/Content')) {
      const [left, right] = [node.center.x - node.size.x / 2, node.center.x + node.size.x / 2];
      const [bottom, top] = [node.center.y - node.size.y / 2, node.center.y + node.size.y / 2];
      assert.ok(left >= 0 && right <= size.width && bottom >= 0 && top <= size.height, `${node.path} is on screen`);
    }
    const { layout } = facts;
    assert.ok(layout.TrayCenter.y - layout.TraySlotHeight / 2 >= 0, 'the tray is on screen');
    // The header row's parts stay apart: the brand, the sound switch and the new-game button as drawn
    // (their touch areas may meet).
    const span = (path) => {
      const n = facts.hud.nodes.find((node) => node.path === path);
      return [n.center.x - n.size.x / 2, n.center.x + n.size.x / 2];
    };
    const [brand, sound, newGame] = ['Brand', 'Sound', 'NewGameBorder'].map((n) => span(`Hud/Content/${n}`));
    assert.ok(brand[1] <= sound[0] && sound[1] <= newGame[0], `header parts overlap: ${brand} ${sound} ${newGame}`);
    assert.deepEqual(game.problems, []);
    await game.context.close();
  });
});
