// ./bench --web's figures in headless Chromium, each beside its budget and the baseline page it is
// held to, measured in this run, in this browser, on the phone's page (390 x 844 CSS pixels at
// device scale factor 3, touch, mobile):
//   - the download, gzip, against a bare three.js scene bundled with esbuild;
//   - the time to the first drawn frame, the median of cold loads, against an empty WebGL 2 page
//     built with em++ as ours is;
//   - the main thread's time per frame during a stretch of play (a piece dragged over the box, the
//     row scrolled), from the browser's own tracing, and for ours, which plays in a worker, the
//     worker's time per frame added to it, above an em++ page that only clears under the
//     same input (the floor: what the browser's frame costs the main thread with nothing drawn;
//     for ours, a page whose worker only clears, both its threads),
//     against the same for three.js drawing our frame's draw list as three.js is written (each
//     instance set once, each frame only what moves); with the animation-frame callbacks' own
//     time beside it, three.js setting every instance every frame as a second baseline, and our
//     game playing on the page's own thread (?thread=page). On the phone by touch, and in a
//     540 x 960 window by mouse;
//   - the draw calls per frame in that play, beside the desktop's and three.js's, and all the
//     calls into WebGL per frame of ours and of three.js (ours counted on the page's own thread,
//     ?thread=page, where the page can see them: the same renderer makes the same calls);
//   - Lighthouse's four category scores for the page as served (lighthouse.mjs), with the
//     performance score of the game on the page's own thread beside them.
//
// The browser composites on SwiftShader, as a phone's composites on its GPU (compositing.mjs).
//
//   node benchmarks/web/measure.mjs WEB_DIR BENCH_DIR
//
// WEB_DIR is the web game as scripts/web-build left it; BENCH_DIR holds the baseline pages
// (bare-scene.html, empty.html, draw-list-scene.html and what they load). The desktop's draw
// calls, when ./bench has them, come in DESKTOP_DRAW_CALLS ("most mean"). Exits 0 when every
// figure is within budget, 3 when one is over, 1 when one could not be had.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';

import { Hand, locate } from '../../tests/web/bot.mjs';
import { canvasGeometry, launchBrowser, phone, state, toCss, waitFrames, waitState } from '../../tests/web/support.mjs';
import { startServer } from '../../scripts/web-server.mjs';

import { compositingOnTheGpu } from './compositing.mjs';
import { categories, lighthouseScores } from './lighthouse.mjs';
import { animationFrameCallbacksPerFrame, mainThreadPerFrame, percentile, workerCallbacksPerFrame, workerPerFrame } from './trace.mjs';

const budgets = { download: 1.2, firstFrame: 1.5, frameTime: 1.0, drawCalls: 60,
                  lighthouse: { performance: 90, accessibility: 95, 'best-practices': 95, seo: 95 } };
// The two ways the stretch of play is played: the phone's page by touch, a small window by mouse.
const forms = [
  { name: '390 x 844 @3, touch', context: phone, pointer: 'touch' },
  { name: '540 x 960, mouse', context: { viewport: { width: 540, height: 960 }, deviceScaleFactor: 1 }, pointer: 'mouse' },
];
const coldLoads = 7;
const playRounds = 3;
const patience = 120_000;

const row = (name, measured, budget) => console.log(`${name.padEnd(60)} ${String(measured).padStart(12)} ${String(budget).padStart(12)}`);
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
const ms = (value) => `${value.toFixed(2)} ms`;
const ratio = (ours, theirs) => ours / theirs;

// --- the download ----------------------------------------------------------------------------

// Each file gzipped as a server would send it, at gzip's best.
const gzipped = (file) => execFileSync('gzip', ['-9c', file], { maxBuffer: 64 << 20 }).length;

function download(webDir, benchDir) {
  const ours = ['index.html', 'game.js', 'game.wasm', 'game.data'].map((name) => gzipped(path.join(webDir, name)));
  const three = ['bare-scene.html', 'bare-scene.js'].map((name) => gzipped(path.join(benchDir, name)));
  const sum = (list) => list.reduce((a, b) => a + b, 0);
  return { ours: sum(ours), three: sum(three) };
}

// --- the first frame -------------------------------------------------------------------------

// Marks, in every page it is added to, when the first frame that drew anything was handed on: the
// first clear of a WebGL 2 canvas on the page's thread, or, for a game drawing in its worker, the
// page's word that its first frame is up (the loading notice goes); then the task after that
// (a message posted then runs once the frame's scripts, layout and paint are done). Both pages
// clear first in each frame.
function markFirstFrame() {
  const drawn = () => {
    if (window.firstFrameAt !== undefined || window.firstClearAt !== undefined) return;
    window.firstClearAt = performance.now();
    const channel = new MessageChannel();
    channel.port1.onmessage = () => { window.firstFrameAt = performance.now(); };
    channel.port2.postMessage(0);
  };
  const clear = WebGL2RenderingContext.prototype.clear;
  WebGL2RenderingContext.prototype.clear = function (...args) {
    drawn();
    return clear.apply(this, args);
  };
  addEventListener('DOMContentLoaded', () => {
    const notice = document.getElementById('notice');
    if (notice) new MutationObserver(() => { if (notice.classList.contains('gone')) drawn(); }).observe(notice, { attributes: true });
  });
}

// Milliseconds from the navigation to the first frame, in a fresh context: no cache, no worker.
async function firstFrame(browser, url) {
  const context = await browser.newContext(phone);
  try {
    await context.addInitScript(markFirstFrame);
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.firstFrameAt !== undefined, null, { timeout: patience, polling: 50 });
    return await page.evaluate(() => window.firstFrameAt);
  } finally {
    await context.close();
  }
}

// The loads alternate between the pages, so that what else the machine does falls on both.
async function firstFrames(browser, ourUrl, emptyUrl) {
  const ours = [], empty = [];
  for (let load = 0; load < coldLoads; ++load) {
    ours.push(await firstFrame(browser, ourUrl));
    empty.push(await firstFrame(browser, emptyUrl));
  }
  return { ours: percentile(ours, 0.5), empty: percentile(empty, 0.5) };
}

// --- the stretch of play -----------------------------------------------------------------------

// The touch of the stretch, one step a frame, in the page's CSS pixels: a tray piece flicked up
// and dragged around the box a cell at a time, let go, then the row dragged along and left to glide.
// Each step is a touch event's type and the fingers down after it, or null for a frame without touch.
function stretchOfPlay(geometry, piece) {
  const steps = [];
  const at = (point) => [toCss(geometry, point)];
  let [x, y] = piece.screen;
  steps.push({ type: 'touchstart', points: at([x, y]) });
  y += 70;  // a flick, however long the frame: over 10 pixels a sixtieth of a second
  steps.push({ type: 'touchmove', points: at([x, y]) });
  for (let lift = 0; lift < 4; ++lift) {
    y += 99;
    steps.push({ type: 'touchmove', points: at([x, y]) });
    y -= 1;
    steps.push({ type: 'touchmove', points: at([x, y]) });
  }
  const square = [[1, 0], [0, 1], [-1, 0], [0, -1]];
  for (let lap = 0; lap < 5; ++lap) {
    for (const [dx, dy] of square) {
      for (let part = 0; part < 4; ++part) {
        x += dx * 26;
        y += dy * 26;
        steps.push({ type: 'touchmove', points: at([x, y]) });
      }
    }
  }
  steps.push({ type: 'touchend', points: [] });
  for (let wait = 0; wait < 20; ++wait) steps.push(null);
  x = geometry.bufferWidth * 0.3;
  y = geometry.bufferHeight * 0.14;
  steps.push({ type: 'touchstart', points: at([x, y]) });
  for (let move = 0; move < 40; ++move) {
    x += 12;
    steps.push({ type: 'touchmove', points: at([x, y]) });
  }
  steps.push({ type: 'touchend', points: [] });
  for (let wait = 0; wait < 30; ++wait) steps.push(null);
  return steps;
}

// Plays the steps in the page, one at the start of each animation frame, as touch events on the
// canvas (the listeners our game's touch goes through), or with `pointer` 'mouse' as the left
// button's events, with no round trip to this script in between: the frames measured hold the
// page's work alone.
function play(page, steps, pointer = 'touch') {
  return page.evaluate(([steps, pointer]) => new Promise((resolve) => {
    const canvas = document.getElementById('canvas');
    const touch = (p) => new Touch({ identifier: 1, target: canvas, clientX: p.x, clientY: p.y, pageX: p.x, pageY: p.y,
                                     screenX: p.x, screenY: p.y, radiusX: 4, radiusY: 4, force: 1 });
    const mouseEvents = { touchstart: 'mousedown', touchmove: 'mousemove', touchend: 'mouseup' };
    let last = null;
    let next = 0;
    const step = () => {
      if (next === steps.length) {
        resolve();
        return;
      }
      const s = steps[next++];
      if (s && pointer === 'mouse') {
        const at = s.points[0] ?? last;
        canvas.dispatchEvent(new MouseEvent(mouseEvents[s.type], { clientX: at.x, clientY: at.y, button: 0,
                                                                   buttons: s.type === 'touchend' ? 0 : 1,
                                                                   bubbles: true, cancelable: true }));
        last = at;
      } else if (s) {
        const down = s.points.map(touch);
        const changed = s.type === 'touchend' ? [last] : down;
        canvas.dispatchEvent(new TouchEvent(s.type, { touches: down, targetTouches: down, changedTouches: changed,
                                                      bubbles: true, cancelable: true }));
        last = down[0] ?? last;
      }
      requestAnimationFrame(step);
    };
    requestAnimationFrame(step);
  }), [steps, pointer]);
}

// Our game up to play: her talk left, the level started, the tray in; the stretch's steps.
async function ourGameInPlay(context, url, pointer = 'touch') {
  const page = await context.newPage();
  await page.goto(url);
  const hand = pointer === 'mouse' ? await Hand.mouse(page) : await Hand.touch(page);
  await waitState(page, (s) => s.screens.includes('Btn_GameStart(Clone)'));
  await hand.tap(await locate(page, 'Btn_GameStart(Clone)'));
  await waitState(page, (s) => s.state === 'select');
  await waitFrames(page, 60);
  const geometry = await canvasGeometry(page);
  const piece = (await state(page)).tray.find((p) => p.shown && p.screen[0] > geometry.bufferWidth * 0.15 &&
                                                      p.screen[0] < geometry.bufferWidth * 0.85);
  if (!piece) throw new Error('no tray piece in view to drag');
  return { page, steps: stretchOfPlay(geometry, piece), packed: (await state(page)).box.packed };
}

// The figures are of play only if the stretch played: the piece it dragged is in the box now.
async function expectPacked(game) {
  const after = await state(game.page);
  if (after.box.packed <= game.packed) throw new Error(`the stretch of play packed no piece (state ${after.state}, held ${JSON.stringify(after.held)})`);
}

// The main thread's work and the animation-frame callbacks' time in each frame of the stretch.
async function traced(browser, page, steps, pointer) {
  await browser.startTracing(page, { categories: ['toplevel', 'devtools.timeline', 'disabled-by-default-devtools.timeline'] });
  await play(page, steps, pointer);
  const trace = JSON.parse((await browser.stopTracing()).toString());
  return { work: mainThreadPerFrame(trace), callbacks: animationFrameCallbacksPerFrame(trace), worker: workerPerFrame(trace),
           workerCallbacks: workerCallbacksPerFrame(trace) };
}

// A page that only clears its canvas, as first loaded: what any page's frame costs the main thread.
async function emptyPage(context, url) {
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => document.getElementById('canvas').width > 300, null, { timeout: patience });
  return page;
}

async function threePage(context, url) {
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.scene.frames > 10 || window.scene.error, null, { timeout: patience });
  const error = await page.evaluate(() => window.scene.error);
  if (error) throw new Error(`the three.js page: ${error}`);
  return page;
}

// Counts, for each frame a page draws, its WebGL 2 draw calls and all its calls into the WebGL 2
// context: a call is counted when it is made, and each animation frame takes the counts of the
// frame before it. Most of a frame's main-thread cost in drawing is the number of these calls.
function countWebGlCalls() {
  const proto = WebGL2RenderingContext.prototype;
  const draws = new Set(['drawArrays', 'drawElements', 'drawArraysInstanced', 'drawElementsInstanced', 'drawRangeElements']);
  window.callsPerFrame = [];
  let drawCalls = 0, calls = 0;
  for (const name of Object.getOwnPropertyNames(proto)) {
    const method = Object.getOwnPropertyDescriptor(proto, name).value;
    if (typeof method !== 'function' || name === 'constructor') continue;
    const isDraw = draws.has(name);
    proto[name] = function (...args) {
      ++calls;
      if (isDraw) ++drawCalls;
      return method.apply(this, args);
    };
  }
  const look = () => {
    if (drawCalls > 0) window.callsPerFrame.push({ drawCalls, calls });
    drawCalls = calls = 0;
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

const mostAndMean = (values) => ({ most: Math.max(...values), mean: values.reduce((a, b) => a + b, 0) / values.length });

// The draw calls and WebGL calls per frame of our game and of the three.js page over the stretch
// of play, in a run of their own: the counting slows the calls it counts.
async function webGlCallsInPlay(browser, ourUrl, threeUrl) {
  const counted = async (open) => {
    const context = await browser.newContext(phone);
    try {
      await context.addInitScript(countWebGlCalls);
      const { page, steps, after } = await open(context);
      await page.evaluate(() => { window.callsPerFrame.length = 0; });
      await play(page, steps);
      if (after) await after();
      const frames = await page.evaluate(() => window.callsPerFrame);
      return { drawCalls: mostAndMean(frames.map((f) => f.drawCalls)), calls: mostAndMean(frames.map((f) => f.calls)) };
    } finally {
      await context.close();
    }
  };
  let steps;
  const ours = await counted(async (context) => {
    const game = await ourGameInPlay(context, ourUrl);
    steps = game.steps;
    return { ...game, after: () => expectPacked(game) };
  });
  const three = await counted(async (context) => ({ page: await threePage(context, threeUrl), steps }));
  return { ours, three };
}

// --- the figures -------------------------------------------------------------------------------

// The pages measured in a stretch of play, taking turns, a fresh context each, the same steps, so
// that what else the machine does falls on all of them.
const playPages = (game, bench) => [
  { key: 'ours', open: async (context, form, run) => {
    const ourGame = await ourGameInPlay(context, game, form.pointer);
    run.steps = ourGame.steps;
    return { page: ourGame.page, after: () => expectPacked(ourGame) };
  } },
  // Beside it, the same game playing on the page's own thread: the same steps, no worker.
  { key: 'oursOnPage', open: async (context, form) => {
    const ourGame = await ourGameInPlay(context, `${game}&thread=page`, form.pointer);
    return { page: ourGame.page, after: () => expectPacked(ourGame) };
  } },
  { key: 'three', open: async (context) => ({ page: await threePage(context, `${bench}/draw-list-scene.html`) }) },
  { key: 'threeEvery', open: async (context) => ({ page: await threePage(context, `${bench}/draw-list-scene.html?every`) }) },
  // The same input on a page that draws nothing: the floor under the others' figures; for a game
  // in a worker, a page whose worker draws nothing.
  { key: 'empty', open: async (context) => ({ page: await emptyPage(context, `${bench}/empty.html`) }) },
  { key: 'emptyWorker', open: async (context) => ({ page: await emptyPage(context, `${bench}/empty-worker.html`) }) },
];

async function framesInPlay(browser, form, game, bench) {
  const run = { steps: [] };
  const frames = Object.fromEntries(playPages(game, bench).map(({ key }) => [key, { work: [], callbacks: [], worker: [], workerCallbacks: [] }]));
  for (let round = 0; round < playRounds; ++round) {
    for (const { key, open } of playPages(game, bench)) {
      const context = await browser.newContext(form.context);
      try {
        const { page, after } = await open(context, form, run);
        const traces = await traced(browser, page, run.steps, form.pointer);
        if (after) await after();
        frames[key].work.push(...traces.work);
        frames[key].callbacks.push(...traces.callbacks);
        frames[key].worker.push(...traces.worker);
        frames[key].workerCallbacks.push(...traces.workerCallbacks);
      } finally {
        await context.close();
      }
    }
  }
  for (const [name, q] of [['median', 0.5], ['p95', 0.95]]) {
    const at = (key, what = 'work') => percentile(frames[key][what], q);
    // A worker's frames are not the main thread's: its quantile is added to the main thread's.
    const worker = (key) => (frames[key].worker.length > 0 ? at(key, 'worker') : 0);
    const both = (key) => at(key) + worker(key);
    // Each page above the empty page that draws as it does: from a worker, or on its main thread.
    const floorOf = (key) => (frames[key].worker.length > 0 ? both('emptyWorker') : at('empty'));
    const above = (key) => both(key) - floorOf(key);
    const floor = at('empty');
    const r = above('ours') / above('three');
    figure(`main thread and worker per frame in play above an empty page, ${name}, ${form.name}: ours / three.js`, `${r.toFixed(2)} x`,
           `<= ${budgets.frameTime.toFixed(1)} x`, r > budgets.frameTime);
    part('ours above the empty page (main thread; worker)', `${ms(above('ours'))} (${ms(at('ours'))}; ${ms(worker('ours'))})`);
    part('baseline: three.js as written, only what moves set', `${ms(above('three'))} (${ms(at('three'))})`);
    part('beside it, ours on the page\'s thread (?thread=page)',
         `${ms(above('oursOnPage'))} (${ms(at('oursOnPage'))}; ${(above('oursOnPage') / above('three')).toFixed(2)} x)`);
    part('beside it, three.js setting every instance every frame', `${ms(above('threeEvery'))} (${ms(at('threeEvery'))})`);
    part('the em++ page that only clears', ms(floor));
    part('the page whose worker only clears (main thread; worker)', `${ms(both('emptyWorker'))} (${ms(at('emptyWorker'))}; ${ms(worker('emptyWorker'))})`);
    part('animation-frame callbacks alone: ours, three.js, three.js every',
         `${ms(at('ours', 'callbacks'))}, ${ms(at('three', 'callbacks'))}, ${ms(at('threeEvery', 'callbacks'))}`);
    if (frames.ours.workerCallbacks.length > 0) part('  ours in its worker', ms(at('ours', 'workerCallbacks')));
  }
  part(`frames: ours (its worker's), ours on the page, three.js, empty, empty worker's (${playRounds} x ${run.steps.length} steps)`,
       `${frames.ours.work.length} (${frames.ours.worker.length}), ${frames.oursOnPage.work.length}, ${frames.three.work.length}, ` +
       `${frames.empty.work.length}, ${frames.emptyWorker.worker.length}`);
}

const overBudget = [];

// A figure's row, marked when it is over its budget; then its parts and its baseline, indented.
function figure(name, measured, budget, over) {
  if (over) overBudget.push(name.split(':')[0]);
  row(name, measured, budget + (over ? '  over budget' : ''));
}
const part = (what, measured) => console.log(`${('  ' + what).padEnd(60)} ${String(measured).padStart(12)}`);

async function main() {
  const [webDir, benchDir] = process.argv.slice(2);
  for (const [dir, file] of [[webDir, 'game.wasm'], [benchDir, 'bare-scene.js'], [benchDir, 'empty.wasm'], [benchDir, 'draw-list.json']])
    if (!dir || !existsSync(path.join(dir, file))) throw new Error(`no ${file} in ${dir}: run through ./bench --web`);

  const sizes = download(webDir, benchDir);
  const sizeRatio = ratio(sizes.ours, sizes.three);
  figure('web download, gzip: ours / a bare three.js scene', `${sizeRatio.toFixed(2)} x`, `<= ${budgets.download.toFixed(1)} x`,
         sizeRatio > budgets.download);
  part('ours: html + js + wasm + data', kb(sizes.ours));
  part('baseline: three.js scene, esbuild-minified html + js', kb(sizes.three));

  const gameServer = await startServer({ dir: webDir, port: 0 });
  const benchServer = await startServer({ dir: benchDir, port: 0 });
  const browser = await launchBrowser(compositingOnTheGpu);
  try {
    const game = `http://127.0.0.1:${gameServer.address().port}/?seed=1`;
    const bench = `http://127.0.0.1:${benchServer.address().port}`;

    const first = await firstFrames(browser, game, `${bench}/empty.html`);
    const firstRatio = ratio(first.ours, first.empty);
    figure(`first frame, cold loads (median of ${coldLoads}): ours / empty page`, `${firstRatio.toFixed(2)} x`,
           `<= ${budgets.firstFrame.toFixed(1)} x`, firstRatio > budgets.firstFrame);
    part('ours', ms(first.ours));
    part('baseline: em++ page that only clears its WebGL 2 canvas', ms(first.empty));

    for (const form of forms) await framesInPlay(browser, form, game, bench);

    const calls = await webGlCallsInPlay(browser, `${game}&thread=page`, `${bench}/draw-list-scene.html`);
    const [desktopMost, desktopMean] = (process.env.DESKTOP_DRAW_CALLS ?? '').split(' ');
    figure('draw calls per frame in play, web (most in one frame)', calls.ours.drawCalls.most, `<= ${budgets.drawCalls}`,
           calls.ours.drawCalls.most > budgets.drawCalls);
    if (desktopMost) part('beside it, the desktop\'s', desktopMost);
    part('beside it, three.js drawing our frame\'s draw list', calls.three.drawCalls.most);
    figure('draw calls per frame in play, web (mean)', calls.ours.drawCalls.mean.toFixed(1), `<= ${budgets.drawCalls}`,
           calls.ours.drawCalls.mean > budgets.drawCalls);
    if (desktopMean) part('beside it, the desktop\'s', desktopMean);
    part('beside it, three.js drawing our frame\'s draw list', calls.three.drawCalls.mean.toFixed(1));
    part('all WebGL calls per frame (mean): ours, three.js',
         `${calls.ours.calls.mean.toFixed(0)}, ${calls.three.calls.mean.toFixed(0)}`);

    const audit = await lighthouseScores(game);
    for (const category of categories) {
      const score = audit.scores[category];
      figure(`Lighthouse ${category} (mobile, simulated throttling)`, score ?? `none${audit.why ? `: ${audit.why}` : ''}`,
             `>= ${budgets.lighthouse[category]}`, score === null || score < budgets.lighthouse[category]);
    }
    const shown = (result, id) => result.audits[id]?.displayValue ?? result.audits[id]?.errorMessage ?? 'none';
    for (const [what, id] of [['largest contentful paint', 'largest-contentful-paint'], ['total blocking time', 'total-blocking-time'],
                              ['first contentful paint', 'first-contentful-paint'], ['time to interactive', 'interactive']])
      part(what, shown(audit, id));
    // Beside it, the game on the page's own thread, whose frame rows are printed beside ours.
    const onPage = await lighthouseScores(`${game}&thread=page`);
    part('beside it, ours on the page\'s thread: performance (total blocking time)',
         `${onPage.scores.performance ?? 'none'} (${shown(onPage, 'total-blocking-time')})`);
  } finally {
    await browser.close();
    for (const server of [gameServer, benchServer]) {
      server.closeAllConnections();
      server.close();
    }
  }
  if (overBudget.length > 0) console.log(`over budget: ${overBudget.join('; ')}`);
  return overBudget.length > 0 ? 3 : 0;
}

main().then((status) => process.exit(status), (error) => {
  console.log(`web figures in the browser: failed, ${error.message}`);
  process.exit(1);
});
