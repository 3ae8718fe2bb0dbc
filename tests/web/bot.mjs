// A player for the browser tests that knows only what the page tells: window.packitup.state() for
// the tray, the held piece and the box, and window.packitup.locate() for the buttons. It plays
// with a hand that is either real touch (the DevTools protocol's touch events) or the mouse, one
// event a frame, as a finger moves from one frame to the next.
import { Fingers, canvasGeometry, patience, state, toCss, waitFrames, waitState } from './support.mjs';

const kDragPerCell = 101;  // game pixels: just over the box's step of 100

export const locate = (page, path) => page.evaluate((p) => window.packitup.locate(p), path);

// One finger, or the mouse's left button, moved in the game's pixels; each event gets its frame.
export class Hand {
  constructor(page, geometry, fingers) {
    this.page = page;
    this.geometry = geometry;
    this.fingers = fingers;  // none: the mouse
    this.at = [0, 0];
  }
  static async touch(page) {
    return new Hand(page, await canvasGeometry(page), await Fingers.on(page));
  }
  static async mouse(page) {
    return new Hand(page, await canvasGeometry(page), null);
  }
  get width() { return this.geometry.bufferWidth; }
  get height() { return this.geometry.bufferHeight; }

  async down(point) {
    this.geometry = await canvasGeometry(this.page);  // the page may have been resized since
    this.at = point;
    const css = toCss(this.geometry, point);
    if (this.fingers) await this.fingers.start(1, css);
    else {
      await this.page.mouse.move(css.x, css.y);
      await this.page.mouse.down();
    }
    await waitFrames(this.page, 1);
  }
  async move(point) {
    this.at = point;
    const css = toCss(this.geometry, point);
    if (this.fingers) await this.fingers.move(1, css);
    else await this.page.mouse.move(css.x, css.y);
    await waitFrames(this.page, 1);
  }
  async by(dx, dy) { await this.move([this.at[0] + dx, this.at[1] + dy]); }
  async up() {
    if (this.fingers) await this.fingers.end(1);
    else await this.page.mouse.up();
    await waitFrames(this.page, 1);
  }
  async tap(point) {
    await this.down(point);
    await this.up();
  }
}

async function tapButton(hand, name) {
  const at = await locate(hand.page, name);
  if (!at) throw new Error(`no ${name} on screen`);
  await hand.tap(at);
}

const inView = (hand, piece) => piece.shown && piece.screen[0] > hand.width * 0.15 && piece.screen[0] < hand.width * 0.85;

// Drags along the tray until some piece stands well inside the screen; false if none comes.
async function scrollTray(hand) {
  const y = hand.height * 0.14;  // in the bottom quarter, above the strip where a drag cancels
  await hand.down([hand.width / 2, y]);
  await hand.by(-hand.width * 0.15, 0);
  for (let step = 0; step < 60; ++step) {
    if ((await state(hand.page)).tray.some((p) => inView(hand, p))) break;
    await hand.by(-20, 0);
  }
  await hand.up();
  await waitFrames(hand.page, 40);  // the glide runs out
  return (await state(hand.page)).tray.some((p) => inView(hand, p));
}

// Flicks the piece up from the tray, so it is held over the box; the held piece's state, or null.
export async function pick(hand, piece) {
  await hand.down(piece.screen);
  await hand.by(0, 30);
  await waitFrames(hand.page, 2);
  // Lift well clear of the bottom eighth; each rise is undone by a one-pixel dip, since turning
  // back on an axis drops what the drag had gathered.
  for (let lift = 0; lift < 4; ++lift) {
    await hand.by(0, 99);
    await hand.by(0, -1);
  }
  return (await state(hand.page)).held;
}

// The spots to try first: where the box is lowest (fewest filled floors), nearest the corner.
function spotsByHeight(box) {
  const [floors, columns, rows] = box.size;
  const height = new Map();
  for (const [f, c, r] of box.filled) height.set(`${c},${r}`, Math.max(height.get(`${c},${r}`) ?? 0, f + 1));
  const spots = [];
  for (let column = 1; column <= columns; ++column)
    for (let row = 1; row <= rows; ++row) spots.push({ column, row, height: height.get(`${column - 1},${row - 1}`) ?? 0 });
  return spots.filter((s) => s.height < floors).sort((a, b) => a.height - b.height || a.column - b.column || a.row - b.row);
}

// Moves the held piece to the spots where the box is lowest, one cell a frame, and packs it at the
// first where it may go. False (and the piece let go in the bottom strip, back to the tray) when
// none of the first few will do.
async function packHeld(hand, box, tries = 8) {
  let [column, row] = (await state(hand.page)).held.pivot;
  for (const spot of spotsByHeight(box).slice(0, tries)) {
    while (column !== spot.column || row !== spot.row) {
      const dColumn = Math.sign(spot.column - column), dRow = Math.sign(spot.row - row);
      await hand.by(dRow * kDragPerCell, dColumn * kDragPerCell);
      const held = (await state(hand.page)).held;
      if (!held) return false;
      if (held.pivot[0] === column && held.pivot[1] === row) break;  // the piece reaches no further
      [column, row] = held.pivot;
    }
    if ((await state(hand.page)).held?.valid) {
      await hand.by(1, 0);  // one more move, so the frame before the release settles the spot
      await hand.up();
      await waitFrames(hand.page, 3);
      return true;
    }
  }
  await hand.move([hand.at[0], hand.height * 0.05]);  // into the bottom strip: given back
  await hand.up();
  await waitFrames(hand.page, 3);
  return false;
}

// Plays the level under way from her talk to the next level's: start, pack until the next-level
// screen opens, press it. The level it went on to.
export async function passLevel(hand) {
  const { page } = hand;
  const level = (await waitState(page, (s) => s.screens.includes('Btn_GameStart(Clone)'))).level;
  await tapButton(hand, 'Btn_GameStart(Clone)');
  await waitState(page, (s) => s.state === 'select');
  await waitFrames(page, 60);  // the tray comes in
  // Pieces that found no spot, by name and turn; one that fits no way round is left alone.
  const refused = new Set();
  const untried = (p) => inView(hand, p) && !refused.has(`${p.name} ${p.turns % 4}`);
  for (let moves = 0; moves < 80; ++moves) {
    let s = await state(page);
    if (s.screens.includes('Pel_NextLevel(Clone)')) break;
    let piece = s.tray.find(untried);
    if (!piece) {
      if (!(await scrollTray(hand))) throw new Error(`level ${level}: no piece comes into view`);
      s = await state(page);
      piece = s.tray.find(untried);
      if (!piece) throw new Error(`level ${level}: no piece left that fits; fill ${s.fill}, box ${JSON.stringify(s.box)}`);
    }
    if (!(await pick(hand, piece))) {
      await hand.up();
      throw new Error(`level ${level}: the flick on ${piece.name} held nothing`);
    }
    if (await packHeld(hand, s.box)) continue;
    // Try it the next way round: a still tap turns a tray piece a quarter turn.
    refused.add(`${piece.name} ${piece.turns % 4}`);
    const back = (await state(page)).tray.find((p) => p.name === piece.name);
    if (back && inView(hand, back)) {
      await hand.tap(back.screen);
      await waitFrames(page, 2);
    }
  }
  await waitState(page, (s) => s.screens.includes('Pel_NextLevel(Clone)'));
  await tapButton(hand, 'Pel_NextLevel(Clone)');
  return (await waitState(page, (s, from) => s.level !== from, level)).level;
}

export { patience };
