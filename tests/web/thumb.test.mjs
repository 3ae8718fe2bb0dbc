// Thumb-sized targets on a small phone (360 x 640 CSS pixels at pixel ratio 2), by real touch: a
// piece of one cell, narrower than a thumb, turns for a tap 20 CSS px beside it, and Sound and
// Restart take a tap 20 CSS px above their middles, since they stand at least 44 CSS px tall.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { Hand, locate, startLevel } from './bot.mjs';
import { openBrowser, openGame, state, waitState } from './support.mjs';

const smallPhone = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
const beside = 20;  // CSS px from a target's middle: inside a thumb's 44, outside a one-cell piece's 25

let session, game, hand;
before(async () => {
  session = await openBrowser();
  game = await openGame(session.browser, session.origin, { query: '?seed=7', device: smallPhone });
  hand = await Hand.touch(game.page);
  await startLevel(hand);
});
after(async () => { await session?.close(); });

test('a piece of one cell turns for a tap beside it, on either side', async () => {
  const px = beside * hand.pixelsPerCss;
  for (const side of [-1, 1]) {
    const s = await state(game.page);
    const index = s.tray.findIndex((p) => p.whichCube === 1 && p.shown && p.screen[0] > hand.width * 0.2 && p.screen[0] < hand.width * 0.8);
    assert.ok(index >= 0, `no one-cell piece in view: ${JSON.stringify(s.tray.map((p) => [p.whichCube, p.screen]))}`);
    const piece = s.tray[index];
    await hand.tap([piece.screen[0] + side * px, piece.screen[1]]);
    const after = await waitState(game.page, (now, [i, turns]) => now.tray[i].turns !== turns, [index, piece.turns]);
    assert.equal(after.tray[index].turns, (piece.turns + 1) % 4);
    assert.deepEqual(after.tray.filter((p, i) => i !== index).map((p) => p.turns), s.tray.filter((p, i) => i !== index).map((p) => p.turns));
  }
});

test('Sound and Restart take a tap 20 CSS px above their middles', async () => {
  const px = beside * hand.pixelsPerCss;
  const sound = await locate(game.page, 'Btn_Sound');
  await hand.tap([sound[0], sound[1] + px]);
  await game.page.waitForFunction(() => localStorage.getItem('packitup.muted') === '1');
  const restart = await locate(game.page, 'Pel_GameReStart(Clone)');
  await hand.tap([restart[0], restart[1] + px]);
  await waitState(game.page, (s) => s.state === 'Dontoperate');
  assert.deepEqual(game.problems, []);
});
