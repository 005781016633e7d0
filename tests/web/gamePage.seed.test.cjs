// The seed in the page's address is the game's: the hourly gift, drawn from the game's random
// numbers, is the one the desktop program draws with the same seed, and a seed that is not a
// whole number is refused in the console while the game plays on.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { launchChromium } = require('./browser/chromium.cjs');
const { serveFolder } = require('./browser/staticServer.cjs');
const { gamePaths, stage, waitForLog, openGamePage } = require('./browser/gamePage.cjs');

// The home page's chest, in stage points; a new installation's first gift is due at once.
const chest = { x: 1000, y: 490 };
const granted = /^Current won item index: (\d)$/;
const raised = /^Treausre chest gift raise \+(\d+) items/;

let browser;
test.before(async () => {
  browser = await launchChromium();
});
test.after(async () => {
  await browser?.close();
});

// What the log says the gift gave: the item strip's page and the amount.
function giftIn(lines) {
  const page = lines.map((line) => granted.exec(line)).find(Boolean);
  const amount = lines.map((line) => raised.exec(line)).find(Boolean);
  return page && amount ? { page: Number(page[1]), amount: Number(amount[1]) } : undefined;
}

// The gift the desktop program's headless run draws with `seed` on a new installation.
function desktopGift(seed) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'zpcat-desktop-gift-'));
  try {
    const script = path.join(scratch, 'script.txt');
    fs.writeFileSync(script, 'frames 240\ntap mess_zp.homePageTreasureChest\nms 5000\nquit\n');
    const log = path.join(scratch, 'log.txt');
    execFileSync(gamePaths().desktop, ['--headless', '--seed', String(seed), '--data-dir',
                                       path.join(scratch, 'data'), '--log', log,
                                       '--script', script], { stdio: 'ignore' });
    return giftIn(fs.readFileSync(log, 'utf8').split('\n'));
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

// Opens the page with `query` from a server of its own (an origin of its own, so a new
// installation with its own store) and answers the tab and the server.
async function freshPage(query) {
  const site = await serveFolder(gamePaths().page);
  const page = await openGamePage(browser, site.origin, stage, query);
  return { page, site };
}

test('the page draws the gift the desktop draws with the same seed', async (t) => {
  // Two seeds whose gifts differ on the desktop: the page matching both is no coincidence.
  const seeds = [1, 3];
  const expected = seeds.map(desktopGift);
  assert.notDeepStrictEqual(expected[0], expected[1]);
  for (const [i, seed] of seeds.entries()) {
    const { page, site } = await freshPage(`?seed=${seed}`);
    try {
      assert.ok(page.console.includes(`Seed: ${seed}`), 'the page logs its seed');
      const from = page.console.length;
      await page.fingerDown(1, page.stagePoint(stage, chest.x, chest.y));
      await page.fingerUp(1);
      await waitForLog(page, raised, { from, ms: 15000 });
      const gift = giftIn(page.console.slice(from));
      t.diagnostic(`seed ${seed}: page ${gift.page}, ${gift.amount} items`);
      assert.deepStrictEqual(gift, expected[i]);
    } finally {
      await page.close();
      await site.close();
    }
  }
});

test('a seed that is not a whole number is refused, and the clock\'s is used', async () => {
  for (const bad of ['12abc', '18446744073709551616']) {
    const { page, site } = await freshPage(`?seed=${encodeURIComponent(bad)}`);
    try {
      const refusal = page.console.findIndex((line) => line.startsWith(
        `The page's address asks for seed "${bad}", which is not a whole number`));
      assert.ok(refusal >= 0, `refused: ${bad}`);
      assert.match(page.console[refusal + 1], /^Seed: \d+$/);
    } finally {
      await page.close();
      await site.close();
    }
  }
});
