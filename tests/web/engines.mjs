// The two other engines a phone has, as Debian has them, behind the few calls of a playwright page
// that the bot and the test support make (evaluate, waitForFunction, mouse, viewportSize):
// - WebKit, the engine of every browser on an iPhone: WebKitGTK's MiniBrowser, driven by
//   WebKitWebDriver over W3C WebDriver (HTTP); its pointer actions arrive as mouse events.
// - Gecko: Firefox ESR, driven over WebDriver BiDi by puppeteer-core. Headless Firefox has no
//   WebGL here, so it runs as a window.
// Both need a screen: their test file runs under scripts/in-a-window.
// Does not: read the console (classic WebDriver has no way to), or make real touch. A touch is
// made in the page as the browser would make it (TouchEvent), which is what the game listens to.
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';

import puppeteer from 'puppeteer-core';

import { pollUntil } from './support.mjs';

const miniBrowser = process.env.PACKITUP_MINIBROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const firefox = process.env.PACKITUP_FIREFOX ?? '/usr/bin/firefox-esr';

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.on('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// --- WebKit ------------------------------------------------------------------------------------

class WebKitPage {
  // The driver hands a move to the page at once, not a move a frame as Chromium does.
  movesNeedAFrame = true;
  constructor(driver, base, session) {
    this.driver = driver;
    this.base = base;
    this.session = session;
    this.size = { width: 0, height: 0 };
    this.mouse = {
      move: (x, y) => this.pointer([{ type: 'pointerMove', x: Math.round(x), y: Math.round(y), duration: 0, origin: 'viewport' }]),
      down: () => this.pointer([{ type: 'pointerDown', button: 0 }]),
      up: () => this.pointer([{ type: 'pointerUp', button: 0 }]),
    };
  }
  async call(method, path, body) {
    const response = await fetch(`${this.base}/session/${this.session}${path}`, {
      method, headers: { 'content-type': 'application/json' }, body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (answer.value && answer.value.error) throw new Error(`WebKit: ${answer.value.error}: ${answer.value.message}`);
    return answer.value;
  }
  // The mouse keeps its place and its button between calls: WebDriver remembers both for the session.
  pointer(actions) {
    return this.call('POST', '/actions', { actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions }] });
  }
  async evaluate(fn, arg) {
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${fn.toString()})(arguments[0]))
        .then((value) => done({ value: value === undefined ? null : value }), (error) => done({ error: String(error) }));`;
    const answer = await this.call('POST', '/execute/async', { script, args: [arg === undefined ? null : arg] });
    if (answer.error) throw new Error(`in the page: ${answer.error}`);
    return answer.value;
  }
  waitForFunction(fn, arg, options) { return pollUntil(this, fn, arg, options); }
  viewportSize() { return this.size; }
  goto(url) { return this.call('POST', '/url', { url }); }
  async close() {
    try {
      await this.call('DELETE', '');
    } finally {
      this.driver.kill();
    }
  }
}

// MiniBrowser in a window whose page is `width` x `height` CSS pixels, or as near as the window allows.
export async function openWebKit(url, { width, height }) {
  const port = await freePort();
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], { stdio: 'ignore' });
  const base = `http://127.0.0.1:${port}`;
  let session;
  for (let attempt = 0; !session; ++attempt) {
    try {
      const response = await fetch(`${base}/session`, {
        method: 'POST', headers: { 'content-type': 'application/json' },
        body: JSON.stringify({ capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] } } } }),
      });
      session = (await response.json()).value.sessionId;
    } catch (error) {
      if (attempt > 50) {
        driver.kill();
        throw new Error(`WebKitWebDriver did not answer: ${error.message}`);
      }
      await sleep(200);
    }
  }
  const page = new WebKitPage(driver, base, session);
  // The window's frame takes some of its size: grow it until the page has what was asked.
  let rect = { width, height };
  for (let i = 0; i < 3; ++i) {
    await page.call('POST', '/window/rect', rect);
    const inner = await page.evaluate(() => [innerWidth, innerHeight]);
    if (inner[0] >= width && inner[1] >= height) break;
    rect = { width: rect.width + width - inner[0], height: rect.height + height - inner[1] };
  }
  await page.goto(url);
  const [innerWidth, innerHeight] = await page.evaluate(() => [innerWidth, innerHeight]);
  page.size = { width: innerWidth, height: innerHeight };
  return page;
}

// --- Gecko -------------------------------------------------------------------------------------

class FirefoxPage {
  movesNeedAFrame = true;  // as WebKit's
  constructor(browser, page) {
    this.browser = browser;
    this.page = page;
    this.mouse = page.mouse;
  }
  evaluate(fn, arg) { return this.page.evaluate(fn, arg); }
  waitForFunction(fn, arg, options) { return pollUntil(this, fn, arg, options); }
  viewportSize() { return this.page.viewport(); }
  close() { return this.browser.close(); }
}

// Firefox ESR in a window whose page is `width` x `height` CSS pixels. Touch events are on, as on
// a phone; a desktop Firefox leaves them off.
export async function openFirefox(url, { width, height }) {
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: firefox, headless: false, defaultViewport: { width, height },
    extraPrefsFirefox: { 'dom.w3c_touch_events.enabled': 1 },
  });
  const page = await browser.newPage();
  await page.goto(url);
  return new FirefoxPage(browser, page);
}

// --- a touch the page sees as a browser would send it ------------------------------------------

// One finger's touch event on the canvas at (x, y) in CSS pixels: 'touchstart', 'touchmove',
// 'touchend' or 'touchcancel'. A cancel cannot be prevented, as the browser makes it.
export function touch(page, type, [x, y]) {
  return page.evaluate(([kind, px, py]) => {
    const canvas = document.getElementById('canvas');
    // WebKit makes its Touch objects only through the document.
    const finger = typeof document.createTouch === 'function'
      ? document.createTouch(window, canvas, 1, px, py, px, py)
      : new Touch({ identifier: 1, target: canvas, clientX: px, clientY: py, pageX: px, pageY: py, screenX: px, screenY: py });
    const down = kind === 'touchend' || kind === 'touchcancel' ? [] : [finger];
    const cancelable = kind !== 'touchcancel';
    let event;
    if (typeof document.createTouchList === 'function') {
      // ... and takes its lists from the document too.
      const list = (touches) => document.createTouchList(...touches);
      event = new TouchEvent(kind, { touches: list(down), targetTouches: list(down), changedTouches: list([finger]), bubbles: true,
                                     cancelable });
    } else {
      event = new TouchEvent(kind, { touches: down, targetTouches: down, changedTouches: [finger], bubbles: true, cancelable });
    }
    canvas.dispatchEvent(event);
  }, [type, x, y]);
}
