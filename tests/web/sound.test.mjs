// The page's sound and the phone's buzz. The browser lets a page play only once the player has
// touched it, so the audio context is running after the first real touch and not before. A pick
// and a pack buzz a short tick and a refusal a double one, exactly as the trace says they sounded;
// muted, nothing sounds or buzzes, and the mute is still on after a reload. Where the browser
// has no Web Audio and blocks the page's storage, the game plays on all the same.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { Hand, locate, pick } from './bot.mjs';
import { openBrowser, openGame, patience, phone, state, waitFrames, waitState } from './support.mjs';

const tick = [15];
const doubleTick = [15, 60, 15];

let session;
before(async () => { session = await openBrowser(); });
after(async () => { await session?.close(); });

// A test browser has nothing to buzz: each call is kept in window.buzzes instead.
function stubVibrate() {
  window.buzzes = [];
  Object.defineProperty(Navigator.prototype, 'vibrate', {
    configurable: true,
    value: (pattern) => { window.buzzes.push(pattern); return true; },
  });
}

const audioState = (page) => page.evaluate(() => window.packitup.audioState());
const buzzes = (page) => page.evaluate(() => window.buzzes.splice(0));
const traceLength = (page) => page.evaluate(() => window.packitup.trace.length);
// The effects started in the frames traced since frame `from`, one list a frame that started any.
const soundsSince = (page, from) => page.evaluate(
  (n) => window.packitup.trace.slice(n).map((line) => JSON.parse(line).sounds).filter((sounds) => sounds.length > 0), from);

async function tapButton(hand, name) {
  const at = await locate(hand.page, name);
  assert.ok(at, `no ${name} on screen`);
  await hand.tap(at);
  await waitFrames(hand.page, 2);
}

// A tap on her talk skips it to the start button, which a second tap presses.
async function startPlaying(hand) {
  await waitState(hand.page, (s) => s.screens.includes('TalkUI(Clone)'));
  await waitFrames(hand.page, 4);
  await tapButton(hand, 'TalkUI(Clone)');
  await waitState(hand.page, (s) => s.screens.includes('Btn_GameStart(Clone)'));
  await tapButton(hand, 'Btn_GameStart(Clone)');
  await waitState(hand.page, (s) => s.state === 'select');
  await waitFrames(hand.page, 60);  // the tray comes in
}

// Picks a tray piece in view; its held state.
async function pickOne(hand) {
  const s = await state(hand.page);
  const piece = s.tray.find((p) => p.shown && p.screen[0] > hand.width * 0.15 && p.screen[0] < hand.width * 0.85);
  assert.ok(piece, `no tray piece in view: ${JSON.stringify(s.tray)}`);
  const held = await pick(hand, piece);
  assert.ok(held, `the flick on ${piece.name} held nothing`);
  return held;
}

// Drags the held piece one cell at a time round the box until the spot under it takes it.
async function findASpot(hand) {
  const steps = [[101, 0], [0, 101], [-101, 0], [-101, 0], [0, -101], [0, -101], [101, 0], [101, 0]];
  for (const [dx, dy] of steps) {
    if ((await state(hand.page)).held?.valid) return;
    await hand.by(dx, dy);
    await waitFrames(hand.page, 1);
  }
  assert.ok((await state(hand.page)).held?.valid, 'no spot near the middle of the box takes the held piece');
}

// The buzzes the page should have made for these frames' sounds: at most one a frame.
function buzzesFor(frames) {
  return frames.flatMap((sounds) => {
    if (sounds.includes('refused')) return [doubleTick];
    return sounds.includes('pick') || sounds.includes('pack') ? [tick] : [];
  });
}

test('the first touch lets the page play; picks, refusals and packs buzz; muted nothing does, reloaded too', async () => {
  const context = await session.browser.newContext(phone);
  await context.addInitScript(stubVibrate);
  const game = await openGame(session.browser, session.origin, { query: '?seed=3&trace', context });
  try {
    const { page } = game;
    const hand = await Hand.touch(page);
    await waitState(page, (s) => s.screens.includes('TalkUI(Clone)'));
    assert.notEqual(await audioState(page), 'running', 'the page may not play before the player has touched it');

    const from = await traceLength(page);
    await startPlaying(hand);
    await page.waitForFunction(() => window.packitup.audioState() === 'running', null, { timeout: patience });

    // Taken back down into the bottom strip, a pick is refused; the next one goes into the box.
    await pickOne(hand);
    await hand.move([hand.at[0], hand.height * 0.04]);
    await hand.up();
    await waitFrames(page, 3);
    assert.equal((await state(page)).held, null, 'the pick taken back is still held');
    await pickOne(hand);
    await findASpot(hand);
    await hand.up();
    await waitFrames(page, 3);
    const heard = await soundsSince(page, from);
    for (const sound of ['pick', 'refused', 'pack'])
      assert.ok(heard.some((sounds) => sounds.includes(sound)), `no ${sound} among ${JSON.stringify(heard)}`);
    assert.deepEqual(await buzzes(page), buzzesFor(heard), `the buzzes for ${JSON.stringify(heard)}`);

    // Muted: a pick is silent and still; the page keeps the mute and a reload finds it on.
    await tapButton(hand, 'Btn_Sound');
    for (let visit = 0; visit < 2; ++visit) {
      const mark = await traceLength(page);
      await pickOne(hand);
      await hand.up();
      await waitFrames(page, 3);
      assert.deepEqual(await soundsSince(page, mark), [], `visit ${visit + 1}: muted, something sounded`);
      assert.deepEqual(await buzzes(page), [], `visit ${visit + 1}: muted, the phone buzzed`);
      if (visit === 0) {
        await page.reload();
        await startPlaying(hand);
      }
    }
    await tapButton(hand, 'Btn_Sound');
    assert.equal(await page.evaluate(() => localStorage.getItem('packitup.muted')), '0', 'the sound back on is not kept');
    assert.deepEqual(game.problems, []);
  } finally {
    await context.close();
  }
});

test('without Web Audio and with the page\'s storage blocked the game plays on, its mute working', async () => {
  const context = await session.browser.newContext(phone);
  await context.addInitScript(stubVibrate);
  await context.addInitScript(() => {
    delete window.AudioContext;
    delete window.webkitAudioContext;
    Object.defineProperty(window, 'localStorage', { get() { throw new DOMException('blocked', 'SecurityError'); } });
  });
  const game = await openGame(session.browser, session.origin, { query: '?seed=3&trace', context });
  try {
    const { page } = game;
    const hand = await Hand.touch(page);
    await startPlaying(hand);
    assert.equal(await audioState(page), 'none');
    for (const muted of [false, true]) {
      const mark = await traceLength(page);
      await pickOne(hand);
      await hand.up();
      await waitFrames(page, 3);
      const heard = await soundsSince(page, mark);
      assert.equal(heard.some((sounds) => sounds.includes('pick')), !muted, `muted ${muted}: ${JSON.stringify(heard)}`);
      assert.deepEqual(await buzzes(page), buzzesFor(heard), `muted ${muted}: the buzzes for ${JSON.stringify(heard)}`);
      await tapButton(hand, 'Btn_Sound');
    }
    assert.deepEqual(game.problems, []);
  } finally {
    await context.close();
  }
});

// The keys come from anywhere in the page: M switches the sound, once however long it is held,
// and W held is the game's own, as the recording shows.
test('M switches the sound off and on again; W held is recorded down, then up', async () => {
  const game = await openGame(session.browser, session.origin, { query: '?seed=3' });
  try {
    const { page } = game;
    const hand = await Hand.touch(page);
    await startPlaying(hand);
    const muted = () => page.evaluate(() => localStorage.getItem('packitup.muted'));
    for (const expected of ['1', '0']) {
      await page.keyboard.down('m');
      await waitFrames(page, 2);
      await page.keyboard.down('m');  // as the browser repeats a held key
      await waitFrames(page, 2);
      await page.keyboard.up('m');
      await waitFrames(page, 2);
      assert.equal(await muted(), expected, 'a press of M did not switch the sound');
    }
    await page.keyboard.down('w');
    await waitFrames(page, 3);
    await page.keyboard.up('w');
    await waitFrames(page, 3);
    const keys = (await page.evaluate(() => window.packitup.replay())).split('\n').filter((line) => line.startsWith('key'));
    assert.deepEqual(keys, ['key W down', 'key W up']);
    assert.deepEqual(game.problems, []);
  } finally {
    await game.close();
  }
});
