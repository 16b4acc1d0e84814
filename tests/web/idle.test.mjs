// The page at rest: with nothing moving it steps no frames, and what the player does next wakes it.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import {
  PHONE, canvasSize, difference, grab, holdFirstPiece, openGame, screenFacts, scoreRect, slotRect, startBrowser, waitForFrames,
} from './harness.mjs';

const SEED = 1;
// Long enough for the game to step dozens of frames, were it stepping.
const WATCH_MS = 500;

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await env.close(); });

const frames = (page) => page.evaluate(() => Module.tilewickFrameStats.frames);
const resting = (page) => page.waitForFunction(() => Module.tilewickResting === true, null, { timeout: 30000 });

describe('a page with nothing moving', () => {
  test('steps no frames, and a touch right after picks a piece up and plays it', async () => {
    const game = await openGame(env, PHONE, `?seed=${SEED}`);
    const size = await canvasSize(game.page);
    const facts = screenFacts(size.width, size.height, 420);
    const slot = slotRect(facts, 0);

    // The opening settles, and the page stops stepping.
    await resting(game.page);
    const still = await frames(game.page);
    await game.page.waitForTimeout(WATCH_MS);
    assert.equal(await frames(game.page), still, 'no frame while nothing moves');
    // The sound rests too: its context is suspended while silent.
    await game.page.waitForFunction(() => Module.SDL2.audioContext.state === 'suspended', null, { timeout: 30000 });
    const slotAtRest = await grab(game.page, slot);
    const scoreAtRest = await grab(game.page, scoreRect(facts));

    // The first touch after the rest lifts the piece of slot 0 and holds it over the board.
    const finger = await holdFirstPiece(game.page, size, SEED);
    assert.ok(await frames(game.page) > still, 'the touch woke the page');
    // The pick-up's sound wakes the sound, before the finger has lifted (a lift resumes it on its own).
    await game.page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 30000 });
    await waitForFrames(game.page, 30);
    assert.ok(await difference(env, slotAtRest, await grab(game.page, slot)) > 0.01, 'the piece left its slot');

    // Let go over the first move's spot: the piece is placed, the score changes, and the page rests again.
    await finger.letGo();
    await waitForFrames(game.page, 120);
    await resting(game.page);
    assert.ok(await difference(env, scoreAtRest, await grab(game.page, scoreRect(facts))) > 0.005, 'the score shows a new number');
    assert.deepEqual(game.problems, []);
    await game.context.close();
  });

  test('wakes for its turn screen and for a resize', async () => {
    const game = await openGame(env, PHONE, `?seed=${SEED}`);
    await resting(game.page);
    for (const poke of [
      () => { document.getElementById('turn').hidden = false; document.dispatchEvent(new Event('tilewick-turn')); },
      () => { document.getElementById('turn').hidden = true; document.dispatchEvent(new Event('tilewick-turn')); },
      () => window.dispatchEvent(new Event('resize')),
    ]) {
      const before = await frames(game.page);
      await game.page.evaluate(poke);
      await game.page.waitForFunction((n) => Module.tilewickFrameStats.frames > n, before, { timeout: 30000 });
      await resting(game.page);
    }
    assert.deepEqual(game.problems, []);
    await game.context.close();
  });
});
