// The first frame the page draws, read back from the canvas in the frame's own task: the game's
// own first picture, the loading screen over the whole canvas with its line in the middle, and
// not a canvas left blank or half drawn by what the game set up before it. The page draws it
// before it reads the rest of the content; the game's own first frame, drawn once it has, shows
// the very same picture. A canvas handed to a worker cannot be read from the page: there the
// picture on screen once the game says its first frame is up is the same loading screen.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { decodePng, openBrowser, openGame, patience, phone, pixel } from './support.mjs';

// Keeps, in window.firstFrame, what the first animation frame that cleared the game's canvas left
// in its drawing buffer: the colours at the corners and the middles of the top and bottom edges,
// and how many white pixels the middle tenth of the screen holds; and, in window.gameFirstFrame,
// how many pixels of the game's own first frame differ from it.
function lookAtTheFirstFrame() {
  const getContext = HTMLCanvasElement.prototype.getContext;
  let gl = null;
  HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
    const context = getContext.call(this, kind, ...rest);
    if (kind === 'webgl2' && this.id === 'canvas') gl = context;
    return context;
  };
  let cleared = false;
  const clear = WebGL2RenderingContext.prototype.clear;
  WebGL2RenderingContext.prototype.clear = function (...args) {
    if (this === gl) cleared = true;
    return clear.apply(this, args);
  };
  let first = null;
  const readCanvas = () => {
    const pixels = new Uint8Array(gl.drawingBufferWidth * gl.drawingBufferHeight * 4);
    gl.readPixels(0, 0, gl.drawingBufferWidth, gl.drawingBufferHeight, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
    return pixels;
  };
  const requestAnimationFrame = window.requestAnimationFrame;
  window.requestAnimationFrame = function (callback) {
    return requestAnimationFrame.call(window, (now) => {
      callback(now);
      if (first && window.packitup.frames === 1 && !window.gameFirstFrame) {
        const pixels = readCanvas();
        let differing = 0;
        for (let i = 0; i < pixels.length; i += 4)
          if (pixels[i] !== first[i] || pixels[i + 1] !== first[i + 1] || pixels[i + 2] !== first[i + 2]) ++differing;
        window.gameFirstFrame = { differing };
      }
      if (!cleared || window.firstFrame) return;
      const width = gl.drawingBufferWidth, height = gl.drawingBufferHeight;
      const pixels = first = readCanvas();
      const at = (x, y) => Array.from(pixels.subarray((y * width + x) * 4, (y * width + x) * 4 + 3));
      const edges = [[2, 2], [width - 3, 2], [2, height - 3], [width - 3, height - 3], [width >> 1, 2], [width >> 1, height - 3]];
      let white = 0;
      for (let y = Math.floor(height * 0.45); y < height * 0.55; ++y)
        for (let x = 0; x < width; ++x) if (at(x, y).every((v) => v > 240)) ++white;
      window.firstFrame = { edges: edges.map(([x, y]) => ({ x, y, colour: at(x, y) })), white };
    });
  };
}

let session;
before(async () => { session = await openBrowser(); });
after(async () => { await session?.close(); });

// The panel's colour, (0.13, 0.15, 0.2) in the content.
const panel = [33, 38, 51];
const isPanel = (colour) => colour.every((v, c) => Math.abs(v - panel[c]) <= 2);

test('the first frame is the loading screen, whole, and the game\'s own first frame shows it unchanged', async () => {
  const context = await session.browser.newContext(phone);
  try {
    await context.addInitScript(lookAtTheFirstFrame);
    const { page, problems } = await openGame(session.browser, session.origin, { context, query: '?thread=page' });
    await page.waitForFunction(() => window.firstFrame && window.gameFirstFrame, null, { timeout: patience });
    const { edges, white } = await page.evaluate(() => window.firstFrame);
    const { differing } = await page.evaluate(() => window.gameFirstFrame);
    for (const { x, y, colour } of edges) assert.ok(isPanel(colour), `(${x}, ${y}) is ${colour}, not the panel's ${panel}`);
    assert.ok(white > 500, `${white} white pixels across the middle: no "Loading..." line`);
    assert.equal(differing, 0, 'the game\'s own first frame is not the loading screen the page drew before it');
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test('in a worker, what is on screen once the first frame is up is the loading screen', async () => {
  const { page, problems, close } = await openGame(session.browser, session.origin);
  try {
    await page.waitForFunction(() => document.getElementById('notice').classList.contains('gone'), null,
                               { timeout: patience, polling: 'raf' });
    const shot = decodePng(await page.locator('#canvas').screenshot());
    assert.equal(await page.evaluate(() => window.packitup.thread), 'worker');
    const { width, height } = shot;
    for (const [x, y] of [[2, 2], [width - 3, 2], [2, height - 3], [width - 3, height - 3]])
      assert.ok(isPanel(pixel(shot, x, y)), `(${x}, ${y}) is ${pixel(shot, x, y)}, not the panel's ${panel}`);
    let white = 0;
    for (let y = Math.floor(height * 0.45); y < height * 0.55; ++y)
      for (let x = 0; x < width; ++x) if (pixel(shot, x, y).every((v) => v > 240)) ++white;
    assert.ok(white > 500, `${white} white pixels across the middle: no "Loading..." line`);
    assert.deepEqual(problems, []);
  } finally {
    await close();
  }
});
