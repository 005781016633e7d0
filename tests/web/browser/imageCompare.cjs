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

// Compares a screenshot (decoded PNG of the window at device pixels) with the stage's picture.
// Returns the mean and largest difference of a colour channel (0 to 255) inside the stage's
// box, and the brightest channel in the bars around it (0 when they are black).
function compareWithStage(screenshot, stagePicture, viewport) {
  const density = viewport.deviceScaleFactor || 1;
  const box = letterbox(stagePicture, viewport);
  const left = Math.round(box.left * density);
  const top = Math.round(box.top * density);
  const width = Math.round(box.width * density);
  const height = Math.round(box.height * density);
  if (screenshot.width !== Math.round(viewport.width * density) ||
      screenshot.height !== Math.round(viewport.height * density)) {
    throw new Error(`the screenshot is ${screenshot.width}x${screenshot.height}, not the window`);
  }
  const sx = stagePicture.width / width;
  const sy = stagePicture.height / height;
  let sum = 0;
  let max = 0;
  let bars = 0;
  for (let y = 0; y < screenshot.height; y++) {
    for (let x = 0; x < screenshot.width; x++) {
      const at = (y * screenshot.width + x) * 4;
      const inside = x >= left && x < left + width && y >= top && y < top + height;
      for (let c = 0; c < 3; c++) {
        const shown = screenshot.data[at + c];
        if (!inside) {
          bars = Math.max(bars, shown);
          continue;
        }
        const wanted = sample(stagePicture, (x - left + 0.5) * sx - 0.5,
                              (y - top + 0.5) * sy - 0.5, c);
        const difference = Math.abs(shown - wanted);
        sum += difference;
        max = Math.max(max, difference);
      }
    }
  }
  return { mean: sum / (width * height * 3), max: Math.round(max), bars, box };
}

module.exports = { letterbox, compareWithStage };
