// The game in WebKit and in Gecko, as in Chromium: it starts, a flick picks a piece, the piece
// packs, a cancelled touch gives the piece in hand back, and the sound switch switches. WebKit is
// the engine of every browser on an iPhone; its driver's pointer is a mouse, which plays as a
// finger does. Runs under scripts/in-a-window (see CMakeLists.txt).
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { startServer } from '../../scripts/web-server.mjs';
import { Hand, locate, pick, playBestMove, startLevel } from './bot.mjs';
import { openFirefox, openWebKit, touch } from './engines.mjs';
import { canvasGeometry, state, toCss, waitFrames, waitState, webDir } from './support.mjs';

const engines = [['WebKit', openWebKit], ['Gecko', openFirefox]];
const size = { width: 390, height: 844 };

let server, origin;
before(async () => {
  server = await startServer({ dir: webDir, port: 0 });
  origin = `http://127.0.0.1:${server.address().port}`;
});
after(async () => {
  server?.closeAllConnections();
  if (server?.listening) await new Promise((resolve) => server.close(resolve));
});

const pieceInView = (s, hand) => s.tray.find((p) => p.shown && p.screen[0] > hand.width * 0.15 && p.screen[0] < hand.width * 0.85);

for (const [engine, open] of engines) {
  describe(engine, () => {
    let page, hand;
    before(async () => { page = await open(`${origin}/?seed=7`, size); });
    after(async () => { await page?.close(); });

    test('it starts: the loading notice goes, she talks, and the start button begins play', async () => {
      hand = await Hand.mouse(page);
      assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('notice')).visibility), 'hidden');
      const s = await startLevel(hand);
      assert.equal(s.state, 'select');
      assert.ok(s.tray.length > 0);
    });

    test('a flick picks a piece, and back at the row it is given up', async () => {
      const piece = pieceInView(await state(page), hand);
      assert.ok(piece, 'no piece in view');
      assert.ok(await pick(hand, piece), `the flick on ${piece.name} held nothing`);
      await hand.move([hand.width / 2, hand.height * 0.05]);
      await hand.up();
      const back = await waitState(page, (s) => s.held === null && s.state === 'select');
      assert.ok(back.tray.every((p) => p.shown));
    });

    test('a piece dragged over the box packs', async () => {
      const before = await state(page);
      const after = await playBestMove(hand, before);
      assert.equal(after.box.packed, before.box.packed + 1);
      assert.ok(after.fill > before.fill);
    });

    test('a cancelled touch gives the piece in hand back', async () => {
      const s = await state(page);
      const piece = pieceInView(s, hand);
      const geometry = await canvasGeometry(page);
      const css = (point) => { const c = toCss(geometry, point); return [c.x, c.y]; };
      await touch(page, 'touchstart', css(piece.screen));
      await waitFrames(page, 2);
      await touch(page, 'touchmove', css([piece.screen[0], piece.screen[1] + 70]));
      await waitFrames(page, 2);
      await touch(page, 'touchmove', css([hand.width / 2, hand.height * 0.55]));
      await waitState(page, (now) => now.held !== null);
      await touch(page, 'touchcancel', css([hand.width / 2, hand.height * 0.55]));
      const back = await waitState(page, (now) => now.held === null && now.state === 'select');
      assert.equal(back.box.packed, s.box.packed);
      assert.ok(back.tray.every((p) => p.shown));
    });

    test('the sound switch switches the sound off and on, and the page keeps it', async () => {
      for (const muted of ['1', '0']) {
        await hand.tap(await locate(page, 'Btn_Sound'));
        await page.waitForFunction((m) => localStorage.getItem('packitup.muted') === m, muted);
      }
    });
  });
}
