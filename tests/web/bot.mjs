// A player for the browser tests. It sees what a player sees: the pieces' shapes (from the
// content), and from the page window.packitup.state() for the tray, the held piece and the box,
// and window.packitup.locate() for the buttons. It picks the move that packs the most cells lowest
// down and plays it with a hand that is either real touch (the DevTools protocol's touch events)
// or the mouse, one event a frame, as a finger moves from one frame to the next.
import { readFileSync } from 'node:fs';
import path from 'node:path';

import { Fingers, canvasGeometry, repoDir, state, toCss, waitFrames, waitState } from './support.mjs';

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

// --- what a player sees of the pieces: their shapes, from the content ---------------------------

// Cells of every piece template by its number (TextCube_N), as (x, y, z) offsets from its pivot.
function loadShapes() {
  const scene = JSON.parse(readFileSync(path.join(repoDir, 'assets/Scene.json'), 'utf8'));
  const shapes = new Map();
  const walk = (object) => {
    const cells = object.components?.TextCube?.EachCubePos;
    const number = /^TextCube_(\d+)$/.exec(object.name ?? '');
    if (cells && number) shapes.set(Number(number[1]), cells);
    for (const child of object.children ?? []) walk(child);
  };
  for (const object of scene.objects) walk(object);
  return shapes;
}
const shapes = loadShapes();

const turnedClockwise = (cells) => cells.map(([x, y, z]) => [z, y, -x]);

// The floor (1-based) a piece settles on with its pivot at (column, row), or 0 where it cannot go.
function restingFloor(box, grid, cells, column, row) {
  const [floors, columns, rows] = box.size;
  const inside = (c, r) => c >= 1 && c <= columns && r >= 1 && r <= rows;
  if (!inside(column, row)) return 0;
  for (const [x, y, z] of cells) if (!inside(column - z, row - x) || 1 + y > floors) return 0;
  for (let floor = 1; floor <= floors; ++floor) {
    if (cells.some(([, y]) => floor + y > floors)) return 0;
    if (cells.every(([x, y, z]) => !grid.has(`${floor + y - 1},${column - z - 1},${row - x - 1}`))) return floor;
  }
  return 0;
}

// The tray piece, the quarter turns to tap in and the spot that pack the most cells lowest down.
export function bestMove(s) {
  const grid = new Set(s.box.filled.map((cell) => cell.join(',')));
  const [, columns, rows] = s.box.size;
  let best = null;
  s.tray.forEach((piece, index) => {
    if (!piece.shown || !shapes.has(piece.whichCube)) return;
    let cells = shapes.get(piece.whichCube);
    for (let k = 0; k < ((piece.turns % 4) + 4) % 4; ++k) cells = turnedClockwise(cells);
    for (let extra = 0; extra < 4; ++extra, cells = turnedClockwise(cells))
      for (let column = 1; column <= columns; ++column)
        for (let row = 1; row <= rows; ++row) {
          const floor = restingFloor(s.box, grid, cells, column, row);
          if (floor === 0) continue;
          if (!best || cells.length > best.cells || (cells.length === best.cells && floor < best.floor))
            best = { index, name: piece.name, turns: extra, column, row, cells: cells.length, floor };
        }
  });
  return best;
}

// --- playing it -----------------------------------------------------------------------------------

// Drags along the tray, low on the screen, until tray piece `index` stands well inside the screen.
async function bringIntoView(hand, index) {
  const pieceAt = async () => (await state(hand.page)).tray[index];
  if (inView(hand, await pieceAt())) return;
  let step = (await pieceAt()).screen[0] > hand.width / 2 ? -24 : 24;  // the row follows the finger
  await hand.down([hand.width / 2, hand.height * 0.14]);  // above the strip where a drag cancels
  await hand.by(step > 0 ? hand.width * 0.11 : -hand.width * 0.11, 0);  // past the drag threshold
  const startX = (await pieceAt()).screen[0];
  for (let frame = 0; frame < 200 && !inView(hand, await pieceAt()); ++frame) {
    await hand.by(step, 0);
    if (frame === 5 && ((await pieceAt()).screen[0] - startX) * Math.sign(step) < 0) step = -step;  // it went the other way
  }
  await hand.up();
  await waitFrames(hand.page, 40);  // the glide runs out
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

// Taps in the turns, picks the piece and drags it one cell a frame to its spot, and lets go.
async function play(hand, move) {
  const { page } = hand;
  await bringIntoView(hand, move.index);
  for (let t = 0; t < move.turns; ++t) {
    const at = (await state(page)).tray[move.index].screen;
    await hand.down(at);  // a still press released where it began turns the piece
    await waitFrames(page, 1);
    await hand.up();
    await waitFrames(page, 2);
  }
  const piece = (await state(page)).tray[move.index];
  if (!(await pick(hand, piece))) {
    await hand.up();
    throw new Error(`the flick on ${piece.name} held nothing`);
  }
  let columns = move.column - 3, rows = move.row - 3;  // a held piece starts at column 3, row 3
  while (columns !== 0 || rows !== 0) {
    const dColumn = Math.sign(columns), dRow = Math.sign(rows);
    await hand.by(dRow * kDragPerCell, dColumn * kDragPerCell);  // up and down the columns, across the rows
    columns -= dColumn;
    rows -= dRow;
  }
  await hand.by(1, 0);  // one more small move, so the frame before the release settles the spot
  await hand.up();
  await waitFrames(page, 3);
}

// Plays the level under way from her talk to the next level's: start, pack until the next-level
// screen opens, press it. The level it went on to.
export async function passLevel(hand) {
  const { page } = hand;
  const level = (await waitState(page, (s) => s.screens.includes('Btn_GameStart(Clone)'))).level;
  await tapButton(hand, 'Btn_GameStart(Clone)');
  await waitState(page, (s) => s.state === 'select');
  await waitFrames(page, 60);  // the tray comes in
  for (let moves = 0; moves < 40; ++moves) {
    const s = await state(page);
    if (s.screens.includes('Pel_NextLevel(Clone)')) break;
    const move = bestMove(s);
    if (!move) throw new Error(`level ${level}: no piece fits any more; fill ${s.fill}, box ${JSON.stringify(s.box)}`);
    await play(hand, move);
  }
  await waitState(page, (s) => s.screens.includes('Pel_NextLevel(Clone)'));
  await tapButton(hand, 'Pel_NextLevel(Clone)');
  return (await waitState(page, (s, from) => s.level !== from, level)).level;
}

