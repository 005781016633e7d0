// The browser killed outright in the middle of saves, as a phone kills a tab it reclaims, then
// started again on the same profile: every store IndexedDB holds is whole, holds values that
// were saved and none older than what had reached IndexedDB, and the page starts with them as
// usual, and the stores IndexedDB holds are as they were together at one moment. First the
// store's web half saving two stores turn after turn (many kills, among writes to IndexedDB and
// between them), then the game's page firing shot after shot (each shot saves a store).
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { launchChromium } = require('./browser/chromium.cjs');
const { openPage } = require('./browser/page.cjs');
const { serveFolder } = require('./browser/staticServer.cjs');
const { stage, waitForLog, openGamePage, savedStores } = require('./browser/gamePage.cjs');

const storeDatabase = '/zpcat-data';
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// Chromium keeps a value above 64 KiB in a file of its own beside its database.
const padBytes = 80 * 1024;

// The JSON of every file IndexedDB holds for the page, by path; a file that does not parse
// fails the test with its path and its start.
async function storedFiles(page) {
  const { FILE_DATA: entries = [] } = await page.readIndexedDB(storeDatabase);
  const files = {};
  for (const [key, value] of entries) {
    if (value.contents === undefined) continue;  // a folder
    if (!key.endsWith('.json')) continue;  // the analytics queue of JSON lines
    try {
      files[key] = JSON.parse(value.contents);
    } catch (error) {
      assert.fail(`${key} is torn (${error.message}): ${value.contents.slice(0, 200)}`);
    }
  }
  return files;
}

function withProfile(t) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zpcat-killed-'));
  t.after(() => fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10 }));
  return profile;
}

test('a page killed while it saves turn after turn keeps its stores whole and together',
     async (t) => {
  const probeFile = process.env.ZP_WEB_STORE_PROBE;
  assert.ok(probeFile, 'ZP_WEB_STORE_PROBE names the probe built for the browser (ctest sets it)');
  const html = fs.readFileSync(path.join(__dirname, 'fixtures', 'store-saves.html'));
  const site = await serveFolder(path.dirname(probeFile), (req, res) => {
    if (req.url !== '/') return false;
    res.setHeader('Content-Type', 'text/html; charset=utf-8');
    res.end(html);
    return true;
  });
  t.after(() => site.close());
  const profile = withProfile(t);

  const kills = 14;
  // What each kill saw at its last look, just before it, and what the next start found.
  const landed = [];
  let known = { persisted: 0 };
  for (let round = 0; round <= kills; round++) {
    const browser = await launchChromium({ profile });
    try {
      const page = await openPage(browser.devtools, { width: 400, height: 300 });
      await page.goto(`${site.origin}/`);
      await page.evaluate('probeReady.then(() => true)');
      const files = await storedFiles(page);
      const loaded = await page.evaluate('loaded()');
      const value = Number(loaded.a || 0);
      if (round > 0) {
        const a = files['/zpcat-data/counter-a.json'];
        const b = files['/zpcat-data/counter-b.json'];
        assert.ok(a && b, `after kill ${round} both stores are there: ${Object.keys(files)}`);
        // What IndexedDB holds is the folder at one moment: the second store as the turn of
        // the first store's value left it.
        const together = String(Number(a.n) - (Number(a.n) % 2));
        assert.strictEqual(b.n, together, `after kill ${round} the stores hold ${a.n} and ` +
                           `${b.n}; at the last look before it: ` +
                           `${JSON.stringify({ ...known, log: [] })}`);
        assert.strictEqual(b.pad.length, padBytes);
        assert.deepStrictEqual(loaded, { a: a.n, b: b.n, pad: padBytes }, 'the page loaded them');
        assert.ok(value >= known.persisted,
                  `after kill ${round}: ${value}, older than ${known.persisted}, which had ` +
                  'reached IndexedDB');
        landed.push({ ...known, found: value });
      }
      const saves = await page.evaluate('saves');
      assert.deepStrictEqual(saves.log.filter((line) => /store/.test(line)), [],
                             'the store found nothing wrong');
      await page.evaluate(`startSaving(${value}, ${padBytes})`);
      const start = value;
      if (round === kills) {
        // The last round ends its saves and waits: the last of them reaches IndexedDB.
        await pause(300);
        await page.evaluate('stopSaving()');
        await page.waitFor('probe.zpStoreFolderIdle()');
        const { issued } = await page.evaluate('saves');
        const last = await storedFiles(page);
        assert.strictEqual(last['/zpcat-data/counter-a.json'].n, String(issued));
        assert.strictEqual(last['/zpcat-data/counter-b.json'].n,
                           String(issued - (issued % 2)));
        await browser.close();
        break;
      }
      await pause(40 + Math.random() * 300);
      known = { ...(await page.evaluate('saves')), start };
      await browser.kill();
    } catch (error) {
      await browser.kill();
      throw error;
    }
  }
  // Per kill: the saves of its round, the writes to IndexedDB still running at the last look
  // (a few milliseconds before it), and where the value found afterwards lay against the last
  // one known written and the last one saved at that look.
  const running = landed.filter((k) => k.syncsStarted > k.syncsDone).length;
  t.diagnostic(`${landed.length} kills, a write to IndexedDB running at ${running} of them; ` +
               'per kill, saves in its round / writes completed / found - known written / ' +
               'found - saved at the last look:');
  t.diagnostic(landed.map((k) => `${k.issued - k.start}/${k.syncsDone}/` +
                                 `${k.found - k.persisted}/${k.found - k.issued}`).join(' '));
});

// The Play button, a point to hold the cat at, and the controller's firing finger, in stage
// points (as gamePage.test.cjs uses them).
const playButton = { x: 719, y: 324.5 };
const holdFinger = { x: 300, y: 320 };
const fireFinger = { x: 955, y: 600 };

test('the game killed while it fires shot after shot starts again with its stores', {
  skip: !process.env.ZP_WEB_PAGE && 'this build has no game page',
}, async (t) => {
  const site = await serveFolder(process.env.ZP_WEB_PAGE);
  t.after(() => site.close());
  const profile = withProfile(t);
  const kills = 2;
  let known = null;
  const landed = [];
  for (let round = 0; round <= kills; round++) {
    const browser = await launchChromium({ profile });
    try {
      const page = await openGamePage(browser, site.origin);
      const stores = await storedFiles(page);
      assert.deepStrictEqual(page.console.filter((line) => /^store:/.test(line)), [],
                             `the game's start after kill ${round} found nothing wrong`);
      if (known) {
        for (const file of Object.keys(known.stores)) assert.ok(stores[file], `${file} is kept`);
        landed.push({ ...known, found: bulletsOf(stores) });
      }
      if (round === kills) {
        await browser.close();
        break;
      }

      // Counts the page's writes to IndexedDB.
      await page.evaluate(`(() => {
        const syncfs = FS.syncfs;
        window.writes = { started: 0, done: 0 };
        FS.syncfs = (populate, done) => {
          writes.started++;
          syncfs.call(FS, populate, (error) => { writes.done++; done(error); });
        };
      })()`);
      const from = page.console.length;
      const at = (point) => page.stagePoint(stage, point.x, point.y);
      await page.fingerDown(1, at(playButton));
      await page.fingerUp(1);
      await waitForLog(page, />>>> START$/, { from, ms: 10000 });
      await pause(4500);  // the countdown; from its end the finger holds the cat up
      await page.fingerDown(1, at(holdFinger));
      const start = bulletsOf(await savedStores(page));
      // Shot after shot, until the browser is killed among them.
      let shots = 0;
      const firing = (async () => {
        for (;;) {
          await page.fingerDown(2, at(fireFinger));
          await pause(15);
          await page.fingerUp(2);
          shots++;
          await pause(15);
        }
      })().catch(() => {});
      await pause(500 + Math.random() * 1000);
      const committed = bulletsOf(await storedFiles(page));
      const writes = await page.evaluate('writes');
      const saved = bulletsOf(await page.evaluate(`(() => {
        const stores = {};
        for (const name of FS.readdir('${storeDatabase}')) {
          if (name.endsWith('.json')) {
            const text = FS.readFile('${storeDatabase}/' + name, { encoding: 'utf8' });
            stores[name] = JSON.parse(text);
          }
        }
        return stores;
      })()`));
      known = { stores, shots, changed: start !== saved, committed, saved, writes };
      await browser.kill();
      await firing;  // its next touch fails on the closed connection
    } catch (error) {
      await browser.kill();
      throw error;
    }
  }
  // The bullets are saved as an opaque text, so a kill's store is told by which of the two
  // it matches: the one IndexedDB held at the last look, or the one the page had saved by then.
  const which = (k) => (k.found === k.saved ? 'as saved' : k.found === k.committed
    ? 'as written' : 'later');
  t.diagnostic(landed.map((k) => `${k.shots} shots (bullets ${k.changed ? '' : 'un'}changed), ` +
                                 `writes ${k.writes.done} done of ${k.writes.started}, ` +
                                 `found ${which(k)}`).join('; '));
  for (const k of landed) assert.ok(k.found, 'the bullets are kept');
});

function bulletsOf(stores) {
  return Object.values(stores).find((store) => store.cn_its)?.cn_its?.cn_its_bls;
}
