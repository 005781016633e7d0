// A page's screenshot against a picture of the stage (the desktop's headless shot of the same
// frame): the stage's box is found as the page letterboxes it, the picture is scaled to that
// box, and the colours are compared pixel by pixel.
'use strict';

// The largest box of the stage's shape that fits the window, centred, in CSS pixels (whole
// pixels, as the page lays it out).
function letterbox(stage, viewport) {
  const scale = Math.min(viewport.width / stage.width, viewport.height / stage.height);
  const width = Math.floor(stage.width * scale);
  const height = Math.floor(stage.height * scale);
  return {
    left: Math.floor((viewport.width - width) / 2),
    top: Math.floor((viewport.height - height) / 2),
    width,
    height,
  };
}

// The picture's colour at a point in its own pixels, between pixel centres (bilinear).
function sample(picture, x, y, channel) {
  const clamp = (v, most) => Math.max(0, Math.min(most, v));
  const x0 = clamp(Math.floor(x), picture.width - 1);
  const y0 = clamp(Math.floor(y), picture.height - 1);
  const x1 = clamp(x0 + 1, picture.width - 1);
  const y1 = clamp(y0 + 1, picture.height - 1);
  const fx = clamp(x - x0, 1);
  const fy = clamp(y - y0, 1);
  const at = (px, py) => picture.data[(py * picture.width + px) * 4 + channel];
  const top = at(x0, y0) * (1 - fx) + at(x1, y0) * fx;
  const bottom = at(x0, y1) * (1 - fx) + at(x1, y1) * fx;
  return top * (1 - fy) + bottom * fy;
}

// The largest difference of a colour channel (0 to 255) between the screenshot's pixel (x, y)
// of the stage's box and the picture there, the picture shifted by (dx, dy) of the box's pixels.
function pixelDifference(screenshot, picture, area, x, y, dx = 0, dy = 0) {
  const sx = picture.width / area.width;
  const sy = picture.height / area.height;
  const at = ((y + area.top) * screenshot.width + x + area.left) * 4;
  let largest = 0;
  for (let c = 0; c < 3; c++) {
    const wanted = sample(picture, (x + dx + 0.5) * sx - 0.5, (y + dy + 0.5) * sy - 0.5, c);
    largest = Math.max(largest, Math.abs(screenshot.data[at + c] - wanted));
  }
  return largest;
}

// Pixels that differ by this much or more from every picture in place are looked for nearby.
const farOff = 32;

// Compares a screenshot (decoded PNG of the window at device pixels) with the stage's picture,
// or with the nearest of several: each pixel is held to the picture it differs least from, so
// parts of the stage that animate on clocks of their own may each match another of a run of
// frames, while what differs from all of them still shows. Returns, over the stage's box, the
// mean and the largest of a pixel's largest channel difference (0 to 255); with a `reach`, a
// pixel far off in place may match a picture up to that many pixels away (an edge drawn a
// fraction of a frame from where any of them has it), which counts for the largest only. And
// the brightest channel in the bars around the box (0 when they are black).
function compareWithStage(screenshot, stagePictures, viewport, { reach = 0 } = {}) {
  const pictures = Array.isArray(stagePictures) ? stagePictures : [stagePictures];
  const density = viewport.deviceScaleFactor || 1;
  const box = letterbox(pictures[0], viewport);
  const area = {
    left: Math.round(box.left * density),
    top: Math.round(box.top * density),
    width: Math.round(box.width * density),
    height: Math.round(box.height * density),
  };
  if (screenshot.width !== Math.round(viewport.width * density) ||
      screenshot.height !== Math.round(viewport.height * density)) {
    throw new Error(`the screenshot is ${screenshot.width}x${screenshot.height}, not the window`);
  }
  const { width, height } = area;
  const nearest = new Float64Array(width * height).fill(Infinity);
  for (const picture of pictures) {
    for (let y = 0; y < height; y++) {
      for (let x = 0; x < width; x++) {
        const i = y * width + x;
        nearest[i] = Math.min(nearest[i], pixelDifference(screenshot, picture, area, x, y));
      }
    }
  }
  let sum = 0;
  let max = 0;
  for (let i = 0; i < nearest.length; i++) {
    sum += nearest[i];
    let difference = nearest[i];
    for (let p = 0; p < pictures.length && difference >= farOff && reach > 0; p++) {
      const x = i % width;
      const y = (i - x) / width;
      for (let dy = -reach; dy <= reach; dy++) {
        for (let dx = -reach; dx <= reach; dx++) {
          difference = Math.min(difference,
                                pixelDifference(screenshot, pictures[p], area, x, y, dx, dy));
        }
      }
    }
    max = Math.max(max, difference);
  }
  let bars = 0;
  for (let y = 0; y < screenshot.height; y++) {
    for (let x = 0; x < screenshot.width; x++) {
      const inside = x >= area.left && x < area.left + width && y >= area.top &&
                     y < area.top + height;
      if (inside) continue;
      const at = (y * screenshot.width + x) * 4;
      bars = Math.max(bars, screenshot.data[at], screenshot.data[at + 1], screenshot.data[at + 2]);
    }
  }
  return { mean: sum / (width * height), max: Math.round(max), bars, box };
}

module.exports = { letterbox, compareWithStage };
