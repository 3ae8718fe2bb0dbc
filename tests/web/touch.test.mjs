// Touch in the middle of a drag, the ways a phone sends it: a second finger that comes and goes, a
// touch the browser cancels (a call, a system gesture: the piece goes back), the phone turned to
// landscape. Each must leave the game sound: the held piece resolved, every cell 0 or 1, the three
// records of packed pieces parallel, and the drawing buffer fitted to the new shape.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { Hand, locate, pick } from './bot.mjs';
import { canvasGeometry, openBrowser, openGame, state, toCss, waitFrames, waitState } from './support.mjs';

let session, game, hand;
before(async () => {
  session = await openBrowser();
  game = await openGame(session.browser, session.origin, { query: '?seed=11' });
  hand = await Hand.touch(game.page);
  await waitState(game.page, (s) => s.screens.includes('Btn_GameStart(Clone)'));
  await hand.tap(await locate(game.page, 'Btn_GameStart(Clone)'));
  await waitState(game.page, (s) => s.state === 'select');
  await waitFrames(game.page, 60);
});
after(async () => { await session?.close(); });

const check = () => game.page.evaluate(() => window.packitup.check());

// A held piece, one cell along from where it appeared.
async function holdAPiece() {
  const s = await state(game.page);
  const piece = s.tray.find((p) => p.shown && p.screen[0] > hand.width * 0.15 && p.screen[0] < hand.width * 0.85);
  assert.ok(piece, `no tray piece in view: ${JSON.stringify(s.tray)}`);
  assert.ok(await pick(hand, piece), `the flick on ${piece.name} held nothing`);
  await hand.by(101, 0);
}

// After the trouble, the game must take a plain touch and release again and be sound.
async function expectSound(what) {
  assert.equal(await check(), '', `${what}: ${await check()}`);
  await waitFrames(game.page, 3);
  if ((await state(game.page)).held) {
    // A piece still held (a cancelled touch keeps it) is resolved by the next touch and release.
    await hand.down([hand.width / 2, hand.height * 0.6]);
    await hand.by(0, 101);
    await hand.up();
    await waitFrames(game.page, 3);
  }
  const after = await state(game.page);
  assert.equal(after.held, null, `${what}: a piece is still held`);
  assert.equal(await check(), '', `${what}: ${await check()}`);
  assert.ok(['select', 'Set'].includes(after.state), `${what}: state ${after.state}`);
}

const cases = [
  ['a second finger comes, drags and lifts first', async (fingers) => {
    const geometry = await canvasGeometry(game.page);
    const second = toCss(geometry, [hand.width * 0.8, hand.height * 0.5]);
    await fingers.start(2, second);
    await waitFrames(game.page, 1);
    for (let i = 1; i <= 3; ++i) {
      await fingers.move(2, { x: second.x - 30 * i, y: second.y - 30 * i });
      await waitFrames(game.page, 1);
    }
    await fingers.end(2);
    await waitFrames(game.page, 1);
    await hand.by(0, 101);
    await hand.up();
  }],
  ['the first finger lifts while a second one stays', async (fingers) => {
    const geometry = await canvasGeometry(game.page);
    await fingers.start(2, toCss(geometry, [hand.width * 0.2, hand.height * 0.7]));
    await waitFrames(game.page, 1);
    await fingers.end(1);
    await waitFrames(game.page, 2);
    await fingers.move(2, toCss(geometry, [hand.width * 0.3, hand.height * 0.75]));
    await waitFrames(game.page, 1);
    await fingers.end(2);
  }],
  ['the browser cancels the touch', async (fingers) => {
    const before = (await state(game.page)).tray.length;
    await fingers.cancel();
    // The piece goes back to its slot, shown again, as a release over no valid spot.
    const back = await waitState(game.page, (s) => s.held === null && s.state === 'select');
    assert.equal(back.tray.length, before);
    assert.ok(back.tray.every((p) => p.shown), `a piece is still hidden: ${JSON.stringify(back.tray)}`);
    assert.deepEqual(game.problems, []);
  }],
  ['the phone turns to landscape and back', async () => {
    await game.page.setViewportSize({ width: 844, height: 390 });
    await waitFrames(game.page, 2);
    await hand.by(0, 50);
    await hand.by(-101, 0);
    await hand.up();
    await waitFrames(game.page, 2);
    const landscape = await canvasGeometry(game.page);
    assert.equal(landscape.bufferHeight, 780);
    assert.ok(Math.abs(landscape.bufferWidth / landscape.bufferHeight - 9 / 16) < 0.01, `${landscape.bufferWidth} x 780`);
    await game.page.setViewportSize({ width: 390, height: 844 });
    await waitFrames(game.page, 2);
    assert.deepEqual([(await canvasGeometry(game.page)).bufferWidth, (await canvasGeometry(game.page)).bufferHeight], [780, 1688]);
  }],
];

for (const [what, trouble] of cases) {
  test(`mid-drag, ${what}: the game stays sound`, async () => {
    await holdAPiece();
    await trouble(hand.fingers);
    hand.fingers.down.clear();
    await expectSound(what);
  });
}
