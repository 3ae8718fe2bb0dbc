// Serves the web game's folder over HTTP, on Node's standard library alone.
//
//   node scripts/web-server.mjs [--host ADDRESS] [--port N] [DIR]      (defaults: 127.0.0.1, 8080, build/web)
//
// .wasm goes out as application/wasm, so the browser compiles it while it downloads. The page and
// the service worker are never cached by the browser (a new build must be seen at once: the worker
// then brings the rest up to date); every other file is cached. Ctrl-C stops it.
// Tests import startServer() and serve on a free port.
import { createServer } from 'node:http';
import { createReadStream, promises as fs } from 'node:fs';
import path from 'node:path';
import { networkInterfaces } from 'node:os';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.replay': 'text/plain; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
};
const neverCached = new Set(['index.html', 'sw.js']);

// The file a request names inside `root`, or null when it names none (or tries to leave it).
async function fileFor(root, urlPath) {
  let relative;
  try {
    relative = decodeURIComponent(urlPath.split('?')[0]);
  } catch {
    return null;
  }
  if (relative.endsWith('/')) relative += 'index.html';
  const file = path.resolve(root, '.' + path.posix.normalize('/' + relative));
  if (file !== root && !file.startsWith(root + path.sep)) return null;
  try {
    const stat = await fs.stat(file);
    return stat.isFile() ? { file, size: stat.size } : null;
  } catch {
    return null;
  }
}

async function answer(root, request, response) {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  const found = await fileFor(root, request.url);
  if (!found) {
    response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('Not found\n');
    return;
  }
  const name = path.basename(found.file);
  response.writeHead(200, {
    'Content-Type': types[path.extname(name)] ?? 'application/octet-stream',
    'Content-Length': found.size,
    'Cache-Control': neverCached.has(name) ? 'no-cache, no-store, must-revalidate' : 'public, max-age=31536000',
  });
  if (request.method === 'HEAD') {
    response.end();
    return;
  }
  createReadStream(found.file).pipe(response);
}

// Serves `dir` on host:port (port 0: any free one). Resolves to the server once it listens.
export function startServer({ dir = 'build/web', host = '127.0.0.1', port = 8080 } = {}) {
  const root = path.resolve(dir);
  const server = createServer((request, response) => {
    answer(root, request, response).catch(() => {
      if (!response.headersSent) response.writeHead(500);
      response.end();
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

// This machine's IPv4 addresses on its networks, for a phone to reach.
function lanAddresses() {
  return Object.values(networkInterfaces()).flat().filter((a) => a && a.family === 'IPv4' && !a.internal).map((a) => a.address);
}

function parseArguments(argv) {
  const options = { dir: 'build/web', host: '127.0.0.1', port: 8080 };
  for (let i = 0; i < argv.length; ++i) {
    const arg = argv[i];
    if (arg === '--host' && argv[i + 1]) options.host = argv[++i];
    else if (arg === '--port' && /^\d+$/.test(argv[i + 1] ?? '')) options.port = Number(argv[++i]);
    else if (!arg.startsWith('--')) options.dir = arg;
    else throw new Error(`unknown argument ${arg}; usage: web-server.mjs [--host ADDRESS] [--port N] [DIR]`);
  }
  return options;
}

if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) {
  try {
    const options = parseArguments(process.argv.slice(2));
    const server = await startServer(options);
    const { port } = server.address();
    console.log(`Pack It Up is served on http://${options.host === '0.0.0.0' ? '127.0.0.1' : options.host}:${port}/`);
    if (options.host === '0.0.0.0') {
      for (const address of lanAddresses()) console.log(`  from a phone on the same network: http://${address}:${port}/`);
    }
    console.log('Ctrl-C stops it.');
    // Open keep-alive connections would hold a graceful close: the files are all read-only.
    process.on('SIGINT', () => process.exit(0));
  } catch (error) {
    console.error(`web-server: ${error.message}`);
    process.exit(1);
  }
}
