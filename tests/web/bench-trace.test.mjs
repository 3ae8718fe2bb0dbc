// How ./bench --web reads a Chromium trace into the main thread's and the worker's work per frame,
// on small traces made by hand: which thread is the page's, what counts as a frame, what counts as
// its work.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { animationFrameCallbacksPerFrame, mainThreadPerFrame, percentile, workerCallbacksPerFrame, workerPerFrame } from '../../benchmarks/web/trace.mjs';

const page = { pid: 7, tid: 1 };
const names = [
  { ph: 'M', name: 'thread_name', pid: 7, tid: 1, args: { name: 'CrRendererMain' } },
  { ph: 'M', name: 'thread_name', pid: 9, tid: 1, args: { name: 'CrRendererMain' } },  // another page's
  { ph: 'M', name: 'thread_name', pid: 3, tid: 5, args: { name: 'CrBrowserMain' } },
];
// Times in milliseconds here, microseconds in the trace.
const task = (start, length, thread = page) => ({ ph: 'X', cat: 'toplevel', name: 'ThreadControllerImpl::RunTask', ts: start * 1000, dur: length * 1000, ...thread });
const animationFrame = (at, thread = page, length = 0.1) => ({ ph: 'X', cat: 'devtools.timeline', name: 'FireAnimationFrame', ts: at * 1000, dur: length * 1000, ...thread });
const commit = (start, length) => ({ ph: 'X', cat: 'disabled-by-default-devtools.timeline', name: 'Commit', ts: start * 1000, dur: length * 1000, ...page });

const cases = [
  ['each frame runs from one animation-frame task to the next, the last one partial and left out',
    [task(0, 2), animationFrame(0.5), task(16, 3), animationFrame(16.5), task(33, 1), animationFrame(33.2)], [2, 3]],
  ['tasks between the frames (input, timers) count to the frame they fall in',
    [task(0, 2), animationFrame(0.5), task(5, 1.5), task(10, 0.5), task(16, 1), animationFrame(16.2), task(32, 1), animationFrame(32.1)], [4, 1]],
  ['two callbacks in one task are one frame',
    [task(0, 4), animationFrame(0.5), animationFrame(2), task(16, 1), animationFrame(16.5), task(32, 1), animationFrame(32.5)], [4, 1]],
  ['a task nested in another is counted once, in its parent',
    [task(0, 5), task(1, 2), animationFrame(1.5), task(16, 1), animationFrame(16.5), task(32, 1), animationFrame(32.5)], [5, 1]],
  ['the wait in a commit for the compositor is no work of the page',
    [task(0, 10), animationFrame(0.5), commit(2, 7), task(16, 1), animationFrame(16.5), task(32, 1), animationFrame(32.5)], [3, 1]],
  ['only the page with the most frames counts, not another renderer or the browser',
    [task(0, 2), animationFrame(0.5), task(16, 2), animationFrame(16.5), task(32, 2), animationFrame(32.5),
     task(1, 9, { pid: 9, tid: 1 }), animationFrame(1, { pid: 9, tid: 1 }), task(3, 9, { pid: 3, tid: 5 })], [2, 2]],
];

test('the main thread per frame', async (t) => {
  for (const [name, events, expected] of cases) {
    await t.test(name, () => {
      const perFrame = mainThreadPerFrame({ traceEvents: [...names, ...events] });
      assert.deepEqual(perFrame.map((ms) => Math.round(ms * 1000) / 1000), expected);
    });
  }
});

test('the animation-frame callbacks per frame: theirs alone, every callback of the frame', () => {
  const events = [task(0, 4), animationFrame(0.5, page, 1), animationFrame(2, page, 0.5), task(3, 1), task(16, 2),
                  animationFrame(16.5, page, 0.25), task(32, 1), animationFrame(32.5)];
  assert.deepEqual(animationFrameCallbacksPerFrame({ traceEvents: [...names, ...events] }), [1.5, 0.25]);
});

// A worker runs its animation frames outside any top-level task: its frame is the callbacks and
// the tasks (the page's messages) up to the next frame's callbacks.
test('the worker per frame: its callbacks and the tasks before its next frame, its callbacks alone, none without a worker', () => {
  const worker = { pid: 7, tid: 4 };
  const workerName = { ph: 'M', name: 'thread_name', ...worker, args: { name: 'DedicatedWorker thread' } };
  const events = [animationFrame(0, worker, 2), task(3, 0.5, worker), task(9, 0.25, worker), animationFrame(16, worker, 1),
                  task(20, 0.5, worker), animationFrame(33, worker, 3), task(1, 2)];
  assert.deepEqual(workerPerFrame({ traceEvents: [...names, workerName, ...events] }), [2.75, 1.5]);
  assert.deepEqual(workerCallbacksPerFrame({ traceEvents: [...names, workerName, ...events] }), [2, 1]);
  assert.deepEqual(workerPerFrame({ traceEvents: [...names, task(0, 2), animationFrame(0.5)] }), []);
});

test('a trace without any frame of a page is refused with a message', () => {
  assert.throws(() => mainThreadPerFrame({ traceEvents: [...names, task(0, 5)] }), /no animation frames of a page/);
});

test('percentiles take the nearest rank', () => {
  const values = [5, 1, 4, 2, 3, 10, 9, 8, 7, 6];
  assert.equal(percentile(values, 0.5), 5);
  assert.equal(percentile(values, 0.95), 10);
  assert.equal(percentile([3], 0.95), 3);
  assert.ok(Number.isNaN(percentile([], 0.5)));
});
