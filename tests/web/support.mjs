// What the browser tests share: the web game as scripts/web-build left it in build/web, served on
// a free loopback port; Debian's Chromium, headless, through playwright-core; a phone's page
// (390 x 844 CSS pixels at device scale factor 3, touch, mobile); real touch through the DevTools
// protocol; and reading the game's state, its frames and its pixels.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';

import { chromium } from 'playwright-core';

import { startServer } from '../../scripts/web-server.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const webDir = process.env.PACKITUP_WEB_DIR ?? path.join(repo, 'build/web');
export const headlessRunner = process.env.PACKITUP_HEADLESS ?? path.join(repo, 'build/release/src/app/packitup-headless');
export const assetsDir = path.join(repo, 'assets');
export const repoDir = repo;

export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
export const desktop = { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 };

// Long enough for a slow software-rendered frame rate on a busy machine; nothing here is timed.
export const patience = 120_000;

export function chromiumPath() {
  if (process.env.PACKITUP_CHROMIUM) return process.env.PACKITUP_CHROMIUM;
  try {
    return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
  } catch {
    throw new Error('no chromium on PATH (set PACKITUP_CHROMIUM to the browser to use)');
  }
}

// Debian's Chromium, headless, as every browser test and ./bench --web has it, with `extraArgs`
// after its own.
export function launchBrowser(extraArgs = []) {
  return chromium.launch({
    executablePath: chromiumPath(),
    // This machine's network is closed: no background calls home, no QUIC probing.
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
           '--disable-quic', '--enable-unsafe-swiftshader', ...extraArgs],
  });
}

// The server and the browser for one test file; close() ends both. `files` (name: text) are served
// beside the web build, from a folder of links made for this run.
export async function openBrowser({ files } = {}) {
  if (!existsSync(path.join(webDir, 'game.wasm'))) throw new Error(`${webDir} has no web build: run scripts/web-build first`);
  let dir = webDir;
  if (files) {
    dir = mkdtempSync(path.join(tmpdir(), 'packitup-web-'));
    for (const name of readdirSync(webDir)) symlinkSync(path.join(webDir, name), path.join(dir, name));
    for (const [name, text] of Object.entries(files)) writeFileSync(path.join(dir, name), text);
  }
  const server = await startServer({ dir, port: 0 });
  const browser = await launchBrowser();
  const origin = `http://127.0.0.1:${server.address().port}`;
  return {
    browser,
    origin,
    server,
    async close() {
      try {
        await browser.close();
      } finally {
        server.closeAllConnections();
        if (server.listening) await new Promise((resolve) => server.close(resolve));
        if (dir !== webDir) rmSync(dir, { recursive: true, force: true });
      }
    },
  };
}

// A page of the game, with every console error, page error and failed or missing request kept in
// `problems` (the page should have none).
export async function openGame(browser, origin, { query = '', device = phone, context } = {}) {
  const ownContext = !context;
  context ??= await browser.newContext(device);
  const page = await context.newPage();
  const problems = [];
  page.on('console', (message) => {
    // An error, or the browser's word that the page tried what it cannot (prevent a cancel).
    if (message.type() === 'error' || /^Ignored attempt/.test(message.text())) problems.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('requestfailed', (request) => problems.push(`failed: ${request.url()}`));
  page.on('response', (response) => {
    if (response.status() >= 400) problems.push(`${response.status()}: ${response.url()}`);
  });
  await page.goto(`${origin}/${query}`);
  return { context, page, problems, close: () => (ownContext ? context.close() : page.close()) };
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Polls `look` (a function of the page, which may answer with a promise: the game may play in a
// worker, and what the page asks it comes back so) until it answers something truthy: a handle
// on that answer.
export async function pollUntil(page, look, arg, { timeout = patience, polling = 20 } = {}) {
  const giveUp = Date.now() + timeout;
  for (;;) {
    const value = await page.evaluate(look, arg);
    if (value) return { jsonValue: async () => value };
    if (Date.now() > giveUp) throw new Error(`waited ${timeout} ms for ${look.toString().slice(0, 80)}`);
    await sleep(polling);
  }
}

export const frames = (page) => page.evaluate(() => (window.packitup ? window.packitup.framesNow() : 0));
export const state = (page) => page.evaluate(() => window.packitup.state());

// Resolves once the game has drawn `count` more frames than it had when it got the input sent
// before (the page asks the game on its animation frames, after the game's own).
export async function waitFrames(page, count) {
  await page.evaluate((n) => window.packitup.framesNow().then((now) => new Promise((resolve, reject) => {
    const target = now + n;
    const giveUp = setTimeout(() => reject(new Error(`the game drew no ${n} frames`)), 120_000);
    const look = () => window.packitup.framesNow().then((drawn) => {
      if (drawn >= target) {
        clearTimeout(giveUp);
        resolve();
      } else {
        requestAnimationFrame(look);
      }
    });
    requestAnimationFrame(look);
  })), count);
}

// Resolves to the first state for which `test(state)` holds (tested in the page, each frame or so).
export async function waitState(page, test, arg) {
  const handle = await pollUntil(
    page,
    async ([source, a]) => {
      if (!window.packitup || window.packitup.frames === 0) return false;
      const s = await window.packitup.state();
      return new Function('s', 'arg', `return (${source})(s, arg)`)(s, a) ? s : false;
    },
    [test.toString(), arg],
    { timeout: patience, polling: 20 },
  );
  return handle.jsonValue();
}

// The canvas on the page: its place in CSS pixels and its drawing buffer's size, as the game last
// drew it (a canvas handed to a worker keeps the size it had on the page).
export function canvasGeometry(page) {
  return page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    const [bufferWidth, bufferHeight] = window.packitup.screen;
    return { left: r.left, top: r.top, width: r.width, height: r.height, bufferWidth, bufferHeight };
  });
}

// A point of the game's screen (drawing-buffer pixels from the bottom-left) in the page's CSS pixels.
export function toCss(geometry, [x, y]) {
  return {
    x: geometry.left + (x * geometry.width) / geometry.bufferWidth,
    y: geometry.top + ((geometry.bufferHeight - y) * geometry.height) / geometry.bufferHeight,
  };
}

// Real touch, through the DevTools protocol. Each call sends the fingers that are down after it
// (positions in CSS pixels); Chromium makes one touch event of each finger that changed, so a
// finger lifted while another stays down is a move of the others, and the last one lifted an end.
export class Fingers {
  constructor(cdp) {
    this.cdp = cdp;
    this.down = new Map();
  }
  static async on(page) {
    return new Fingers(await page.context().newCDPSession(page));
  }
  send(type) {
    const touchPoints = type === 'touchEnd' || type === 'touchCancel' ? []
      : [...this.down].map(([id, p]) => ({ id, x: p.x, y: p.y, radiusX: 4, radiusY: 4, force: 1 }));
    return this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  }
  async start(id, point) {
    this.down.set(id, point);
    await this.send('touchStart');
  }
  async move(id, point) {
    this.down.set(id, point);
    await this.send('touchMove');
  }
  async end(id) {
    this.down.delete(id);
    await this.send(this.down.size > 0 ? 'touchMove' : 'touchEnd');
  }
  // Every finger at once, as the browser does when the system takes the touch.
  async cancel() {
    this.down.clear();
    await this.send('touchCancel');
  }
}

// --- pixels --------------------------------------------------------------------------------------

// A PNG as Chromium writes its screenshots (8 bits a channel, not interlaced) as RGBA pixels.
export function decodePng(buffer) {
  let offset = 8;
  let width = 0, height = 0, colourType = 0;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString('ascii', offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('only 8-bit, non-interlaced PNGs');
      colourType = body[9];
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const channels = { 2: 3, 6: 4 }[colourType];
  if (!channels) throw new Error(`PNG colour type ${colourType} is not read here`);
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rgba = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? line[i - channels] : 0;
      const up = previous[i];
      const upLeft = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = left;
      else if (filter === 2) add = up;
      else if (filter === 3) add = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        add = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      line[i] = (line[i] + add) & 0xff;
    }
    for (let x = 0; x < width; ++x) {
      for (let c = 0; c < 3; ++c) rgba[(y * width + x) * 4 + c] = line[x * channels + c];
      rgba[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    previous = line;
  }
  return { width, height, rgba };
}

// How many distinct colours (to 4 bits a channel) an image has: a blank one has one or two.
export function colourCount(image) {
  const seen = new Set();
  for (let i = 0; i < image.rgba.length; i += 4) {
    seen.add(((image.rgba[i] >> 4) << 8) | ((image.rgba[i + 1] >> 4) << 4) | (image.rgba[i + 2] >> 4));
  }
  return seen.size;
}

export function pixel(image, x, y) {
  const i = (Math.floor(y) * image.width + Math.floor(x)) * 4;
  return [image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]];
}
