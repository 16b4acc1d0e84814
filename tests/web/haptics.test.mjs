// Haptics in the page: each kind of feedback the game gives becomes a vibration pattern of its own
// through the browser's vibration interface, and a page without one warns once and plays on.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { PHONE, canvasSize, openGame, play, replayDrags, screenFacts, startBrowser, toCss, touchDrag,
         waitForFrames } from './harness.mjs';

const SEED = 1;

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await env.close(); });

// Waits for the game to answer a drag: the pulses come in the frames after the release.
async function settle(page) {
  await page.waitForTimeout(600);
  await waitForFrames(page, 20);
}

// The seed's first two moves played by touch, with a refused drop first: the first move's piece
// released three cells to the left of its spot, over filled cells of the opening board.
async function playMoves(game) {
  const size = await canvasSize(game.page);
  const { layout } = screenFacts(size.width, size.height, 420);
  const [first, second] = replayDrags(size.width, size.height, 420, SEED, 2);
  const [start, move1, move2] = play(SEED, 2);
  const refusedCells = move1.result.placedCells.map((cell) => cell - 3);
  assert.ok(refusedCells.some((cell) => start.state.board[cell] !== 0), 'the refused spot overlaps filled cells');
  assert.equal(move1.result.rows.length + move1.result.cols.length, 0, 'the first move clears nothing');
  assert.ok(move2.result.rows.length + move2.result.cols.length > 0, 'the second move clears a line');

  const css = (p) => toCss(size, p.x, p.y);
  await touchDrag(game.page, css(first.from), css({ x: first.to.x - 3 * layout.Cell, y: first.to.y }));
  await settle(game.page);
  await touchDrag(game.page, css(first.from), css(first.to));
  await settle(game.page);
  await touchDrag(game.page, css(second.from), css(second.to));
  await settle(game.page);
}

describe('haptics in the page', () => {
  test('a pick-up, a refused drop, a drop and a clear each vibrate with a pattern of their own', async () => {
    const game = await openGame(env, PHONE, `?seed=${SEED}`, { init: () => {
      window.vibrations = [];
      Navigator.prototype.vibrate = function (pattern) { window.vibrations.push(pattern); return true; };
    } });
    await playMoves(game);
    const seen = await game.page.evaluate(() => window.vibrations);
    // Three drags, each a pick-up and then its ending: refused, dropped, cleared.
    assert.equal(seen.length, 6, JSON.stringify(seen));
    const [pickUp, refused, pickUp2, drop, pickUp3, clear] = seen;
    assert.deepEqual([pickUp2, pickUp3], [pickUp, pickUp], 'every pick-up feels the same');
    const kinds = [pickUp, refused, drop, clear].map((p) => JSON.stringify(p));
    assert.equal(new Set(kinds).size, 4, `patterns of their own: ${kinds.join(' ')}`);
    for (const pattern of [pickUp, refused, drop, clear]) {
      assert.ok(Array.isArray(pattern) && pattern.length > 0 && pattern.every((ms) => ms > 0), JSON.stringify(pattern));
      assert.ok(pattern.reduce((a, b) => a + b, 0) <= 250, `short: ${JSON.stringify(pattern)}`);
    }
    assert.deepEqual(game.problems, []);
    await game.context.close();
  });

  test('a page that cannot vibrate says so once, and the game plays on', async () => {
    const game = await openGame(env, PHONE, `?seed=${SEED}`, {
      init: () => { delete Navigator.prototype.vibrate; },
    });
    const disabled = [];
    game.page.on('console', (m) => { if (m.text().startsWith('Haptics disabled: ')) disabled.push(m.text()); });
    await playMoves(game);
    assert.equal(disabled.length, 1, disabled.join('\n'));
    assert.deepEqual(game.problems, []);
    await game.context.close();
  });
});
