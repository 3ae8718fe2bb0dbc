// Installable and offline: after one visit the service worker has the whole build, so with the
// network gone (and the server stopped, to be sure) a reload loads the game and it plays.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { Hand, locate } from './bot.mjs';
import { openBrowser, openGame, patience, waitFrames, waitState } from './support.mjs';

let session;
before(async () => { session = await openBrowser(); });
after(async () => { await session?.close(); });

test('after a first visit, the game loads and plays with the network off', async () => {
  const game = await openGame(session.browser, session.origin);
  const { page, context } = game;
  try {
    await waitState(page, (s) => s.frame > 5);
    const cache = await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      const names = await caches.keys();
      const cache = await caches.open(names.find((n) => n.startsWith('packitup-')));
      return { names, files: (await cache.keys()).map((r) => new URL(r.url).pathname) };
    });
    assert.equal(cache.names.length, 1, `caches: ${cache.names}`);
    assert.match(cache.names[0], /^packitup-[0-9a-f]{12}$/);
    for (const file of ['/', '/game.js', '/game.wasm', '/game.data', '/manifest.webmanifest'])
      assert.ok(cache.files.includes(file), `${file} is not cached: ${cache.files}`);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: patience });

    await context.setOffline(true);
    await new Promise((resolve) => session.server.close(resolve));
    game.problems.length = 0;
    await page.reload();
    const talking = await waitState(page, (s) => s.screens.includes('Btn_GameStart(Clone)'));
    assert.equal(talking.level, 1);
    const hand = await Hand.touch(page);
    await hand.tap(await locate(page, 'Btn_GameStart(Clone)'));
    await waitState(page, (s) => s.state === 'select');
    await waitFrames(page, 5);
    assert.deepEqual(game.problems, []);
  } finally {
    await context.setOffline(false);
    await game.close();
  }
});
