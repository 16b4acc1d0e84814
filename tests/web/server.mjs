// The built site on 127.0.0.1 (an unused port), served as scripts/web.sh serves it to a phone, so the
// browser tests see the real headers. `options` go to the server (scripts/web/server/serve.mjs).
import { startServer, urlFor } from '../../scripts/web/server/serve.mjs';

const HOST = '127.0.0.1';

export async function serve(root, options = {}) {
  const server = await startServer({ ...options, root, host: HOST, port: 0 });
  return { url: urlFor(HOST, server.port), close: server.close };
}
