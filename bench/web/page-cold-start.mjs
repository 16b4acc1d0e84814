// Whole games in the page from a cold start: each game in a fresh page (a new browser context) of the
// phone the browser tests use, played to its game-over card by touch drags (the moves of the tool's
// `play --policy first`, as replay-script.py turns them into drags), a pause between moves. Every
// frame's main-thread time is the one the page reports (Module.tilewickFrameStats, the step of a
// frame); the frames before the recorder is in (the first ten, the first frame among them) are
// reported apart, from the page's own worst. Prints one JSON line per game (with the clears and the
// highest combo multiplier its moves make) and one for all of them:
//   node bench/web/page-cold-start.mjs [--seeds 1,2,4,9]   (the default seeds' games all clear and combo)
// after a web build (bash scripts/web.sh --test or a build of build-web/; TILEWICK_SITE: another site).
import { PHONE, canvasSize, openGame, play, replayDrags, startBrowser, toCss, touchDrag, waitForFrames } from '../../tests/web/harness.mjs';

// The page's budget for a frame's main thread.
const BUDGET_MS = 6;
// Frames between moves (a player's pause), and after the last one (the card fades in).
const PAUSE_FRAMES = 40;
const CARD_FRAMES = 150;

function seedsOption() {
  const at = process.argv.indexOf('--seeds');
  const text = at < 0 ? '1,2,4,9' : process.argv[at + 1] || '';
  const seeds = text.split(',').map(Number);
  if (!seeds.every((s) => Number.isInteger(s) && s >= 0 && s <= 0xffffffff)) {
    console.error(`page-cold-start: --seeds expects whole numbers from 0 to 4294967295 separated by commas, got '${text}'`);
    process.exit(2);
  }
  return seeds;
}

// A game the tool's policy never ends is cut off here.
const MAX_MOVES = 10000;

// The moves, clears and highest combo multiplier of the seed's game as the tool plays it.
function gameOf(seed) {
  const moves = play(seed, MAX_MOVES).filter((line) => line.event === 'move').map((line) => line.result);
  return {
    moves: moves.length,
    clears: moves.filter((m) => m.rows.length + m.cols.length > 0).length,
    multiplier: Math.max(1, ...moves.map((m) => m.score.multiplier)),
  };
}

// From now on every frame time the page reports is kept in window.frameTimes.
async function recordFrames(page) {
  await page.evaluate(() => {
    const stats = Module.tilewickFrameStats;
    let last = stats.lastMs;
    window.frameTimes = [];
    Object.defineProperty(stats, 'lastMs', {
      get: () => last,
      set: (ms) => {
        last = ms;
        window.frameTimes.push(ms);
      },
    });
  });
}

function summary(times) {
  const sorted = [...times].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * q))];
  return {
    frames: sorted.length,
    worstMs: sorted[sorted.length - 1],
    p99Ms: at(0.99),
    medianMs: at(0.5),
    overBudget: sorted.filter((t) => t > BUDGET_MS).length,
  };
}

async function playGame(env, seed, moves) {
  const game = await openGame(env, PHONE, `?seed=${seed}`);
  try {
    const startMaxMs = await game.page.evaluate(() => Module.tilewickFrameStats.maxMs);
    await recordFrames(game.page);
    const size = await canvasSize(game.page);
    const drags = replayDrags(size.width, size.height, 420, seed, moves);
    for (const drag of drags) {
      await touchDrag(game.page, toCss(size, drag.from.x, drag.from.y), toCss(size, drag.to.x, drag.to.y));
      await waitForFrames(game.page, PAUSE_FRAMES);
    }
    await waitForFrames(game.page, CARD_FRAMES);
    const times = await game.page.evaluate(() => window.frameTimes);
    if (game.problems.length) throw new Error(`the page reported problems: ${game.problems.join('; ')}`);
    return { startMaxMs, times };
  } finally {
    await game.context.close();
  }
}

const seeds = seedsOption();
const env = await startBrowser();
try {
  const all = [];
  let startMaxMs = 0;
  for (const seed of seeds) {
    const game = gameOf(seed);
    const run = await playGame(env, seed, game.moves);
    all.push(...run.times);
    startMaxMs = Math.max(startMaxMs, run.startMaxMs);
    console.log(JSON.stringify({ seed, ...game, startMaxMs: run.startMaxMs, ...summary(run.times) }));
  }
  console.log(JSON.stringify({ games: seeds.length, budgetMs: BUDGET_MS, startMaxMs, ...summary(all) }));
} finally {
  await env.close();
}
