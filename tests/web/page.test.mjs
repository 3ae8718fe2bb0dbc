// The page on a phone: it loads from the local server with no error and no missing file, shows
// its loading notice until the first frame, draws a real picture into a drawing buffer sized for
// the screen, and reports her talk through window.packitup.state(). A landscape window shows the
// portrait game centred, with the scene's colours around it; a browser without WebGL 2 is told so.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { canvasGeometry, colourCount, decodePng, desktop, frames, openBrowser, openGame, patience, phone, pixel, state,
         waitFrames, waitState, webDir } from './support.mjs';

let session;
before(async () => { session = await openBrowser(); });
after(async () => { await session?.close(); });

describe('on a phone', () => {
  let game;
  before(async () => { game = await openGame(session.browser, session.origin); });
  after(async () => { await game?.close(); });

  test('draws her talk, with the loading notice gone and nothing missing', async () => {
    const { page, problems } = game;
    const talking = await waitState(page, (s) => s.girl.line.length > 20);
    assert.ok(talking.screens.includes('TalkUI(Clone)'), `screens: ${talking.screens}`);
    assert.equal(talking.level, 1);
    await waitFrames(page, 5);
    assert.equal(await page.locator('#notice').isHidden(), true, 'the loading notice is still up');

    const shot = decodePng(await page.locator('#canvas').screenshot());
    assert.ok(colourCount(shot) > 200, `the frame looks blank: ${colourCount(shot)} colours`);
    assert.deepEqual(problems, []);
  });

  test('sizes the drawing buffer to the CSS size times at most 2, and follows a resize', async () => {
    const { page } = game;
    const portrait = await canvasGeometry(page);
    assert.deepEqual([portrait.width, portrait.height], [390, 844]);
    assert.deepEqual([portrait.bufferWidth, portrait.bufferHeight], [780, 1688]);

    await page.setViewportSize({ width: 360, height: 740 });
    await waitFrames(page, 3);
    const smaller = await canvasGeometry(page);
    assert.deepEqual([smaller.bufferWidth, smaller.bufferHeight], [720, 1480]);
    const reported = await state(page);
    assert.ok(reported.frame > 0);
    await page.setViewportSize(phone.viewport);
    await waitFrames(page, 3);
  });

  test('serves a manifest whose icons exist', async () => {
    const { page } = game;
    const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
    assert.equal(manifest.orientation, 'portrait');
    assert.ok(manifest.name && manifest.theme_color);
    for (const icon of manifest.icons) {
      const status = await page.evaluate(async (src) => (await fetch(src)).status, icon.src);
      assert.equal(status, 200, icon.src);
    }
  });
});

test('in a landscape window, the portrait game is centred with the scene around it', async () => {
  const game = await openGame(session.browser, session.origin, { device: { ...desktop, viewport: { width: 1280, height: 720 } } });
  try {
    const { page } = game;
    // The page reads the scene's edges once the loading screen is gone and her talk is up.
    await waitState(page, (s) => s.screens.includes('TalkUI(Clone)'));
    await page.waitForFunction(() => document.documentElement.style.getPropertyValue('--scene') !== '');
    await waitFrames(page, 2);
    const canvas = await canvasGeometry(page);
    assert.ok(canvas.height === 720 && Math.abs(canvas.width - (720 * 9) / 16) < 1, `canvas ${canvas.width} x ${canvas.height}`);
    assert.ok(Math.abs(canvas.left + canvas.width / 2 - 640) < 1, 'the canvas is not centred');
    // A desktop window is no phone held sideways: nothing asks to turn it.
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('upright')).display), 'none');

    // Around the game the page shows what the scene shows at its edges, not a colour of its own.
    const shot = decodePng(await page.screenshot());
    const margin = Math.floor(canvas.left / 2);
    for (const y of [30, 690]) {
      const outside = pixel(shot, margin, y);
      const edge = pixel(shot, canvas.left + 2, y);
      const gap = Math.max(...outside.map((c, i) => Math.abs(c - edge[i])));
      assert.ok(gap < 40, `at y ${y} the page shows ${outside} beside the scene's ${edge}`);
    }
    assert.deepEqual(game.problems, []);
  } finally {
    await game.close();
  }
});

// Sideways in a browser tab the game would be a thin column with thumb targets half their size:
// it asks to be turned upright over the dimmed game, and turned back, play goes on where it was.
test('a phone turned sideways is asked to turn upright, and play goes on once it is', async () => {
  const game = await openGame(session.browser, session.origin);
  try {
    const { page } = game;
    await waitState(page, (s) => s.screens.includes('TalkUI(Clone)'));
    const shown = () => page.evaluate(() => {
      const upright = document.getElementById('upright');
      const box = upright.getBoundingClientRect();
      return getComputedStyle(upright).display !== 'none' && box.width >= innerWidth && box.height >= innerHeight;
    });
    assert.equal(await shown(), false);
    await page.setViewportSize({ width: 844, height: 390 });
    await page.waitForFunction(() => getComputedStyle(document.getElementById('upright')).display !== 'none');
    assert.equal(await shown(), true);
    assert.match(await page.textContent('#upright'), /upright/);
    const framesSideways = await frames(page);
    await page.setViewportSize(phone.viewport);
    await page.waitForFunction(() => getComputedStyle(document.getElementById('upright')).display === 'none');
    await waitFrames(page, 2);
    assert.ok((await frames(page)) > framesSideways, 'the game stopped');
    const canvas = await canvasGeometry(page);
    assert.deepEqual([canvas.bufferWidth, canvas.bufferHeight], [780, 1688]);
    assert.deepEqual(game.problems, []);
  } finally {
    await game.close();
  }
});

test('where WebGL 2 is missing, the page says so and loads no game', async () => {
  const context = await session.browser.newContext(phone);
  await context.addInitScript(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
    };
  });
  const game = await openGame(session.browser, session.origin, { context, query: '?thread=page' });
  try {
    const { page } = game;
    await page.locator('#message', { hasText: 'WebGL 2' }).waitFor({ timeout: patience });
    assert.equal(await page.locator('#notice').isVisible(), true);
    assert.equal(await frames(page), 0);
    assert.equal(await page.evaluate(() => !!document.querySelector('script[src="game.js"]')), false);
  } finally {
    await context.close();
  }
});

// A browser whose workers have no animation frames (or no WebGL 2 on a canvas handed over): the
// worker hands the game back, and the page plays it itself, on a canvas of its own.
test('where a worker cannot draw, the page plays the game itself', async () => {
  const context = await session.browser.newContext(phone);
  const js = readFileSync(path.join(webDir, 'game.js'), 'utf8');
  await context.route('**/game.js', (route) => route.fulfill({
    contentType: 'text/javascript',
    body: `if (typeof importScripts == 'function') self.requestAnimationFrame = undefined;\n${js}`,
  }));
  const game = await openGame(session.browser, session.origin, { context });
  try {
    const { page } = game;
    await waitState(page, (s) => s.frame > 5);
    assert.equal(await page.evaluate(() => window.packitup.thread), 'page');
    assert.deepEqual(await page.evaluate(() => window.packitup.screen), [780, 1688]);
    assert.deepEqual(game.problems, []);
  } finally {
    await context.close();
  }
});

// The content file served damaged: the page says the game could not start and why, and draws nothing.
// A fault in a packed file points into its one line, since the page's copy has no line breaks.
describe('with a damaged content file', () => {
  const cooked = readFileSync(path.join(webDir, 'game.data'));
  // The scene is the archive's last file: its path, the count of its bytes, then the bytes,
  // which begin with the count of its objects.
  let sceneStart = cooked.lastIndexOf('Scene.json') + 'Scene.json'.length;
  while (cooked[sceneStart] >= 0x80) ++sceneStart;
  const noObjects = Buffer.from(cooked);
  noObjects[sceneStart + 1] = 0;  // a scene of no object, its bytes still there
  const otherBuild = Buffer.from(cooked);
  otherBuild[4] ^= 1;  // the first byte after "PKCC": the fingerprint of the build's fields
  const cases = [
    ['cut short', cooked.subarray(0, cooked.length - 100), /could not start: the content file is damaged: byte \d+: cut short/],
    ['with a fault in the scene', noObjects, /could not start: content error: assets\/Scene\.json: damaged cooked content, byte \d+: /],
    ['cooked by another build', otherBuild, /could not start: the content file is damaged: it was cooked by another build of the game/],
  ];
  for (const [name, body, message] of cases) {
    test(name, async () => {
      const context = await session.browser.newContext({ ...phone, serviceWorkers: 'block' });
      await context.route('**/game.data', (route) => route.fulfill({ body, contentType: 'application/octet-stream' }));
      const game = await openGame(session.browser, session.origin, { context });
      try {
        const { page } = game;
        await page.locator('#message', { hasText: 'could not start' }).waitFor({ timeout: patience });
        assert.match(await page.locator('#message').textContent(), message);
        assert.equal(await page.locator('#notice').isVisible(), true);
        assert.equal(await frames(page), 0);
      } finally {
        await context.close();
      }
    });
  }
});

// Every way the page can fail says, in the page's own notice, what failed and what to do; the
// text wraps inside the page and shows no raw bytes.
describe('when something the page needs is broken', () => {
  const wasm = readFileSync(path.join(webDir, 'game.wasm'));
  const js = readFileSync(path.join(webDir, 'game.js'));
  const noise = Buffer.from(Array.from({ length: 4000 }, (_, i) => (i * 131 + 7) % 256));
  const notWasm = /could not start: its code, game\.wasm, is missing or damaged \(.+\)\. Reloading will not mend it/;
  const cases = [
    ['game.data random bytes', 'game.data', { body: noise }, '', /could not start: the content file is damaged: /],
    ['game.wasm missing', 'game.wasm', { status: 404, body: 'no such file' }, '', notWasm],
    ['game.wasm cut short', 'game.wasm', { body: wasm.subarray(0, 5000), contentType: 'application/wasm' }, '', notWasm],
    ['game.wasm not wasm', 'game.wasm', { body: '<html>not here</html>', contentType: 'application/wasm' }, '', notWasm],
    ['game.js cut short', 'game.js', { body: js.subarray(0, js.length >> 1), contentType: 'text/javascript' }, '',
     /could not start: its script, game\.js, is damaged \(.+\)\. Reloading will not mend it/],
    ['a replay over 32 MB', 'big.replay', { body: 'wait 1\n'.repeat(5_000_000) }, '?replay=big.replay',
     /could not start: the replay is 35000000 bytes, more than the 33554432 \(32 MB\) a replay script may hold/],
    ['a replay that fails while playing', 'fails.replay', { body: 'wait 2\nclick Nope\n' }, '?replay=fails.replay',
     /^The replay stopped at line 2: no UI object named 'Nope'$/],
  ];
  for (const [name, file, response, query, message] of cases) {
    test(name, async () => {
      const context = await session.browser.newContext({ ...phone, serviceWorkers: 'block' });
      await context.route(`**/${file}`, (route) => route.fulfill(response));
      const game = await openGame(session.browser, session.origin, { context, query });
      try {
        const { page } = game;
        await page.waitForFunction(() => {
          const text = document.getElementById('message').textContent;
          return !document.getElementById('notice').hidden && !/^Loading/.test(text);
        }, null, { timeout: patience });
        const text = await page.locator('#message').textContent();
        assert.match(text, message);
        assert.doesNotMatch(text, /[\u0000-\u001f\u007f-\u009f\ufffd]/, 'raw bytes in the message');
        const fits = await page.evaluate(() => {
          const m = document.getElementById('message');
          return m.scrollWidth <= m.clientWidth && m.getBoundingClientRect().right <= innerWidth;
        });
        assert.ok(fits, 'the message runs off the page');
        // A game that stopped draws no more frames.
        const stoppedAt = await frames(page);
        await page.waitForTimeout(300);
        assert.equal(await frames(page), stoppedAt);
      } finally {
        await context.close();
      }
    });
  }
});

// Headless Chromium never hides a page itself, so the test tells the page what a phone's browser
// tells it when the tab goes to the background or the screen locks: document.hidden and the event.
test('while the page is hidden no frame is drawn, and back on screen the game goes on where it was', async () => {
  const game = await openGame(session.browser, session.origin, { query: '?trace' });
  try {
    const { page } = game;
    await waitState(page, (s) => s.frame > 10);
    const setHidden = (hidden) => page.evaluate((h) => {
      for (const [name, value] of [['hidden', h], ['visibilityState', h ? 'hidden' : 'visible']])
        Object.defineProperty(document, name, { configurable: true, get: () => value });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    // A game in a worker hears of it a moment later, and the page of its frames a moment after.
    await page.waitForTimeout(300);
    const hiddenAt = await frames(page);
    // Animation frames still come (a phone's browser would stop them); the game draws none.
    await page.evaluate(() => new Promise((resolve) => {
      let left = 30;
      const tick = () => (--left > 0 ? requestAnimationFrame(tick) : resolve());
      requestAnimationFrame(tick);
    }));
    await page.waitForTimeout(1500);
    assert.equal(await frames(page), hiddenAt, 'frames were drawn while hidden');

    await setHidden(false);
    await waitFrames(page, 3);
    const trace = (await page.evaluate(() => window.packitup.trace)).map((line) => JSON.parse(line));
    const last = trace.findIndex((f) => f.frame === hiddenAt);
    const before = trace[last], back = trace[last + 1];
    assert.ok(before && back, 'the trace has the frames around the pause');
    assert.ok(back.t - before.t < 0.02, `the first frame back moved the game on by ${back.t - before.t} s`);
    assert.deepEqual(game.problems, []);
  } finally {
    await game.close();
  }
});
