// The page going out of sight is the game going to the background, as on a phone that switches
// apps: another tab of the browser's own is opened and brought to the front, and the game's tab
// brought back. A run on at the time is paused and stays paused on the return, and the game
// runs again once the player resumes it, whether or not the window gets a focus event on the
// way back (mobile browsers do not always send one).
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const {
  servedGame, stage, waitForLog, gameStarted, openGamePage,
} = require('./browser/gamePage.cjs');

// The Play button, the pause menu's Resume and a point to hold the cat up by, in stage points.
const playButton = { x: 719, y: 324.5 };
const resumeButton = { x: 570, y: 230 };
const holdAt = { x: 300, y: 320 };

const served = servedGame(test);

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const gameOverSince = (page, from) => page.console.slice(from).some((line) => /GAME OVER/.test(line));

async function tap(page, point) {
  await page.fingerDown(1, page.stagePoint(stage, point.x, point.y));
  await page.fingerUp(1);
}

// The tab at `url`, as the browser lists it.
async function tabOf(url) {
  const { targetInfos } = await served.browser.devtools.send('Target.getTargets');
  const found = targetInfos.filter((t) => t.type === 'page' && t.url === url);
  assert.strictEqual(found.length, 1);
  return found[0].targetId;
}

for (const focusComesBack of [true, false]) {
  test(`a run is paused while the page is out of sight and plays on when resumed, ${
    focusComesBack ? 'the focus coming back' : 'with no focus event'}`, async () => {
    const page = await openGamePage(served.browser, served.site.origin);
    const game = await tabOf(await page.evaluate('location.href'));
    if (!focusComesBack) {
      // The window's focus events stop in a listener ahead of SDL's: the page loads again with
      // it in place from the start.
      await page.send('Page.addScriptToEvaluateOnNewDocument', {
        source: `window.addEventListener('focus', (event) => event.stopImmediatePropagation())`,
      });
      const loaded = page.console.length;
      await page.reload();
      await gameStarted(page, loaded);
    }
    const from = page.console.length;
    await tap(page, playButton);
    await waitForLog(page, />>>> START$/, { from, ms: 10000 });
    // Past the countdown, the cat is held up: let go, it falls to its death in a second or two.
    await pause(4500);
    await page.fingerDown(1, page.stagePoint(stage, holdAt.x, holdAt.y));

    const other = await served.browser.devtools.send('Target.createTarget', { url: 'about:blank' });
    await served.browser.devtools.send('Target.activateTarget', { targetId: other.targetId });
    // Handled while the page is away, though a hidden page gets no animation frames.
    const hidden = await waitForLog(page, /^Page: hidden, the game is deactivated$/,
                                    { from, ms: 5000 });
    assert.strictEqual(await page.evaluate('document.visibilityState'), 'hidden');
    await pause(1000);
    assert.ok(!gameOverSince(page, from));

    await served.browser.devtools.send('Target.activateTarget', { targetId: game });
    await waitForLog(page, /^Page: visible, the game is activated$/, { from: hidden, ms: 5000 });
    const back = page.console.length;
    // Paused: the cat let go stays where it is.
    await page.fingerUp(1);
    await pause(3000);
    assert.ok(!gameOverSince(page, back), 'the run stayed paused');

    // Resumed, the game's frames run again and the cat, let go, falls.
    await tap(page, resumeButton);
    await waitForLog(page, /GAME OVER/, { from: back, ms: 15000 });
    await served.browser.devtools.send('Target.closeTarget', { targetId: other.targetId });
    await page.close();
  });
}
