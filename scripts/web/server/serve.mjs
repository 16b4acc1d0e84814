// The built site over HTTP: scripts/web.sh serves it to a phone with this, and the browser tests load
// the game from it, so both see the same headers.
//   node scripts/web/server/serve.mjs --root DIR [--host ADDRESS] [--port P]
// The server is npm's http-server. It hands out the .br or .gz copy the build wrote beside a file when
// the request's Accept-Encoding takes it (brotli first), with the file's own content type
// (application/wasm for the game), answers nothing outside its root and lists no folders.
import { createRequire } from 'node:module';
import { isIPv4, isIPv6 } from 'node:net';
import { networkInterfaces } from 'node:os';
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';

const httpServer = createRequire(import.meta.url)('http-server');

// Every response must be checked with the server before it is used again (its ETag and Last-Modified
// answer a 304 while the file is the same), so a browser never takes an old build's tilewick.wasm as
// fresh. The answer depends on Accept-Encoding, which caches are told.
const CACHE_CONTROL = 'no-cache';
const HEADERS = { Vary: 'Accept-Encoding' };
const EVERY_ADDRESS = ['0.0.0.0', '::'];

// Serves `root` on `host`:`port` (0: an unused port) and answers the port it got. `log`, if given, is
// called with each finished request, its response and the response's content encoding.
export async function startServer({ root, host = '127.0.0.1', port = 0, log } = {}) {
  const server = httpServer.createServer({
    root,
    cache: CACHE_CONTROL,
    brotli: true,
    gzip: true,
    showDir: 'false', // (http-server reads this one as a string)
    headers: { ...HEADERS }, // (it adds its own to the object it is given)
    // (It calls this as a request comes in, with its own stream in front of node's response, and again
    // with the error when it found no file.)
    logFn: log && ((request, { response }, error) => {
      if (!error) response.on('finish', () => log(request, response, response.getHeader('content-encoding')));
    }),
  }).server;
  await new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => {
      server.off('error', fail);
      done();
    });
  });
  return {
    port: server.address().port,
    close: () => new Promise((done) => {
      server.close(done);
      server.closeAllConnections(); // (a browser's open keep-alive connections would hold it)
    }),
  };
}

// The address for a URL: IPv6 in brackets.
export function urlFor(address, port) {
  return `http://${isIPv6(address) ? `[${address}]` : address}:${port}/`;
}

// The addresses another device opens for a server on `host`: the machine's own network addresses when
// it listens on all of them (IPv4 ones only for 0.0.0.0; IPv6 link-local ones need a zone a browser's
// address bar does not take), else `host` itself.
export function addressesToOpen(host) {
  if (!EVERY_ADDRESS.includes(host)) return [host];
  return Object.values(networkInterfaces()).flat()
    .filter((a) => !a.internal && (host === '::' || isIPv4(a.address)) && !a.address.startsWith('fe80:'))
    .map((a) => a.address);
}

async function main() {
  // (http-server's stream layer reads a field node calls deprecated, and node says so on every start.)
  process.noDeprecation = true;
  const { values } = parseArgs({ options: { root: { type: 'string' }, host: { type: 'string', default: '127.0.0.1' },
                                            port: { type: 'string', default: '8080' } } });
  const { root, host } = values;
  if (!root) throw new Error('--root DIR is needed');
  const { port } = await startServer({
    root, host, port: Number(values.port),
    log: (request, response, encoding) =>
      console.log(`[web] ${request.method} ${request.url} ${response.statusCode}${encoding ? ` ${encoding}` : ''}`),
  });
  const open = addressesToOpen(host);
  console.log(`[web] serving ${root} on ${host} port ${port} (Ctrl-C stops); open:`);
  for (const address of open) console.log(`[web]   ${urlFor(address, port)}`);
  if (EVERY_ADDRESS.includes(host)) {
    if (open.length === 0) console.log('[web]   (none: this machine has no network address)');
    console.log(`[web]   on this machine: ${urlFor('127.0.0.1', port)}`);
  }
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  main().catch((error) => {
    console.error(`serve.mjs: ${error.message}`);
    process.exit(1);
  });
}
