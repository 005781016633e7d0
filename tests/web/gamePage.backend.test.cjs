// The game's page against the local backend that scripts/test.sh starts, whose settings the page
// was built with ($ZPCAT_TEST_SETTINGS): the installation syncs from inside the browser.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { servedGame, waitForLog, openGamePage } = require('./browser/gamePage.cjs');

// The page reads the settings it was built with; the variable says a backend is running for it.
if (!process.env.ZPCAT_TEST_SETTINGS) {
  throw new Error('ZPCAT_TEST_SETTINGS names the backend settings (scripts/test.sh sets it)');
}

const served = servedGame(test);

test('the installation syncs with the backend, and is up to date after a reload', async () => {
  const page = await openGamePage(served.browser, served.site.origin);
  await waitForLog(page, /Installation syncronized with success!/);
  // The synced installation is in IndexedDB only once the store's folder has been written back.
  await page.waitFor('Module.zpStoreFolderIdle()');
  const from = page.console.length;
  await page.reload();
  await waitForLog(page, /Sync is up to date/, { from });
  assert.ok(!page.console.slice(from).some((line) => /Failed to syncronized/.test(line)));
  await page.close();
});
