// The page's store of statistics and the sound switch, in Debian's Chromium: the game's own IndexedDB
// database, shared by the tabs of the page, put right when what it holds cannot be used.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import {
  PHONE, canvasSize, openGame, play, replayDrags, screenFacts, startBrowser, toCss, touchDrag, waitForFrames,
} from './harness.mjs';

// Where players' browsers hold the store: these names are kept for good.
const STORE = { database: 'tilewick', objects: 'preferences', record: 'store', aside: 'unreadable' };
// Where the build before kept it: emscripten's IndexedDB file system under SDL's preference folder.
const PREVIOUS = { database: '/libsdl', objects: 'FILE_DATA', file: '/libsdl/fenwoodhale/tilewick/preferences.txt' };
const GAMES = 'tilewick.stats.games';
const SOUND = 'tilewick.sound';
const CANNOT_KEEP = 'Tilewick: this page cannot keep statistics and the sound switch';

let env;
// The first seed whose game ends within a few moves and clears a line: its moves, its end and its
// drags on the phone's screen.
let short;
before(async () => {
  env = await startBrowser();
  const MAX_MOVES = 4;
  for (let seed = 0; !short; ++seed) {
    const lines = play(seed, MAX_MOVES);
    const end = lines[lines.length - 1].state;
    if (end.isOver && end.lines > 0) short = { seed, moves: lines.length - 1, end };
  }
  const size = { width: Math.floor(PHONE.viewport.width * PHONE.deviceScaleFactor),
                 height: Math.floor(PHONE.viewport.height * PHONE.deviceScaleFactor) };
  short.drags = replayDrags(size.width, size.height, 420, short.seed, short.moves);
});
after(async () => { await env.close(); });

const query = () => `?seed=${short.seed}`;

// Plays the short game to its end, in front of the context's other tabs (a hidden tab gets no frames).
async function finishGame(page) {
  await page.bringToFront();
  const size = await canvasSize(page);
  for (const drag of short.drags) {
    await touchDrag(page, toCss(size, drag.from.x, drag.from.y), toCss(size, drag.to.x, drag.to.y));
    await waitForFrames(page, 20);
  }
}

// The value under `key` in a store's text (the game's "key=value" lines), or undefined.
function valueIn(text, key) {
  const line = (text || '').split('\n').find((l) => l.startsWith(key + '='));
  return line === undefined ? undefined : Number(line.slice(key.length + 1));
}

// Waits until the tab's store holds `value` under `key`: a write that landed, or the record it read.
async function waitForKept(page, key, value) {
  await page.waitForFunction(({ key, value }) => {
    const text = Module.tilewickStore && Module.tilewickStore.text;
    return typeof text === 'string' && text.includes('\n' + key + '=' + value + '\n');
  }, { key, value }, { timeout: 60000 });
}

// Page helpers for IndexedDB as promises: opened(name, version, upgrade), finished(transaction).
function indexedDbHelpers() {
  window.opened = (name, version, upgrade) => new Promise((resolve, reject) => {
    const request = version ? indexedDB.open(name, version) : indexedDB.open(name);
    request.onupgradeneeded = () => upgrade && upgrade(request.result, request.transaction);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
  window.finished = (transaction) => new Promise((resolve, reject) => {
    transaction.oncomplete = resolve;
    transaction.onabort = () => reject(transaction.error);
  });
}

// Runs `setup(arg)` in a page of the site's origin where no game runs.
async function onOrigin(context, setup, arg) {
  const page = await context.newPage();
  await page.goto(env.server.url + 'manifest.webmanifest');
  await page.evaluate(indexedDbHelpers);
  await page.evaluate(setup, arg);
  await page.close();
}

// What the origin's IndexedDB holds: the names of its databases and, of the store's, its object
// stores, the record and the entry kept aside.
async function storedIn(page) {
  await page.evaluate(indexedDbHelpers);
  return page.evaluate(async (STORE) => {
    const names = (await indexedDB.databases()).map((d) => d.name).sort();
    if (!names.includes(STORE.database)) return { names };
    const db = await opened(STORE.database);
    const objects = db.transaction(STORE.objects).objectStore(STORE.objects);
    const get = (key) => new Promise((resolve) => { objects.get(key).onsuccess = (e) => resolve(e.target.result); });
    const held = { names, objectStores: Array.from(db.objectStoreNames).sort(),
                   record: await get(STORE.record), aside: await get(STORE.aside) };
    db.close();
    return held;
  }, STORE);
}

describe('the page keeps statistics and the sound switch', () => {
  test('two tabs that each finish a game leave both games counted', async () => {
    const a = await openGame(env, PHONE, query());
    const b = await openGame(env, PHONE, query(), { context: a.context });
    await finishGame(a.page);
    await waitForKept(a.page, GAMES, 1);
    // Tab b read the store before a's game: its write is refused and goes again on top of a's.
    assert.equal(await b.page.evaluate(() => Module.tilewickStore.text), null);
    await finishGame(b.page);
    await waitForKept(b.page, GAMES, 2);
    const held = await storedIn(b.page);
    assert.deepEqual(held.names, [STORE.database], 'no other database was made');
    assert.equal(valueIn(held.record.text, GAMES), 2);
    assert.equal(valueIn(held.record.text, 'tilewick.stats.totalLines'), 2 * short.end.lines);
    assert.equal(valueIn(held.record.text, 'tilewick.stats.best'), short.end.score);
    assert.equal(valueIn(held.record.text, 'tilewick.stats.bestCombo'), short.end.bestCombo);
    for (const tab of [a, b]) {
      assert.deepEqual(tab.problems, []);
      assert.deepEqual(tab.warnings, []);
    }
    await a.context.close();
  });

  // What another program (or damage) left where the store belongs: `entry` under the record's key, or
  // a database made by `setup` (run in a page of the origin with the IndexedDB helpers).
  const putEntry = async ({ STORE, entry }) => {
    const db = await opened(STORE.database, 1, (d) => d.createObjectStore(STORE.objects));
    const t = db.transaction(STORE.objects, 'readwrite');
    t.objectStore(STORE.objects).put(entry, STORE.record);
    await finished(t);
    db.close();
  };
  const DAMAGES = [
    { what: 'an entry that is not a record', entry: 'a note' },
    { what: 'a record of the wrong types', entry: { text: 7, version: 'two' } },
    { what: 'text that does not parse', entry: { text: 'tilewick-preferences-1 0 0\ngarbage\n', version: 3 } },
    { what: 'the database without the object store', otherStore: true,
      setup: async ({ STORE }) => {
        (await opened(STORE.database, 1, (d) => d.createObjectStore('other'))).close();
      } },
    { what: 'an object store of another layout',
      setup: async ({ STORE }) => {
        const db = await opened(STORE.database, 1, (d) => d.createObjectStore(STORE.objects, { keyPath: 'id' }));
        const t = db.transaction(STORE.objects, 'readwrite');
        t.objectStore(STORE.objects).put({ id: STORE.record, text: 'x' });
        await finished(t);
        db.close();
      } },
    { what: 'a higher version made by something else', otherStore: true,
      setup: async ({ STORE }) => {
        (await opened(STORE.database, 7, (d) => d.createObjectStore('other'))).close();
      } },
  ];

  test('what the store cannot use is put right: a game finished afterwards is kept over a reload', async () => {
    for (const damage of DAMAGES) {
      const context = await env.browser.newContext(PHONE);
      await onOrigin(context, damage.setup || putEntry, { STORE, entry: damage.entry });
      const game = await openGame(env, null, query(), { context });
      await finishGame(game.page);
      await waitForKept(game.page, GAMES, 1);
      await game.page.reload();
      await waitForFrames(game.page, 10);
      assert.equal(valueIn(await game.page.evaluate(() => Module.tilewickStore.text), GAMES), 1, damage.what);

      const held = await storedIn(game.page);
      assert.equal(valueIn(held.record.text, GAMES), 1, damage.what);
      assert.deepEqual(held.aside, damage.entry, `${damage.what}: not kept aside as it was`);
      if (damage.otherStore) assert.ok(held.objectStores.includes('other'), `${damage.what}: another's object store went`);
      const expected = damage.entry === undefined ? 0 : 1;
      assert.equal(game.warnings.length, expected, `${damage.what}: ${game.warnings.join('\n')}`);
      if (expected) assert.match(game.warnings[0], new RegExp(`^\\[Tilewick\\] .*"${STORE.aside}"`), damage.what);
      assert.deepEqual(game.problems, [], damage.what);
      await context.close();
    }
  });

  test('statistics the build before kept carry over once, and its database is only read', async () => {
    // The store's text as the game writes it, from a game finished in a context of its own.
    const first = await openGame(env, PHONE, query());
    await finishGame(first.page);
    await waitForKept(first.page, GAMES, 1);
    const text = await first.page.evaluate(() => Module.tilewickStore.text);
    await first.context.close();

    const context = await env.browser.newContext(PHONE);
    const previousFile = async ({ PREVIOUS, text }) => {
      const db = await opened(PREVIOUS.database, 21, (d) => d.createObjectStore(PREVIOUS.objects)
        .createIndex('timestamp', 'timestamp', { unique: false }));
      const t = db.transaction(PREVIOUS.objects, 'readwrite');
      t.objectStore(PREVIOUS.objects).put({ timestamp: new Date(), mode: 0o100644, contents: new TextEncoder().encode(text) },
                                         PREVIOUS.file);
      await finished(t);
      db.close();
    };
    await onOrigin(context, previousFile, { PREVIOUS, text });
    const game = await openGame(env, null, query(), { context });
    assert.equal(await game.page.evaluate(() => Module.tilewickStore.text), text, 'not carried over');
    await finishGame(game.page);
    await waitForKept(game.page, GAMES, 2);
    await game.page.reload();
    await waitForFrames(game.page, 10);
    assert.equal(valueIn(await game.page.evaluate(() => Module.tilewickStore.text), GAMES), 2, 'carried over again');
    await game.page.evaluate(indexedDbHelpers);
    const file = await game.page.evaluate(async (PREVIOUS) => {
      const db = await opened(PREVIOUS.database);
      const read = db.transaction(PREVIOUS.objects).objectStore(PREVIOUS.objects).get(PREVIOUS.file);
      const entry = await new Promise((resolve) => { read.onsuccess = () => resolve(read.result); });
      db.close();
      return new TextDecoder().decode(entry.contents);
    }, PREVIOUS);
    assert.equal(file, text, 'the previous database was changed');
    assert.deepEqual(game.warnings, []);
    assert.deepEqual(game.problems, []);
    await context.close();
  });

  // Ways the storage is full: the origin's quota (the browser's own refusal, when a transaction
  // commits), and a put that throws as a full storage's may. Each fills it in a running game's page and
  // answers how to make room again.
  const FULL = [
    { what: 'a quota the store does not fit in',
      fill: async (page) => {
        const cdp = await page.context().newCDPSession(page);
        const origin = new URL(env.server.url).origin;
        await cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 1 });
        return () => cdp.send('Storage.overrideQuotaForOrigin', { origin });
      } },
    { what: 'a put that throws QuotaExceededError',
      fill: async (page) => {
        await page.evaluate(() => {
          const put = IDBObjectStore.prototype.put;
          IDBObjectStore.prototype.put = function () {
            throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
          };
          window.makeRoom = () => { IDBObjectStore.prototype.put = put; };
        });
        return () => page.evaluate(() => window.makeRoom());
      } },
  ];

  test('a full storage says so once, the game plays on, and a later flush keeps what it could not', async () => {
    for (const full of FULL) {
      const game = await openGame(env, PHONE, query());
      const size = await canvasSize(game.page);
      const { rects } = screenFacts(size.width, size.height, 420).hud;
      const tap = async (rect) => {
        const centre = toCss(size, rect.x + rect.width / 2, rect.y + rect.height / 2);
        await game.page.touchscreen.tap(centre.x, centre.y);
        await waitForFrames(game.page, 10);
      };
      const makeRoom = await full.fill(game.page);
      try {
        // Three flushes that find no room: the switch off and on again, and a finished game.
        await tap(rects.SoundRect);
        await tap(rects.SoundRect);
        await finishGame(game.page);
        for (let frames = 0; !game.warnings.length && frames < 600; ++frames) await waitForFrames(game.page, 1);
        assert.ok(game.warnings.length > 0 && game.warnings[0].startsWith(CANNOT_KEEP), `${full.what}: ${game.warnings}`);
        assert.equal(await game.page.evaluate(() => Module.tilewickStore.text), null, `${full.what}: something was kept`);
      } finally {
        await makeRoom();
      }
      // The game plays on (the card takes "Play again" once it has been up a moment: 40 frames are more
      // than that at the browser's pace), and the next flush, the switch turned off, keeps the game
      // that could not be kept too.
      await waitForFrames(game.page, 40);
      await tap(rects.PlayAgainRect);
      await tap(rects.SoundRect);
      await waitForKept(game.page, GAMES, 1);
      assert.equal(valueIn(await game.page.evaluate(() => Module.tilewickStore.text), SOUND), 0, full.what);
      assert.equal(game.warnings.length, 1, `${full.what}: ${game.warnings.join('\n')}`);
      assert.deepEqual(game.problems, [], full.what);
      await game.context.close();
    }
  });
});
