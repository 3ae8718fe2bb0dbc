// Reading a Chromium trace (the DevTools protocol's Tracing, categories "toplevel" and
// "devtools.timeline"): how long the page's main thread, and its worker, worked in each frame.

// The q-quantile of `values` (0.5: the median), the nearest rank, NaN when there are none.
export function percentile(values, q) {
  if (values.length === 0) return NaN;
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.max(0, Math.ceil(q * sorted.length) - 1))];
}

const isTask = (event) => event.ph === 'X' && event.cat.split(',').includes('toplevel') && typeof event.dur === 'number';

// The renderer's thread named `name` that ran the most animation frames: the page's main thread
// ("CrRendererMain"; a trace also holds the other renderers the browser keeps, and its own
// threads) or the page's worker ("DedicatedWorker thread"). "pid tid", or null.
function busiestThread(events, name) {
  const named = new Set(events.filter((e) => e.ph === 'M' && e.name === 'thread_name' && e.args?.name === name)
    .map((e) => `${e.pid} ${e.tid}`));
  const frames = new Map();
  for (const event of events) {
    const thread = `${event.pid} ${event.tid}`;
    if (event.name === 'FireAnimationFrame' && named.has(thread)) frames.set(thread, (frames.get(thread) ?? 0) + 1);
  }
  let best = null;
  for (const [thread, count] of frames) if (!best || count > frames.get(best)) best = thread;
  return best;
}

// Milliseconds of main-thread work in each frame of the trace. A frame runs from the start of a
// task that fires the page's animation frame callbacks to the start of the next such task; its
// work is the time of the main thread's top-level tasks that start in it (the callbacks and what
// they draw, input, timers, garbage collection, style, layout, paint), less the time those tasks
// stood in a commit waiting for the compositor: that wait is the software rasteriser's pace at
// the canvas's size, the same for any page, and no work of the page's. The partial frames at the
// two ends of the trace are left out.
export function mainThreadPerFrame(trace) {
  return framesOf(trace).map((frame) => frame.work);
}

// The same of the page's worker, counted by the worker's own animation frames: none for a page
// that plays on its main thread. A worker runs its animation frames outside any top-level task,
// so a frame's work there is its callbacks' time and that of the top-level tasks (the page's
// messages, garbage collection) that start before the next frame's callbacks.
export function workerPerFrame(trace) {
  return workerFramesOf(trace).map((frame) => frame.work);
}

// The worker's animation-frame callbacks alone, in each frame as workerPerFrame counts them.
export function workerCallbacksPerFrame(trace) {
  return workerFramesOf(trace).map((frame) => frame.callbacks);
}

function workerFramesOf(trace) {
  const events = Array.isArray(trace) ? trace : trace.traceEvents;
  const thread = busiestThread(events, 'DedicatedWorker thread');
  if (!thread) return [];
  const onThread = events.filter((e) => `${e.pid} ${e.tid}` === thread);
  const tasks = outermost(onThread.filter(isTask));
  const callbacks = onThread.filter((e) => e.name === 'FireAnimationFrame' && typeof e.dur === 'number').sort((a, b) => a.ts - b.ts);
  const perFrame = [];
  for (let i = 0; i + 1 < callbacks.length; ++i) {
    const [frame, next] = [callbacks[i], callbacks[i + 1]];
    const between = tasks.filter((t) => t.ts >= frame.ts && t.ts < next.ts).reduce((sum, t) => sum + t.dur, 0);
    perFrame.push({ work: (frame.dur + between) / 1000, callbacks: frame.dur / 1000 });
  }
  return perFrame;
}

// Only the outermost of `tasks`: a nested one is already in its parent's time.
function outermost(tasks) {
  const outer = [];
  for (const task of [...tasks].sort((a, b) => a.ts - b.ts)) {
    const last = outer[outer.length - 1];
    if (!last || task.ts >= last.ts + last.dur) outer.push(task);
  }
  return outer;
}

// Milliseconds, in each frame of the trace as mainThreadPerFrame counts them, that the page's own
// animation-frame callbacks ran: the script's part of the frame, without input, style, layout,
// paint or garbage collection between the callbacks.
export function animationFrameCallbacksPerFrame(trace) {
  return framesOf(trace).map((frame) => frame.callbacks);
}

function framesOf(trace) {
  const events = Array.isArray(trace) ? trace : trace.traceEvents;
  const thread = busiestThread(events, 'CrRendererMain');
  if (!thread) throw new Error('the trace has no animation frames of a page');
  const onThread = events.filter((e) => `${e.pid} ${e.tid}` === thread);
  const outer = outermost(onThread.filter(isTask));
  const commits = onThread.filter((e) => e.ph === 'X' && e.name === 'Commit').sort((a, b) => a.ts - b.ts);
  const work = outer.map((task) => task.dur - commits.filter((c) => c.ts >= task.ts && c.ts < task.ts + task.dur)
    .reduce((sum, c) => sum + c.dur, 0));
  const animationFrames = onThread.filter((e) => e.name === 'FireAnimationFrame').sort((a, b) => a.ts - b.ts);
  const framesStart = new Set();
  const callbacksInTask = new Map();  // outer task index -> its callbacks' time
  let t = 0;
  for (const callback of animationFrames) {
    while (t < outer.length && outer[t].ts + outer[t].dur < callback.ts) ++t;
    if (t < outer.length && outer[t].ts <= callback.ts) {
      framesStart.add(t);
      callbacksInTask.set(t, (callbacksInTask.get(t) ?? 0) + (callback.dur ?? 0));
    }
  }
  const starts = [...framesStart].sort((a, b) => a - b);
  const perFrame = [];
  for (let i = 0; i + 1 < starts.length; ++i) {
    let time = 0;
    for (let k = starts[i]; k < starts[i + 1]; ++k) time += work[k];
    perFrame.push({ work: time / 1000, callbacks: callbacksInTask.get(starts[i]) / 1000 });
  }
  return perFrame;
}
