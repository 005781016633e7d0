// The game's own page (the web build's folder) in a tab: loading it, waiting for the game's log
// lines in the console, its store as IndexedDB keeps it, and the desktop's headless picture of
// a frame to compare it with.
'use strict';
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { PNG } = require('pngjs');
const { launchChromium } = require('./chromium.cjs');
const { openPage } = require('./page.cjs');
const { serveFolder } = require('./staticServer.cjs');

// The folder of the page and the desktop program, as tests/web/CMakeLists.txt names them.
function gamePaths() {
  const page = process.env.ZP_WEB_PAGE;
  const desktop = process.env.ZP_DESKTOP_ZPCAT;
  if (!page || !desktop) throw new Error('ZP_WEB_PAGE and ZP_DESKTOP_ZPCAT name the page and zpcat');
  return { page, desktop };
}

const stage = { width: 1136, height: 640 };
// Where the page keeps its stores: IDBFS names the database after the folder it mounts.
const storeDatabase = '/zpcat-data';

// The browser and the game's page served on the loopback for the tests of one file (node's
// `test`): started before them, then `andThen(served)` if given (node runs a file's before
// hooks side by side, so what needs the browser goes here), and ended after them. `browser` and
// `site` are there once the tests run.
function servedGame(test, andThen = async () => {}) {
  const served = {};
  test.before(async () => {
    served.browser = await launchChromium();
    served.site = await serveFolder(gamePaths().page);
    await andThen(served);
  });
  test.after(async () => {
    await served.browser?.close();
    await served.site?.close();
  });
  return served;
}

// Waits until a console line of the page matches `pattern` (at or after line `from`), and
// answers its index.
async function waitForLog(page, pattern, { from = 0, ms = 60000 } = {}) {
  const end = Date.now() + ms;
  for (;;) {
    const index = page.console.findIndex((line, i) => i >= from && pattern.test(line));
    if (index >= 0) return index;
    if (page.errors.length) {
      throw new Error(`the page threw: ${JSON.stringify(page.errors[0]).slice(0, 500)}`);
    }
    if (Date.now() > end) {
      throw new Error(`no log line ${pattern} in:\n${page.console.slice(-30).join('\n')}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// Waits, from console line `from` on, until the game has loaded its content without a problem,
// started its home page and shown its first frame.
async function gameStarted(page, from = 0) {
  await waitForLog(page, /^Content: \d+ clip classes, 0 problems/, { from });
  await waitForLog(page, /ZPHomePageManager -> started/, { from });
  await waitForLog(page, /Window: first frame shown/, { from });
}

// The seed the page is opened with, as the desktop's shots are taken with it: the same address
// plays the same way every time.
const pageSeed = 1;

// Opens the page in a new tab and waits until the game has shown its home page; the page's
// firstFrameAt is about when it did (Date.now(), to the 50 ms the log is polled at). `query`
// is the address's search part.
async function openGamePage(browser, origin, viewport = stage, query = `?seed=${pageSeed}`) {
  const page = await openPage(browser.devtools, viewport);
  await page.goto(`${origin}/${query}`);
  await gameStarted(page);
  page.firstFrameAt = Date.now();
  return page;
}

// The store files of the page as IndexedDB holds them once every save has reached it: each
// file's path and its JSON.
async function savedStores(page) {
  await page.waitFor('Module.zpStoreFolderIdle()');
  const { FILE_DATA: files = [] } = await page.readIndexedDB(storeDatabase);
  const stores = {};
  for (const [key, value] of files) {
    if (!key.endsWith('.json')) continue;  // folders, and the analytics queue of JSON lines
    stores[key] = JSON.parse(value.contents);
  }
  return stores;
}

// The desktop's headless pictures of the stage at `count` frames in a row from frame `first`
// of a fresh start.
function desktopShots(first, count, seed = pageSeed) {
  const { desktop } = gamePaths();
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'zpcat-desktop-shot-'));
  try {
    const shot = (i) => path.join(scratch, `shot${i}.png`);
    const lines = [`frames ${first}`];
    for (let i = 0; i < count; i++) lines.push(`shot ${shot(i)}`, 'frames 1');
    const script = path.join(scratch, 'script.txt');
    fs.writeFileSync(script, `${lines.join('\n')}\nquit\n`);
    execFileSync(desktop, ['--headless', '--seed', String(seed), '--data-dir',
                           path.join(scratch, 'data'), '--log', path.join(scratch, 'log.txt'),
                           '--script', script], { stdio: ['ignore', 'ignore', 'inherit'] });
    return Array.from({ length: count }, (_, i) => PNG.sync.read(fs.readFileSync(shot(i))));
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

module.exports = {
  servedGame, gamePaths, stage, pageSeed, waitForLog, gameStarted, openGamePage, savedStores, desktopShots,
};
