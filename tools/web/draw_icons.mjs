// node tools/web/draw_icons.mjs [FOLDER]
// Draws the page's home-screen icons, icon-192.png and icon-512.png (default folder:
// app/brannock/web): three lanes of road running to the horizon under a morning sky, a red car
// in the middle lane and an aeroplane overhead, two of the forms a racer takes.
// The picture fills the square (a launcher may crop it to a circle: the car and lanes stay in
// the middle four fifths). Run it after changing the drawing and commit the PNGs.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const folder = process.argv[2] || path.join(here, '../../app/brannock/web');

// The picture as a colour at each point of the unit square (x right, y down), painted back to front.
const mix = (a, b, t) => a.map((v, i) => v + (b[i] - v) * t);
const horizon = 0.42;
function colourAt(x, y) {
  let c;
  if (y < horizon) {
    c = mix([255, 196, 120], [66, 165, 245], Math.pow(1 - y / horizon, 0.8));  // dawn at the horizon, blue above
    const sun = Math.hypot(x - 0.74, y - 0.2);
    if (sun < 0.085) c = [255, 238, 88];
    else if (sun < 0.12) c = mix([255, 238, 88], c, (sun - 0.085) / 0.035);
  } else {
    c = mix([124, 179, 66], [51, 105, 30], (y - horizon) / (1 - horizon));  // fields
  }
  // The road: from a point on the horizon to the whole bottom edge, three lanes.
  const depth = (y - horizon) / (1 - horizon);  // 0 at the horizon, 1 at the bottom
  if (depth > 0) {
    const half = 0.02 + 0.56 * depth;
    const u = (x - 0.5) / half;  // -1..1 across the road
    if (Math.abs(u) <= 1) {
      c = Math.abs(u) > 0.93 ? [250, 250, 250] : [84, 88, 96];
      // Dashed lane lines at a third and two thirds, the dashes shortening with distance.
      const along = Math.log(depth) * 3.2;
      if ((Math.abs(u - 1 / 3) < 0.025 || Math.abs(u + 1 / 3) < 0.025) && ((along % 1) + 1) % 1 < 0.5) c = [255, 255, 255];
    }
  }
  // The car, seen from behind in the middle lane.
  const cx = 0.5, top = 0.62, bottom = 0.86, width = 0.3;
  const bx = Math.abs(x - cx);
  if (y > bottom - 0.02 && y < bottom + 0.045 && bx > width / 2 - 0.07 && bx < width / 2 - 0.005) c = [28, 28, 30];  // wheels
  if (y >= top + 0.07 && y <= bottom && bx <= width / 2) {
    c = [229, 57, 53];
    if (y > bottom - 0.08 && y < bottom - 0.045 && bx > width / 2 - 0.06 && bx < width / 2 - 0.015) c = [255, 213, 79];  // lamps
    if (y > bottom - 0.035) c = [183, 28, 28];  // bumper
  }
  if (y >= top && y < top + 0.07 && bx <= width / 2 - 0.03 - (top + 0.07 - y) * 0.5) {
    c = y > top + 0.012 && bx < width / 2 - 0.05 - (top + 0.07 - y) * 0.5 ? [144, 202, 249] : [229, 57, 53];  // cab, rear window
  }
  // An aeroplane in the sky, to the left.
  const px = x - 0.24, py = y - 0.19;
  const fuselage = Math.abs(py) < 0.016 && px > -0.11 && px < 0.11 - Math.max(0, Math.abs(py) - 0.004) * 2;
  const wings = Math.abs(px + 0.01 + Math.abs(py) * 0.45) < 0.022 && Math.abs(py) < 0.09;
  const tail = Math.abs(px + 0.095 + Math.abs(py) * 0.3) < 0.014 && Math.abs(py) < 0.04;
  if (fuselage || wings || tail) c = [250, 250, 250];
  return c;
}

function png(size) {
  const samples = 4;  // per axis, for smooth edges
  const raw = Buffer.alloc((size * 3 + 1) * size);
  for (let row = 0; row < size; ++row) {
    raw[row * (size * 3 + 1)] = 0;  // no filter
    for (let col = 0; col < size; ++col) {
      let sum = [0, 0, 0];
      for (let sy = 0; sy < samples; ++sy)
        for (let sx = 0; sx < samples; ++sx) {
          const c = colourAt((col + (sx + 0.5) / samples) / size, (row + (sy + 0.5) / samples) / size);
          sum = sum.map((v, i) => v + c[i]);
        }
      for (let i = 0; i < 3; ++i) raw[row * (size * 3 + 1) + 1 + col * 3 + i] = Math.round(sum[i] / samples ** 2);
    }
  }
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (bytes) => {
    let c = 0xffffffff;
    for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, data) => {
    const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
    const out = Buffer.alloc(body.length + 8);
    out.writeUInt32BE(data.length, 0);
    body.copy(out, 4);
    out.writeUInt32BE(crc(body), body.length + 4);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8;  // bits per channel
  header[9] = 2;  // RGB
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', header),
                        chunk('IDAT', zlib.deflateSync(raw, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}

for (const size of [192, 512]) {
  const file = path.join(folder, `icon-${size}.png`);
  fs.writeFileSync(file, png(size));
  console.log(file);
}
