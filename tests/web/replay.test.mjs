// The same game on every front end. A replay from the docs played in the page with ?replay= gives,
// frame for frame, the very trace packitup-headless writes for it with the same seed and screen;
// and a game played in the page by touch, recorded by the page, plays the same in packitup-headless.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { Hand, locate, pick } from './bot.mjs';
import { assetsDir, canvasGeometry, headlessRunner, openBrowser, openGame, patience, repoDir, state, waitFrames,
         waitState } from './support.mjs';

const docsReplays = ['talk.replay', 'held-piece.replay'];
let session, scratch;
before(async () => {
  const files = Object.fromEntries(docsReplays.map((name) => [name, readFileSync(path.join(repoDir, 'docs/replays', name), 'utf8')]));
  session = await openBrowser({ files });
  scratch = mkdtempSync(path.join(tmpdir(), 'packitup-replay-'));
});
after(async () => {
  await session?.close();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

// packitup-headless's trace of `script`, one parsed object a frame.
function headlessTrace(script, { seed, width, height }) {
  const replay = path.join(scratch, `run-${Math.random().toString(36).slice(2)}.replay`);
  const trace = `${replay}.jsonl`;
  writeFileSync(replay, script);
  execFileSync(headlessRunner, ['--assets', assetsDir, '--seed', String(seed), '--screen', String(width), String(height),
                                '--replay', replay, '--trace', trace], { stdio: ['ignore', 'ignore', 'inherit'] });
  return readFileSync(trace, 'utf8').trim().split('\n').map((line) => JSON.parse(line));
}

// The page's trace, once it holds at least `count` frames.
async function pageTrace(page, count) {
  await page.waitForFunction((n) => window.packitup.trace.length >= n, count, { timeout: patience * 3, polling: 200 });
  return (await page.evaluate(() => window.packitup.trace)).map((line) => JSON.parse(line));
}

function assertSameFrames(actual, expected, what) {
  for (let i = 0; i < expected.length; ++i)
    assert.deepEqual(actual[i], expected[i], `${what}: frame ${i + 1} differs`);
}

for (const name of docsReplays) {
  test(`docs/replays/${name} in the page gives packitup-headless's trace, frame for frame`, async () => {
    const game = await openGame(session.browser, session.origin, { query: `?seed=7&trace&replay=${name}` });
    try {
      await waitFrames(game.page, 1);
      const geometry = await canvasGeometry(game.page);
      const expected = headlessTrace(readFileSync(path.join(repoDir, 'docs/replays', name), 'utf8'),
                                     { seed: 7, width: geometry.bufferWidth, height: geometry.bufferHeight });
      assert.ok(expected.length > 50, `packitup-headless played only ${expected.length} frames`);
      assertSameFrames(await pageTrace(game.page, expected.length), expected, name);
      assert.deepEqual(game.problems, []);
    } finally {
      await game.close();
    }
  });
}

// Played in the page by touch, recorded by the page, and played again in packitup-headless: frame
// for frame the same game. `play` is what the finger does once the level is open.
async function recordedGamePlaysTheSame(seed, play) {
  const game = await openGame(session.browser, session.origin, { query: `?seed=${seed}&trace` });
  try {
    const { page } = game;
    const hand = await Hand.touch(page);
    await waitState(page, (s) => s.screens.includes('Btn_GameStart(Clone)'));
    await hand.tap(await locate(page, 'Btn_GameStart(Clone)'));
    await waitState(page, (s) => s.state === 'select');
    await waitFrames(page, 30);
    await play(page, hand);
    await waitFrames(page, 10);

    const replay = await page.evaluate(() => window.packitup.replay());
    const header = /--seed (\d+) --screen (\d+) (\d+)/.exec(replay);
    assert.ok(header, `the replay does not say how to play it: ${replay.slice(0, 200)}`);
    assert.equal(header[1], String(seed));
    const played = await pageTrace(page, 1);
    const replayed = headlessTrace(replay, { seed, width: header[2], height: header[3] });
    assert.ok(replayed.length > 100 && played.length >= replayed.length, `${replayed.length} frames replayed of ${played.length}`);
    assert.ok(replayed.some((f) => f.held), 'the replayed game never held a piece');
    assertSameFrames(played, replayed, 'the recorded game');
    assert.deepEqual(game.problems, []);
    return { replay, played };
  } finally {
    await game.close();
  }
}

const pieceInView = async (page, hand) =>
  (await state(page)).tray.find((p) => p.shown && p.screen[0] > hand.width * 0.15 && p.screen[0] < hand.width * 0.85);

test('a game played by touch in the page, as the page recorded it, plays the same in packitup-headless', async () => {
  await recordedGamePlaysTheSame(5, async (page, hand) => {
    assert.ok(await pick(hand, await pieceInView(page, hand)), 'the flick held nothing');
    await hand.by(101, 0);
    await hand.by(0, 101);
    await hand.up();
  });
});

test('a game with a cancelled touch, as the page recorded it, plays the same in packitup-headless', async () => {
  const { replay } = await recordedGamePlaysTheSame(6, async (page, hand) => {
    assert.ok(await pick(hand, await pieceInView(page, hand)), 'the flick held nothing');
    await hand.by(101, 0);
    await hand.fingers.cancel();
    hand.fingers.down.clear();
    await waitState(page, (s) => s.held === null);
    assert.ok(await pick(hand, await pieceInView(page, hand)), 'the second flick held nothing');
    await hand.by(0, 101);
    await hand.up();
  });
  assert.match(replay, /^touch cancel$/m);
});

