// The whole game played in the page, as a player plays it: a cycle of levels 1, 2, 3 and 1 again by
// real touch on a phone, and a level by mouse in a desktop browser's window. The player reads its
// targets from the page's state, so it plays whatever the content lays out; at each change of level
// the page must say the level and the screens the game is on.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { Hand, passLevel } from './bot.mjs';
import { desktop, openBrowser, openGame, state, waitState } from './support.mjs';

let session;
before(async () => { session = await openBrowser(); });
after(async () => { await session?.close(); });

const check = (page) => page.evaluate(() => window.packitup.check());

// Passes the level under way and checks what the next one opens with: her talk for its number and
// an empty box, with the packing sound.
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

test('a level played by mouse in a desktop window', async () => {
  const game = await openGame(session.browser, session.origin, { query: '?seed=3', device: desktop });
  try {
    const hand = await Hand.mouse(game.page);
    assert.equal(await passAndCheck(hand, 1), 2);
    assert.deepEqual(game.problems, []);
  } finally {
    await game.close();
  }
});
