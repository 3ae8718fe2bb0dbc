// node scripts/wasm-join-data.mjs GAME.wasm: joins the wasm's data segments that lie near each
// other into one, the zeros between them written out.
//
// The optimiser splits the data around every run of zeros, so that the zeros need not be
// downloaded, and the font atlas alone comes out as a thousand segments. Each has a header of its
// own with an offset that gzip cannot guess, which costs more than the zeros it saves: zeros
// gzip to nearly nothing, so the joined file is some 5 KB smaller gzipped. Runs of zeros longer
// than kLongGap (the memory beyond the data, say) still split segments, so that the file as it
// lies on disk does not grow by them.
//
// A module it does not understand (a passive segment, an offset that is no constant, segments
// that overlap) is left as it is, and so is one that would not validate once joined.
import fs from 'node:fs';

const kLongGap = 4096;
const kDataSection = 11;
const kDataCountSection = 12;

function readU32(bytes, at) {
  let value = 0;
  let shift = 0;
  for (;;) {
    const byte = bytes[at.at++];
    if (byte === undefined) throw new Error('cut short');
    value += (byte & 0x7f) * 2 ** shift;
    shift += 7;
    if (byte < 0x80) return value;
  }
}

function readI32(bytes, at) {
  let value = 0;
  let shift = 0;
  let byte;
  do {
    byte = bytes[at.at++];
    if (byte === undefined) throw new Error('cut short');
    value |= (byte & 0x7f) << shift;
    shift += 7;
  } while (byte >= 0x80);
  return shift < 32 && (byte & 0x40) ? value | (-1 << shift) : value;
}

function u32(value) {
  const out = [];
  do {
    let byte = value & 0x7f;
    value = Math.floor(value / 128);
    if (value) byte |= 0x80;
    out.push(byte);
  } while (value);
  return Buffer.from(out);
}

function i32(value) {
  const out = [];
  for (;;) {
    const byte = value & 0x7f;
    value >>= 7;
    if ((value === 0 && !(byte & 0x40)) || (value === -1 && (byte & 0x40))) {
      out.push(byte);
      return Buffer.from(out);
    }
    out.push(byte | 0x80);
  }
}

function sections(bytes) {
  const found = [];
  const at = { at: 8 };
  while (at.at < bytes.length) {
    const id = bytes[at.at++];
    const size = readU32(bytes, at);
    found.push({ id, body: bytes.subarray(at.at, at.at + size) });
    at.at += size;
  }
  return found;
}

// The active segments of memory 0 at constant offsets, or null for any other kind.
function segmentsOf(body) {
  const at = { at: 0 };
  const count = readU32(body, at);
  const segments = [];
  for (let i = 0; i < count; ++i) {
    if (body[at.at++] !== 0 || body[at.at++] !== 0x41) return null;  // flags 0, i32.const
    const offset = readI32(body, at);
    if (body[at.at++] !== 0x0b) return null;
    const size = readU32(body, at);
    segments.push({ offset, bytes: body.subarray(at.at, at.at + size) });
    at.at += size;
  }
  return segments;
}

function joined(segments) {
  const sorted = [...segments].sort((a, b) => a.offset - b.offset);
  const runs = [];
  for (const segment of sorted) {
    const last = runs[runs.length - 1];
    if (last && segment.offset < last.end) return null;  // overlapping: their order would matter
    if (last && segment.offset - last.end <= kLongGap) {
      last.parts.push(segment);
      last.end = segment.offset + segment.bytes.length;
    } else {
      runs.push({ start: segment.offset, end: segment.offset + segment.bytes.length, parts: [segment] });
    }
  }
  const encoded = runs.map((run) => {
    const memory = Buffer.alloc(run.end - run.start);
    for (const part of run.parts) memory.set(part.bytes, part.offset - run.start);
    return Buffer.concat([Buffer.from([0, 0x41]), i32(run.start), Buffer.from([0x0b]), u32(memory.length), memory]);
  });
  return { count: runs.length, body: Buffer.concat([u32(runs.length), ...encoded]) };
}

function section(id, body) { return Buffer.concat([Buffer.from([id]), u32(body.length), body]); }

const file = process.argv[2];
if (!file) {
  console.error('usage: node scripts/wasm-join-data.mjs GAME.wasm');
  process.exit(2);
}
const original = fs.readFileSync(file);
const parts = sections(original);
const data = parts.find((s) => s.id === kDataSection);
const segments = data && segmentsOf(data.body);
if (!segments) {
  console.error(`wasm-join-data: ${file}: no data segments it can join; left as it is`);
  process.exit(0);
}
const join = joined(segments);
if (!join) {
  console.error(`wasm-join-data: ${file}: its data segments overlap; left as it is`);
  process.exit(0);
}
const { count, body } = join;
const out = Buffer.concat([original.subarray(0, 8), ...parts.map((s) => {
  if (s.id === kDataSection) return section(s.id, body);
  if (s.id === kDataCountSection) return section(s.id, u32(count));
  return section(s.id, s.body);
})]);
if (!WebAssembly.validate(out)) {
  console.error(`wasm-join-data: ${file}: the joined module would not validate; left as it is`);
  process.exit(0);
}
fs.writeFileSync(file, out);
