// The game's page in headless Chromium, as a phone's browser would play it: it loads from a
// loopback server, draws the home page as the desktop does, starts a run on a tap of Play,
// fires while another finger holds, keeps its store across a reload, and reports its frame
// rate during a run with touch and its download size.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { compareWithStage } = require('./browser/imageCompare.cjs');
const { downloadSize } = require('./browser/staticServer.cjs');
const {
  servedGame, stage, waitForLog, gameStarted, openGamePage, savedStores, desktopShots,
} = require('./browser/gamePage.cjs');

// The home page's intro has ended by this frame; the cat's hover and the gift's glow go on in
// loops of their own, so the page is compared with the desktop's frames around the time its
// screenshot was taken (the stage's 60 frames a second, since its first frame).
const settledHomeFrame = 240;
const frameRate = 60;
const timingFrames = 40;
// The Play button and the controller's firing finger, in stage points.
const playButton = { x: 719, y: 324.5 };
const fireFinger = { x: 955, y: 600 };

let page;
const served = servedGame(test, async ({ browser, site }) => {
  page = await openGamePage(browser, site.origin);
});

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const at = (point) => page.stagePoint(stage, point.x, point.y);
const bulletsEntry = (stores) => {
  const found = Object.values(stores).find((store) => store.cn_its);
  return found?.cn_its?.cn_its_bls;
};

test('the home page draws as the desktop draws the same frame', async (t) => {
  await pause(page.firstFrameAt + (settledHomeFrame * 1000) / frameRate - Date.now());
  const asked = Date.now();
  const shot = await page.screenshot();
  const frame = Math.round(((asked + Date.now()) / 2 - page.firstFrameAt) * frameRate / 1000);
  const near = desktopShots(frame - timingFrames, 2 * timingFrames + 1);
  const seen = near.map((picture) => compareWithStage(shot, picture, page.viewport));
  const best = seen.reduce((a, b) => (b.mean < a.mean ? b : a));
  const worst = seen.reduce((a, b) => (b.mean > a.mean ? b : a));
  // Some of the home page's animations follow timers and some count frames: in a page that
  // missed frames under load they are out of step with each other (the chest's rays against
  // the cat's flame), and a timer's may stand between two of the desktop's frames, so no one
  // frame may match the whole page. Each pixel must still match one of them, or a pixel next to
  // where one of them has it.
  const pixelwise = compareWithStage(shot, near, page.viewport, { reach: 1 });
  t.diagnostic(`home page near frame ${frame} against the desktop's frames ` +
               `${frame - timingFrames} to ${frame + timingFrames}: best mean ` +
               `${best.mean.toFixed(3)}, max ${best.max}; worst mean ${worst.mean.toFixed(2)}; ` +
               `each pixel against its nearest frame: mean ${pixelwise.mean.toFixed(3)}, ` +
               `max ${pixelwise.max}`);
  assert.ok(pixelwise.mean < 0.5 && pixelwise.max < 64,
            `each pixel against its nearest frame: mean ${pixelwise.mean}, max ${pixelwise.max}`);
  assert.strictEqual(best.bars, 0);
});

test('a tap on Play starts a run, and a second finger fires while one holds', async (t) => {
  const sizes = downloadSize(served.site);
  t.diagnostic(`download: ${sizes.files} files, ${(sizes.bytes / 1e6).toFixed(2)} MB, ` +
               `${(sizes.gzipBytes / 1e6).toFixed(2)} MB gzipped`);
  const from = page.console.length;
  await page.fingerDown(1, at(playButton));
  await page.fingerUp(1);
  await waitForLog(page, />>>> START$/, { from, ms: 10000 });
  // The cat is held from the end of the countdown on: let go, it would fall to the ground.
  await pause(4500);
  const before = bulletsEntry(await savedStores(page));
  assert.ok(before, 'the run keeps the bullets in the store');

  let firedAt;
  const frames = await page.measureFrames(async () => {
    await page.fingerDown(1, at({ x: 300, y: 320 }));
    for (let i = 0; i < 40; i++) {
      await page.fingerMove(1, at({ x: 300, y: 200 + 120 * Math.sin(i / 4) }));
      if (i === 3) {
        firedAt = page.console.length;
        await page.fingerDown(2, at(fireFinger));
        await pause(50);
        await page.fingerUp(2);
      }
      await pause(100);
    }
    await page.fingerUp(1);
  });
  t.diagnostic(`a run with touch: ${frames.frames} frames in ${frames.seconds.toFixed(2)} s, ` +
               `${frames.fps.toFixed(1)} fps, median ${frames.medianMs.toFixed(1)} ms, ` +
               `p99 ${frames.p99Ms.toFixed(1)} ms`);
  const beforeShot = page.console.slice(from, firedAt);
  assert.ok(!beforeShot.some((line) => /GAME OVER/.test(line)), 'the run was still on');
  const after = bulletsEntry(await savedStores(page));
  assert.ok(after && after !== before, 'the shot paid its bullets and the store saved it');
});

test('the store survives a reload of the page', async () => {
  const kept = await savedStores(page);
  assert.ok(bulletsEntry(kept));
  const from = page.console.length;
  await page.reload();
  await gameStarted(page, from);
  const reloaded = await savedStores(page);
  assert.strictEqual(bulletsEntry(reloaded), bulletsEntry(kept));
  assert.deepStrictEqual(Object.keys(reloaded).sort(), Object.keys(kept).sort());
});
