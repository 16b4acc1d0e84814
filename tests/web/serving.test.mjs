// How the site is served: the build's compressed copies chosen by Accept-Encoding, with the files' own
// types, revalidated on every load, and nothing from outside the site.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { request } from 'node:http';
import { isIP } from 'node:net';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, test } from 'node:test';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';

import { PHONE, site, startBrowser, waitForFrames } from './harness.mjs';
import { serve } from './server.mjs';

const root = fileURLToPath(new URL('../..', import.meta.url));
const compressSite = join(root, 'app/web/CompressSite.mjs');
// What a phone downloads of the game's code, at most.
const WASM_TRANSFER_GOAL = 700 * 1024;
const DECODE = { br: brotliDecompressSync, gzip: gunzipSync, identity: (bytes) => bytes };

// One request as sent, the path byte for byte (a browser would tidy away its "..").
function get(url, path, headers = {}) {
  const { hostname, port } = new URL(url);
  return new Promise((resolve, reject) => {
    request({ hostname, port, path, headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers,
                                         body: Buffer.concat(chunks) }));
    }).on('error', reject).end();
  });
}

describe('in Chromium on a phone', () => {
  let env;
  before(async () => { env = await startBrowser(); });
  after(async () => { await env.close(); });

  test('the wasm arrives brotli-compressed as application/wasm, revalidated, and the game runs', async () => {
    const context = await env.browser.newContext(PHONE);
    const page = await context.newPage();
    const wasmResponse = page.waitForResponse((r) => new URL(r.url()).pathname === '/tilewick.wasm');
    await page.goto(env.server.url);
    const headers = await (await wasmResponse).allHeaders();
    assert.equal(headers['content-encoding'], 'br');
    assert.equal(headers['content-type'], 'application/wasm');
    assert.equal(headers['cache-control'], 'no-cache');
    assert.equal(headers.vary, 'Accept-Encoding');
    assert.ok(headers.etag && headers['last-modified'], 'the response can be revalidated');
    await waitForFrames(page, 10);

    const timing = await page.evaluate(() => performance.getEntriesByType('resource')
      .find((e) => new URL(e.name).pathname === '/tilewick.wasm').toJSON());
    assert.equal(timing.decodedBodySize, statSync(join(site, 'tilewick.wasm')).size);
    assert.equal(timing.encodedBodySize, statSync(join(site, 'tilewick.wasm.br')).size);
    assert.ok(timing.transferSize > 0 && timing.transferSize < WASM_TRANSFER_GOAL,
              `the wasm took ${timing.transferSize} bytes on the wire (goal: under ${WASM_TRANSFER_GOAL})`);
    await context.close();
  });
});

describe('a site compressed by the build', () => {
  let folder;
  let siteFolder;
  let server;
  const files = {
    'index.html': ['<!doctype html><title>t</title>'.repeat(40), 'text/html'],
    'game.js': ['console.log("tilewick");\n'.repeat(200), 'application/javascript'],
    'game.wasm': [Buffer.concat([Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]), Buffer.alloc(5000, 7)]), 'application/wasm'],
    'app.webmanifest': ['{"name": "Tilewick", "display": "standalone"}'.repeat(20), 'application/manifest+json'],
    'levels/version.json': ['{"versionCode": 1}'.repeat(50), 'application/json'],
  };
  const PICTURE = 'icon.png';
  const compress = () => execFileSync(process.execPath, [compressSite, siteFolder], { encoding: 'utf8' });

  before(async () => {
    folder = mkdtempSync(join(tmpdir(), 'tilewick-serving-'));
    siteFolder = join(folder, 'site');
    mkdirSync(join(siteFolder, 'levels'), { recursive: true });
    for (const [name, [body]] of Object.entries(files)) writeFileSync(join(siteFolder, name), body);
    writeFileSync(join(siteFolder, PICTURE), Buffer.alloc(3000, 1));
    // Beside the site, where no request may reach.
    writeFileSync(join(folder, 'secret.txt'), 'not for the network');
    compress();
    server = await serve(siteFolder);
  });
  after(async () => {
    await server.close();
    rmSync(folder, { recursive: true, force: true });
  });

  test('each file comes in the encoding the request takes, with its own type, always revalidated', async () => {
    const cases = [['', 'identity'], ['gzip', 'gzip'], ['br', 'br'], ['gzip, deflate, br', 'br'], ['identity', 'identity']];
    for (const [name, [body, type]] of Object.entries(files)) {
      for (const [accept, encoding] of cases) {
        const label = `${name} with Accept-Encoding '${accept}'`;
        const response = await get(server.url, `/${name}`, accept ? { 'Accept-Encoding': accept } : {});
        assert.equal(response.status, 200, label);
        assert.equal(response.headers['content-encoding'] || 'identity', encoding, label);
        assert.equal(response.headers['content-type'].split(';')[0], type, label);
        assert.equal(response.headers['cache-control'], 'no-cache', label);
        assert.equal(response.headers.vary, 'Accept-Encoding', label);
        assert.deepEqual(DECODE[encoding](response.body), Buffer.from(body), label);
      }
    }
    const picture = await get(server.url, `/${PICTURE}`, { 'Accept-Encoding': 'gzip, br' });
    assert.equal(picture.headers['content-encoding'], undefined, 'a picture is sent as it is');
    assert.equal(picture.headers['content-type'], 'image/png');
    assert.ok(!existsSync(join(siteFolder, `${PICTURE}.br`)) && !existsSync(join(siteFolder, `${PICTURE}.gz`)));
  });

  test('a stored copy is asked about again and a new build gets through', async () => {
    const br = { 'Accept-Encoding': 'br' };
    const first = await get(server.url, '/game.wasm', br);
    const unchanged = await get(server.url, '/game.wasm', { ...br, 'If-None-Match': first.headers.etag });
    assert.equal(unchanged.status, 304);

    const build = Buffer.concat([Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]), Buffer.alloc(6000, 9)]);
    writeFileSync(join(siteFolder, 'game.wasm'), build);
    compress();
    const fresh = await get(server.url, '/game.wasm', { ...br, 'If-None-Match': first.headers.etag });
    assert.equal(fresh.status, 200);
    assert.notEqual(fresh.headers.etag, first.headers.etag);
    assert.deepEqual(brotliDecompressSync(fresh.body), build);
  });

  test('compressing again rewrites only what changed and drops the copies of a file that went', () => {
    const copies = () => Object.keys(files).flatMap((name) => ['.br', '.gz'].map((suffix) => {
      const stat = statSync(join(siteFolder, name + suffix));
      return `${name}${suffix} ${stat.ino} ${stat.mtimeMs}`;
    }));
    const before = copies();
    compress();
    assert.deepEqual(copies(), before, 'nothing changed, nothing written');
    writeFileSync(join(siteFolder, 'gone.js'), 'let going = 1;');
    compress();
    assert.ok(existsSync(join(siteFolder, 'gone.js.br')) && existsSync(join(siteFolder, 'gone.js.gz')));
    rmSync(join(siteFolder, 'gone.js'));
    compress();
    assert.ok(!existsSync(join(siteFolder, 'gone.js.br')) && !existsSync(join(siteFolder, 'gone.js.gz')));
    // The same bytes give the same copies, wherever and whenever they are made.
    const again = join(folder, 'again');
    mkdirSync(again);
    writeFileSync(join(again, 'game.js'), files['game.js'][0]);
    execFileSync(process.execPath, [compressSite, again]);
    for (const suffix of ['.br', '.gz']) {
      assert.deepEqual(readFileSync(join(again, `game.js${suffix}`)), readFileSync(join(siteFolder, `game.js${suffix}`)));
    }
  });

  test('no request reaches a file outside the site', async () => {
    const secret = readFileSync(join(folder, 'secret.txt'));
    const paths = ['/../secret.txt', '/%2e%2e/secret.txt', '/%2E%2E%2Fsecret.txt', '/levels/..%2f..%2fsecret.txt',
                   '/..%5csecret.txt', '/%2e%2e%5csecret.txt', '/levels/../../secret.txt', '/%252e%252e/secret.txt',
                   '//../secret.txt'];
    for (const path of paths) {
      for (const headers of [{}, { 'Accept-Encoding': 'gzip, br' }]) {
        const response = await get(server.url, path, headers);
        assert.ok(response.status >= 400, `${path} answered ${response.status}`);
        assert.ok(!response.body.includes(secret), `${path} gave the file outside the site`);
      }
    }
    // A path that stays inside is served: the refusals above are about leaving the site.
    assert.equal((await get(server.url, '/levels/../index.html')).status, 200);
  });
});

describe('scripts/web.sh --host', () => {
  test('takes IPv4 and IPv6 literals, as node reads them, and no names', () => {
    const words = ['0.0.0.0', '127.0.0.1', '192.168.1.20', '255.255.255.255', '256.1.1.1', '1.2.3', '1.2.3.4.5',
                   '01.2.3.4', '::', '::1', 'fd00::2', '1::', '1:2:3:4:5:6:7:8', '1:2:3:4:5:6:7:8:9', '1:2:3:4:5:6:7',
                   '1:2:3:4:5:6:7::', '1::2::3', ':1::', '::1:', '12345::', 'ABCD:ef01::1', '::ffff:192.168.1.1',
                   '1:2:3:4:5:6:1.2.3.4', '1:2:3:4:5:6:7:1.2.3.4', '::ffff:1.2.3', 'g::1', 'localhost', '[::1]',
                   '1.2.3.4:80', ':', ''];
    for (const word of words) {
      const taken = spawnSync('bash', ['-c', 'source scripts/web/address.sh && ip_literal "$1"', '-', word],
                              { cwd: root }).status === 0;
      assert.equal(taken, isIP(word) !== 0, `'${word}'`);
    }
  });

  test('refuses anything else before it installs or builds anything, naming the option', () => {
    for (const args of [['--host', 'phone.local'], ['--host'], ['--host', '10.0.0.1;ls']]) {
      const run = spawnSync('bash', ['scripts/web.sh', ...args], { cwd: root, encoding: 'utf8' });
      assert.equal(run.status, 2, args.join(' '));
      assert.match(run.stderr, /--host expects an IPv4 or IPv6 address/);
    }
  });
});
