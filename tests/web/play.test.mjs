// The whole game played in the page, as a player plays it: a cycle of levels 1, 2, 3 and 1 again by
// real touch on a phone, and a level by mouse in a desktop browser's window. The player reads its
// targets from the page's state, so it plays whatever the content lays out.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { Hand, passLevel } from './bot.mjs';
import { desktop, openBrowser, openGame } from './support.mjs';

let session;
before(async () => { session = await openBrowser(); });
after(async () => { await session?.close(); });

test('a cycle of the three levels and round again, played by touch', async () => {
  const game = await openGame(session.browser, session.origin, { query: '?seed=7' });
  try {
    const hand = await Hand.touch(game.page);
    const levels = [1];
    for (let i = 0; i < 3; ++i) levels.push(await passLevel(hand));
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
    assert.equal(await passLevel(hand), 2);
    assert.deepEqual(game.problems, []);
  } finally {
    await game.close();
  }
});
