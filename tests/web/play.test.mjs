// The whole game played in the page, as a player plays it: a cycle of levels 1, 2, 3 and 1 again by
// real touch on a phone, and a level by mouse in a desktop browser's window. The player reads its
// targets from the page's state, so it plays whatever the content lays out; at each change of level
// the page must say the level and the screens the game is on.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { Hand, finishLevel, locate, passLevel, pick, startLevel, trayAtRest } from './bot.mjs';
import { canvasGeometry, desktop, openBrowser, openGame, state, toCss, waitFrames, waitState } from './support.mjs';

let session;
before(async () => { session = await openBrowser(); });
after(async () => { await session?.close(); });

const check = (page) => page.evaluate(() => window.packitup.check());

// Passes the level under way and checks what the next one opens with: her talk for its number, an
// empty box, the game not yet taking moves, and the packing records sound.
async function passAndCheck(hand, level) {
  const next = await passLevel(hand);
  const s = await waitState(hand.page, (now) => now.screens.includes('TalkUI(Clone)'));
  assert.equal(s.level, next, `level ${level} went on to ${next}, but the talk is for ${s.level}`);
  assert.deepEqual(s.box.filled, [], `level ${next} opened with a box already packed`);
  assert.equal(s.state, 'Dontoperate', `level ${next} opened in state ${s.state}`);
  assert.equal(await check(hand.page), '');
  return next;
}

test('a cycle of the three levels and round again, played by touch', async () => {
  const game = await openGame(session.browser, session.origin, { query: '?seed=7' });
  try {
    const hand = await Hand.touch(game.page);
    assert.equal((await waitState(game.page, (s) => s.screens.includes('TalkUI(Clone)'))).level, 1);
    const levels = [1];
    for (let i = 0; i < 3; ++i) levels.push(await passAndCheck(hand, levels.at(-1)));
    assert.deepEqual(levels, [1, 2, 3, 1]);
    assert.deepEqual(game.problems, []);
  } finally {
    await game.close();
  }
});

// One page, its tests in turn: the first starts level 1, the second plays it through, the third
// plays on in level 2.
describe('by mouse in a desktop window', () => {
  let game, hand;
  before(async () => {
    game = await openGame(session.browser, session.origin, { query: '?seed=3', device: desktop });
    hand = await Hand.mouse(game.page);
  });
  after(async () => { await game?.close(); });

  // A press that no move led to (the cursor rested while the page laid the canvas out anew, say)
  // happens where the button went down, not where the cursor last moved.
  test('a press counts where it happens, though the cursor was last seen elsewhere', async () => {
    const { page } = game;
    await waitState(page, (s) => s.screens.includes('TalkUI(Clone)'));
    await hand.tap(await locate(page, 'TalkUI(Clone)'));
    await waitState(page, (s) => s.screens.includes('Btn_GameStart(Clone)'));
    const geometry = await canvasGeometry(page);
    const elsewhere = toCss(geometry, [hand.width * 0.1, hand.height * 0.9]);
    const start = toCss(geometry, await locate(page, 'Btn_GameStart(Clone)'));
    const cdp = await page.context().newCDPSession(page);
    const mouse = (type, { x, y }) => cdp.send('Input.dispatchMouseEvent', { type, x, y, button: 'left', clickCount: 1 });
    await page.mouse.move(elsewhere.x, elsewhere.y);
    await waitFrames(page, 1);
    await mouse('mousePressed', start);
    await waitFrames(page, 1);
    await mouse('mouseReleased', start);
    const s = await waitState(page, (now, giveUp) => now.state === 'select' || now.frame > giveUp, (await state(page)).frame + 60);
    assert.equal(s.state, 'select', 'the press on the start button did not start the level');
  });

  test('a level played through', async () => {
    const next = await finishLevel(hand, await trayAtRest(game.page, (s) => s.tray.length > 0));
    assert.equal(next, 2);
    assert.deepEqual(game.problems, []);
  });

  // The canvas fills only the middle of a landscape window, and a drag may well end beside it.
  test('a button released beside the canvas lets go of the held piece', async () => {
    const { page } = game;
    let s = await startLevel(hand);
    const piece = s.tray.find((p) => p.shown && p.screen[0] > hand.width * 0.1 && p.screen[0] < hand.width * 0.9);
    assert.ok(await pick(hand, piece), `the flick on ${piece.name} held nothing`);
    const geometry = await canvasGeometry(page);
    const beside = { x: geometry.left / 2, y: geometry.top + geometry.height / 2 };
    await page.mouse.move(beside.x, beside.y, { steps: 4 });
    await page.mouse.up();
    s = await waitState(page, (now) => now.held === null && now.state === 'select');
    assert.equal(await check(page), '');

    // The game took the release: the next press and flick pick a piece again.
    const next = s.tray.find((p) => p.shown && p.screen[0] > hand.width * 0.1 && p.screen[0] < hand.width * 0.9);
    assert.ok(await pick(hand, next), `after the release beside the canvas, the flick on ${next.name} held nothing`);
    await hand.up();
    await waitState(page, (now) => now.held === null);
    assert.deepEqual(game.problems, []);
  });
});
