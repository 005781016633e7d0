// The browser harness on a page of our own (fixture/): headless Chromium loads it from a
// loopback server, and the tests check what the game's page will be checked with: the
// screenshot against the stage's picture, two fingers at once, IndexedDB across a reload, the
// frame rate and the download size.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { PNG } = require('pngjs');
const { launchChromium } = require('./browser/chromium.cjs');
const { openPage, frameStatistics } = require('./browser/page.cjs');
const { compareWithStage } = require('./browser/imageCompare.cjs');
const { serveFolder, downloadSize } = require('./browser/staticServer.cjs');

const fixture = path.join(__dirname, 'fixture');
const stagePicture = PNG.sync.read(fs.readFileSync(path.join(fixture, 'stage.png')));
const stage = { width: stagePicture.width, height: stagePicture.height };

let browser;
let site;
test.before(async () => {
  browser = await launchChromium();
  site = await serveFolder(fixture);
});
test.after(async () => {
  await browser?.close();
  await site?.close();
});

async function fixturePage(viewport) {
  const page = await openPage(browser.devtools, viewport);
  await page.goto(`${site.origin}/`);
  await page.waitFor('window.fixture && window.fixture.ready');
  return page;
}

// The stage's picture moved right by `dx` stage pixels, or with a rectangle painted over.
function altered({ dx = 0, patch = null }) {
  const out = new PNG({ width: stage.width, height: stage.height });
  for (let y = 0; y < stage.height; y++) {
    for (let x = 0; x < stage.width; x++) {
      const from = (y * stage.width + Math.max(0, x - dx)) * 4;
      const to = (y * stage.width + x) * 4;
      stagePicture.data.copy(out.data, to, from, from + 4);
      if (patch && x >= patch.x && x < patch.x + patch.w && y >= patch.y && y < patch.y + patch.h) {
        out.data.set([255, 0, 255, 255], to);
      }
    }
  }
  return out;
}

test('a screenshot matches the stage picture, letterboxed in any window', async (t) => {
  const windows = [
    { name: 'the stage size', width: 1136, height: 640 },
    { name: 'bars above and below', width: 900, height: 800 },
    { name: 'bars at the sides', width: 1500, height: 600 },
    { name: 'a phone at twice the density', width: 740, height: 360, deviceScaleFactor: 2 },
  ];
  for (const viewport of windows) {
    await t.test(viewport.name, async () => {
      const page = await fixturePage(viewport);
      const shot = await page.screenshot();
      const seen = compareWithStage(shot, stagePicture, page.viewport);
      await page.close();
      t.diagnostic(`${viewport.name}: mean ${seen.mean.toFixed(2)}, max ${seen.max}`);
      assert.ok(seen.mean < 1.5, `mean difference ${seen.mean}`);
      assert.strictEqual(seen.bars, 0, 'the bars around the stage are black');
      assert.ok(seen.box.width > 0 && seen.box.height > 0);
    });
  }

  await t.test('a moved or changed picture is told apart', async () => {
    const viewport = { width: 900, height: 800 };
    const page = await fixturePage(viewport);
    const shot = await page.screenshot();
    await page.close();
    const same = compareWithStage(shot, stagePicture, page.viewport);
    const moved = compareWithStage(shot, altered({ dx: 6 }), page.viewport);
    const patched = altered({ patch: { x: 500, y: 300, w: 40, h: 40 } });
    const patchedSeen = compareWithStage(shot, patched, page.viewport);
    assert.ok(moved.mean > 10 * same.mean && moved.max > 100,
              `moved: mean ${moved.mean}, max ${moved.max}; unmoved: mean ${same.mean}`);
    // A small patch moves the mean little; the largest difference shows it.
    assert.ok(patchedSeen.max > 150 && same.max < 50,
              `patched: max ${patchedSeen.max}, not ${same.max}`);
    // Against several pictures each pixel is held to the one nearest it: two pictures patched
    // in different places match the shot between them, and a patch they share still shows.
    const elsewhere = altered({ patch: { x: 200, y: 100, w: 40, h: 40 } });
    const between = compareWithStage(shot, [patched, elsewhere], page.viewport);
    const shared = compareWithStage(shot, [patched, patched], page.viewport);
    assert.ok(between.max < 50 && shared.max > 150,
              `two patches: max ${between.max}; one patch twice: max ${shared.max}`);
    // A pixel's neighbours count for an edge a pixel off, not for a picture moved further.
    const nudged = compareWithStage(shot, altered({ dx: 1 }), page.viewport, { reach: 1 });
    const movedNear = compareWithStage(shot, altered({ dx: 6 }), page.viewport, { reach: 1 });
    assert.ok(nudged.max < 64 && movedNear.max > 100,
              `nudged: max ${nudged.max}; moved: max ${movedNear.max}`);
  });
});

test('two fingers at once: one held while the other taps', async () => {
  const page = await fixturePage({ width: 900, height: 800 });
  const at = (x, y) => page.stagePoint(stage, x, y);
  await page.fingerDown(1, at(200, 300));
  await page.fingerDown(2, at(1000, 560));
  await page.fingerUp(2);
  await page.fingerMove(1, at(240, 200));
  await page.fingerUp(1);
  const seen = await page.evaluate('window.fixture.touches');
  await page.close();
  const ids = (list) => list.map((p) => p.id);
  assert.deepStrictEqual(seen.map((e) => [e.type, e.touches.length, e.changed.length]), [
    ['touchstart', 1, 1], ['touchstart', 2, 1], ['touchend', 1, 1], ['touchmove', 1, 1],
    ['touchend', 0, 1],
  ]);
  const [first, second, tapEnd, moved] = seen;
  assert.notStrictEqual(second.changed[0], first.changed[0], 'the tap is a finger of its own');
  assert.deepStrictEqual(ids(second.touches).sort(), [first.changed[0], second.changed[0]].sort());
  assert.deepStrictEqual(ids(tapEnd.touches), [first.changed[0]], 'the held finger stays down');
  const near = (p, x, y) => Math.abs(p.x - x) <= 1 && Math.abs(p.y - y) <= 1;
  assert.ok(near(first.touches[0], 200, 300), JSON.stringify(first.touches[0]));
  const tap = second.touches.find((p) => p.id === second.changed[0]);
  assert.ok(near(tap, 1000, 560), JSON.stringify(tap));
  assert.ok(near(moved.touches[0], 240, 200), JSON.stringify(moved.touches[0]));
});

test('IndexedDB keeps what the page wrote across a reload', async () => {
  const page = await fixturePage({ width: 1136, height: 640 });
  const before = await page.evaluate('window.fixture.loads');
  await page.reload();
  await page.waitFor('window.fixture && window.fixture.ready');
  assert.strictEqual(await page.evaluate('window.fixture.loads'), before + 1);
  assert.deepStrictEqual(await page.readIndexedDB('fixture-store'),
                         { values: [['last', { text: `load ${before + 1}`,
                                                at: '2026-01-01T00:00:00.000Z' }],
                                    ['loads', before + 1]] });
  await page.close();
});

test('frame statistics from requestAnimationFrame timestamps', async (t) => {
  const cases = [
    { name: 'a steady 60 Hz', times: [0, 16.7, 33.4, 50.1, 66.8],
      want: { frames: 4, fps: 4000 / 66.8, medianMs: 16.7, p99Ms: 16.7 } },
    { name: 'one long frame in a hundred shows in the 99th percentile',
      times: Array.from({ length: 101 }, (_, i) => i * 10 + (i === 100 ? 90 : 0)),
      want: { frames: 100, fps: 100000 / 1090, medianMs: 10, p99Ms: 10 } },
    { name: 'two long frames in a hundred',
      times: Array.from({ length: 101 }, (_, i) => i * 10 + (i >= 99 ? 50 : 0) + (i === 100 ? 50 : 0)),
      want: { frames: 100, fps: 100000 / 1100, medianMs: 10, p99Ms: 60 } },
  ];
  for (const c of cases) {
    const got = frameStatistics(c.times);
    for (const [key, value] of Object.entries(c.want)) {
      assert.ok(Math.abs(got[key] - value) < 1e-9, `${c.name}: ${key} ${got[key]}, not ${value}`);
    }
  }
  assert.throws(() => frameStatistics([5]), /only 1 frames/);

  const page = await fixturePage({ width: 1136, height: 640 });
  const measured = await page.measureFrames(async () => {
    for (let i = 0; i < 30; i++) {
      await page.fingerDown(1, page.stagePoint(stage, 100 + 20 * i, 300));
      await page.fingerUp(1);
      await new Promise((resolve) => setTimeout(resolve, 15));
    }
  });
  await page.close();
  t.diagnostic(`fixture page: ${measured.frames} frames in ${measured.seconds.toFixed(2)} s, ` +
               `${measured.fps.toFixed(1)} fps, p99 ${measured.p99Ms.toFixed(1)} ms`);
  assert.ok(measured.frames > 0 && measured.p99Ms >= measured.medianMs);
});

test('the download size counts what the page fetched, as served and gzipped', async (t) => {
  const own = await serveFolder(fixture);
  const page = await openPage(browser.devtools, { width: 800, height: 450 });
  await page.goto(`${own.origin}/`);
  await page.waitFor('window.fixture && window.fixture.ready');
  await page.close();
  const size = downloadSize(own);
  await own.close();
  t.diagnostic(`fixture page: ${size.files} files, ${size.bytes} bytes, ${size.gzipBytes} gzipped`);
  const files = ['/index.html', '/fixture.js', '/stage.png'];
  assert.deepStrictEqual([...own.served.keys()].sort(), files.sort());
  const onDisk = files.reduce((sum, f) => sum + fs.statSync(path.join(fixture, f)).size, 0);
  assert.strictEqual(size.bytes, onDisk);
  assert.ok(size.gzipBytes < size.bytes, JSON.stringify(size));
});
