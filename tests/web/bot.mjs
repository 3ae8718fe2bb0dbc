// A player for the browser tests. It sees what a player sees: the pieces' shapes (from the
// content), and from the page window.packitup.state() for the tray, the held piece and the box,
// and window.packitup.locate() for the buttons. It picks the move that packs the most cells lowest
// down and plays it with a hand that is either real touch (the DevTools protocol's touch events)
// or the mouse, one event a frame, as a finger moves from one frame to the next.
import { readFileSync } from 'node:fs';
import path from 'node:path';

import { Fingers, canvasGeometry, patience, pollUntil, repoDir, state, toCss, waitFrames, waitState } from './support.mjs';

const kDragPerCell = 105;  // game pixels: over the box's step of 100 however touch rounds to CSS pixels
const kShortOfACell = 95;
// The flick that picks: the game looks for the piece where the frame's move began and wants more
// than 10 pixels a sixtieth of a second. A busy machine's frames are long (the game holds one to a
// tenth of a second, six sixtieths), so the flick is over 60 pixels in its one frame.
const kFlickPixels = 70;

export const locate = (page, path) => page.evaluate((p) => window.packitup.locate(p), path);

// The canvas once the game has sized its drawing buffer, before its first frame.
async function fittedCanvas(page) {
  await page.waitForFunction(() => window.packitup && window.packitup.frames > 0, null, { timeout: patience });
  return canvasGeometry(page);
}

// One finger, or the mouse's left button, moved in the game's pixels. Chromium hands moves to the
// page at the start of a frame, one a frame, and answers once it has: a move needs no wait of its
// own. A press or a release is handed over at once, so each waits for its frame, and the next move
// comes after it.
export class Hand {
  constructor(page, geometry, fingers) {
    this.page = page;
    this.geometry = geometry;
    this.viewport = page.viewportSize();
    this.fingers = fingers;  // none: the mouse
    this.at = [0, 0];
  }
  static async touch(page) {
    return new Hand(page, await fittedCanvas(page), await Fingers.on(page)).whereItPlays();
  }
  static async mouse(page) {
    return new Hand(page, await fittedCanvas(page), null).whereItPlays();
  }
  async whereItPlays() {
    this.inAWorker = (await this.page.evaluate(() => window.packitup.thread)) === 'worker';
    return this;
  }
  get width() { return this.geometry.bufferWidth; }
  get height() { return this.geometry.bufferHeight; }
  get pixelsPerCss() { return this.geometry.bufferHeight / this.geometry.height; }

  async down(point) {
    const viewport = this.page.viewportSize();
    if (viewport.width !== this.viewport.width || viewport.height !== this.viewport.height) {
      this.geometry = await canvasGeometry(this.page);  // the page was resized since
      this.viewport = viewport;
    }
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
    // Where the browser hands every move over at once, or the game plays in a worker, which takes
    // the moves as they come, two moves would make one frame's move.
    if (this.page.movesNeedAFrame || this.inAWorker) await waitFrames(this.page, 1);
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

// Whether a tray piece is on screen, far enough from the edges to be pressed.
const inView = (piece, width) => piece.shown && piece.screen[0] > width * 0.06 && piece.screen[0] < width * 0.94;

// The tray piece, the quarter turns to tap in and the spot that pack the most cells lowest down.
// A piece on screen goes before one the tray would have to scroll to: scrolling takes a while, and
// the row closes up as pieces leave it, so the far ones come into view by themselves.
export function bestMove(s, width = Infinity) {
  const grid = new Set(s.box.filled.map((cell) => cell.join(',')));
  const [, columns, rows] = s.box.size;
  let best = null;
  const better = (a, b) => !b || a.seen !== b.seen ? a.seen && !(b?.seen)
    : a.cells !== b.cells ? a.cells > b.cells : a.floor < b.floor;
  s.tray.forEach((piece, index) => {
    if (!piece.shown || !shapes.has(piece.whichCube)) return;
    const seen = width === Infinity || inView(piece, width);
    let cells = shapes.get(piece.whichCube);
    for (let k = 0; k < ((piece.turns % 4) + 4) % 4; ++k) cells = turnedClockwise(cells);
    for (let extra = 0; extra < 4; ++extra, cells = turnedClockwise(cells))
      for (let column = 1; column <= columns; ++column)
        for (let row = 1; row <= rows; ++row) {
          const floor = restingFloor(s.box, grid, cells, column, row);
          if (floor === 0) continue;
          const move = { index, name: piece.name, turns: extra, column, row, cells: cells.length, floor, seen, shape: cells };
          if (better(move, best)) best = move;
        }
  });
  return best;
}

// --- playing it -----------------------------------------------------------------------------------

// The state once the tray row has stood still from one frame to the next (it slides in at the
// start of a level, closes up after a pick and glides on after a scroll) and `test(state, arg)`
// holds too.
let restWaits = 0;
export async function trayAtRest(page, test = () => true, arg = null) {
  const handle = await pollUntil(page, async ([source, a, wait]) => {
    const s = await window.packitup.state();
    if (!s) return false;
    const key = JSON.stringify(s.tray.map((p) => [p.shown, p.screen, p.turns]));
    const last = window.packitupBotTray;
    window.packitupBotTray = { wait, frame: s.frame, key };
    const still = last?.wait === wait && last.frame !== s.frame && last.key === key;
    return still && new Function('s', 'arg', `return (${source})(s, arg)`)(s, a) ? s : false;
  }, [test.toString(), arg, ++restWaits], { timeout: patience, polling: 0 });
  return handle.jsonValue();
}

// Scrolls the tray until piece `index` is on screen: long sideways drags in the strip below the
// pieces, each a few big steps (the row moves a step each frame the finger moves) and a fast
// release, after which it glides on; then the row is let come to rest.
async function bringIntoView(hand, index) {
  let s = await state(hand.page);
  for (let drag = 0; drag < 12 && !inView(s.tray[index], hand.width); ++drag) {
    const towardStart = s.tray[index].screen[0] < hand.width / 2;  // the row follows the finger
    const [from, to] = towardStart ? [0.1, 0.9] : [0.9, 0.1];
    const y = hand.height * 0.14;  // below the pieces, above the strip where a drag cancels
    await hand.down([hand.width * from, y]);
    for (let step = 1; step <= 4; ++step) await hand.move([hand.width * (from + ((to - from) * step) / 4), y]);
    await hand.up();
    s = await trayAtRest(hand.page);
  }
  if (!inView(s.tray[index], hand.width)) throw new Error(`tray piece ${index} never came into view: ${JSON.stringify(s.tray)}`);
  return s;
}

// Flicks the piece up from the tray and lifts it to the middle of the screen in one move, so it is
// held over the box; the held piece's state, or null. The lift may have moved the piece a cell,
// which the held piece's pivot says.
export async function pick(hand, piece) {
  await flickAndLift(hand, piece);
  return (await state(hand.page)).held;
}

async function flickAndLift(hand, piece) {
  await hand.down(piece.screen);
  await hand.by(0, kFlickPixels);
  await hand.move([hand.width / 2, hand.height * 0.55]);
}

// Where the lift to the middle leaves a piece with these cells: the box's start (column 3, row 3),
// and a step each way the lift went more than a cell, where the grid has room for it.
function pivotAfterLift(hand, piece, cells, [, columns, rows]) {
  const dx = hand.width / 2 - piece.screen[0], dy = hand.height * 0.55 - (piece.screen[1] + kFlickPixels);
  const xs = cells.map(([x]) => x), zs = cells.map(([, , z]) => z);
  let [column, row] = [3, 3];
  if (dx < -100 && row - Math.max(...xs) > 1) row -= 1;
  else if (dx > 100 && row - Math.min(...xs) < rows) row += 1;
  if (dy > 100 && column - Math.min(...zs) < columns) column += 1;
  else if (dy < -100 && column - Math.max(...zs) > 1) column -= 1;
  return [column, row];
}

// Drags the held piece cell by cell from `from` to the pivot (column, row): a frame each step, rows
// across the screen and columns up and down it, both at once. A finger that would leave the screen
// first steps back short of a cell, which the next step's turn throws away.
async function dragTo(hand, [column, row], from) {
  let [atColumn, atRow] = from;
  const kept = (v, size) => v > size * 0.1 && v < size * 0.9;
  for (let step = 0; step < 16 && (atColumn !== column || atRow !== row); ++step) {
    const dColumn = Math.sign(column - atColumn), dRow = Math.sign(row - atRow);
    const next = [hand.at[0] + dRow * kDragPerCell, hand.at[1] + dColumn * kDragPerCell];
    if (!kept(next[0], hand.width) || !kept(next[1], hand.height)) {
      await hand.move([hand.at[0] - dRow * kShortOfACell, hand.at[1] - dColumn * kShortOfACell]);
      continue;
    }
    await hand.move(next);
    atColumn += dColumn;
    atRow += dRow;
  }
}

// Taps in the turns, picks the piece, drags it to its spot and lets go: packed once the box has
// one more piece and the tray is at rest again. The state after it.
async function play(hand, s, move) {
  const { page } = hand;
  if (!move.seen) s = await bringIntoView(hand, move.index);
  for (let t = 0; t < move.turns; ++t) {
    await hand.tap(s.tray[move.index].screen);  // a still press released where it began turns it
    s = await trayAtRest(page, (now, [i, before]) => now.tray[i].turns !== before, [move.index, s.tray[move.index].turns]);
  }
  const piece = s.tray[move.index];
  await flickAndLift(hand, piece);
  const target = [move.column, move.row];
  let from = pivotAfterLift(hand, piece, move.shape, s.box.size);
  let held = null;
  for (let attempt = 0; attempt < 3; ++attempt) {
    await dragTo(hand, target, from);
    held = (await state(page)).held;  // where it went, seen as the player sees it
    if (!held || (held.pivot[0] === move.column && held.pivot[1] === move.row)) break;
    from = held.pivot;
  }
  if (!held) {
    await hand.up();
    throw new Error(`the flick on ${piece.name} at ${piece.screen} held nothing`);
  }
  if (held.pivot[0] !== move.column || held.pivot[1] !== move.row || !held.valid) {
    await hand.up();
    throw new Error(`${piece.name} went to ${JSON.stringify(held)}, not column ${move.column} row ${move.row}`);
  }
  await hand.up();
  return trayAtRest(page, (now, packed) => now.held === null && now.box.packed > packed, s.box.packed);
}

// Plays the best move from state `s`: the state once the piece is packed.
export async function playBestMove(hand, s) {
  const move = bestMove(s, hand.width);
  if (!move) throw new Error(`no piece fits; box ${JSON.stringify(s.box)}`);
  return play(hand, s, move);
}

// From her talk to play: skips her typing, presses start and waits for the tray to come to rest.
export async function startLevel(hand) {
  const { page } = hand;
  const talk = await waitState(page, (s) => s.screens.includes('TalkUI(Clone)') || s.screens.includes('Btn_GameStart(Clone)'));
  if (!talk.screens.includes('Btn_GameStart(Clone)')) await tapButton(hand, 'TalkUI(Clone)');  // a tap skips her typing
  await waitState(page, (s) => s.screens.includes('Btn_GameStart(Clone)'));
  await tapButton(hand, 'Btn_GameStart(Clone)');
  return trayAtRest(page, (s) => s.state === 'select' && s.tray.length > 0);
}

// Plays the level under way from her talk to the next level's: skips her line, starts, packs until
// the next-level screen opens, presses it. The level it went on to.
export async function passLevel(hand) {
  return finishLevel(hand, await startLevel(hand));
}

// Packs the level under way from state `s` on until the next-level screen opens, and presses it.
// The level it went on to.
export async function finishLevel(hand, s) {
  const { page } = hand;
  const { level } = s;
  for (let moves = 0; moves < 60 && !s.screens.includes('Pel_NextLevel(Clone)'); ++moves) {
    const move = bestMove(s, hand.width);
    if (!move) throw new Error(`level ${level}: no piece fits any more; fill ${s.fill}, box ${JSON.stringify(s.box)}`);
    s = await play(hand, s, move);
  }
  await waitState(page, (now) => now.screens.includes('Pel_NextLevel(Clone)'));
  await tapButton(hand, 'Btn_Next');  // the next-level screen's button
  return (await waitState(page, (now, from) => now.level !== from, level)).level;
}
