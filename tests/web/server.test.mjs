// The server of ./play --web, on a folder of its own: the types the browser needs, the page and the
// service worker never cached, everything else cached, and nothing outside the folder served.
import assert from 'node:assert/strict';
import { mkdtempSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { startServer } from '../../scripts/web-server.mjs';

let dir, server, port;
before(async () => {
  const parent = mkdtempSync(path.join(tmpdir(), 'packitup-server-'));
  dir = path.join(parent, 'web');
  mkdirSync(dir);
  writeFileSync(path.join(parent, 'secret.txt'), 'not for the browser');
  for (const name of ['index.html', 'sw.js', 'game.js', 'game.wasm', 'game.data', 'manifest.webmanifest', 'icon-192.png'])
    writeFileSync(path.join(dir, name), `contents of ${name}`);
  server = await startServer({ dir, port: 0 });
  port = server.address().port;
});
after(async () => {
  await new Promise((resolve) => server.close(resolve));
  rmSync(path.dirname(dir), { recursive: true, force: true });
});

// The raw path goes out as it is written, so that ".." reaches the server undone.
function get(rawPath, method = 'GET') {
  return new Promise((resolve, reject) => {
    const req = request({ host: '127.0.0.1', port, path: rawPath, method }, (res) => {
      let body = '';
      res.on('data', (chunk) => { body += chunk; });
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body }));
    });
    req.on('error', reject);
    req.end();
  });
}

test('each file goes out with its type, and only the page and the worker are never cached', async () => {
  const cases = [
    ['/', 'text/html', 'never', 'index.html'],
    ['/index.html', 'text/html', 'never', 'index.html'],
    ['/index.html?seed=4&replay=x.replay', 'text/html', 'never', 'index.html'],
    ['/sw.js', 'text/javascript', 'never', 'sw.js'],
    ['/game.js', 'text/javascript', 'cached', 'game.js'],
    ['/game.wasm', 'application/wasm', 'cached', 'game.wasm'],
    ['/game.data', 'application/octet-stream', 'cached', 'game.data'],
    ['/manifest.webmanifest', 'application/manifest+json', 'cached', 'manifest.webmanifest'],
    ['/icon-192.png', 'image/png', 'cached', 'icon-192.png'],
  ];
  for (const [url, type, caching, file] of cases) {
    const res = await get(url);
    assert.equal(res.status, 200, url);
    assert.ok(res.headers['content-type'].startsWith(type), `${url}: ${res.headers['content-type']}`);
    assert.equal(res.body, `contents of ${file}`, url);
    const cacheControl = res.headers['cache-control'];
    if (caching === 'never') assert.match(cacheControl, /no-store/, url);
    else assert.match(cacheControl, /max-age=[1-9]/, url);
  }
});

test('a missing file, a way out of the folder and a bad escape are answered 404; other methods 405', async () => {
  for (const url of ['/nothing.js', '/../secret.txt', '/%2e%2e/secret.txt', '/..%2fsecret.txt', '/%E0%A4%A', '/%00']) {
    const res = await get(url);
    assert.equal(res.status, 404, url);
    assert.doesNotMatch(res.body, /not for the browser/, url);
  }
  assert.equal((await get('/index.html', 'POST')).status, 405);
  const head = await get('/game.wasm', 'HEAD');
  assert.equal(head.status, 200);
  assert.equal(head.body, '');
});
