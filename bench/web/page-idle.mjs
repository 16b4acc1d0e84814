// The page's main thread while nothing moves: the game in headless Chromium on an emulated phone,
// left alone once its opening has settled, its main-thread task time (Chromium's TaskDuration, every
// task of the page's main thread: animation frames, sound callbacks, timers) counted over IDLE_SECONDS.
// Budget: <= 0.5 % of the time. A benchmark, not a test:
//   node bench/web/page-idle.mjs             (the site of build-web/, or $TILEWICK_SITE)
import { openGame, PHONE, startBrowser } from '../../tests/web/harness.mjs';

const IDLE_SECONDS = 20;
// The opening's animations end well within this; a page that rests says so sooner.
const SETTLE_MS = 3000;
const BUDGET_PERCENT = 0.5;

const env = await startBrowser();
try {
  const { page } = await openGame(env, PHONE);
  await page.waitForFunction(() => Module.tilewickResting === true, null, { timeout: SETTLE_MS }).catch(() => {});
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const metric = async (name) => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === name).value;
  const frames = () => page.evaluate(() => Module.tilewickFrameStats.frames);
  const [task0, frames0] = [await metric('TaskDuration'), await frames()];
  await new Promise((done) => setTimeout(done, IDLE_SECONDS * 1000));
  const [task1, frames1] = [await metric('TaskDuration'), await frames()];
  const taskMs = (task1 - task0) * 1000;
  console.log(JSON.stringify({
    idle_seconds: IDLE_SECONDS,
    task_ms: Number(taskMs.toFixed(1)),
    task_percent: Number((taskMs / (IDLE_SECONDS * 1000) * 100).toFixed(3)),
    budget_percent: BUDGET_PERCENT,
    frames_stepped: frames1 - frames0,
    resting: await page.evaluate(() => Module.tilewickResting === true),
  }));
} finally {
  await env.close();
}
