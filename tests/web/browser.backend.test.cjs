// The local backend answers a page of another origin: the fixture page, served on its own
// loopback port, creates and updates an installation from inside Chromium as the game does
// (the Parse headers and a JSON body, so the browser asks first with a preflight). The backend
// is the one scripts/test.sh starts; $ZPCAT_TEST_SETTINGS names the settings that point at it.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const crypto = require('node:crypto');
const { launchChromium } = require('./browser/chromium.cjs');
const { openPage } = require('./browser/page.cjs');
const { serveFolder } = require('./browser/staticServer.cjs');

const settingsPath = process.env.ZPCAT_TEST_SETTINGS;
if (!settingsPath) {
  throw new Error('ZPCAT_TEST_SETTINGS names the backend settings (scripts/test.sh sets it)');
}
const backend = JSON.parse(fs.readFileSync(settingsPath, 'utf8')).development;

// A request the page makes with fetch, answered as { status, body } or { failed: message }.
function pageRequest(page, url, method, body, headers) {
  return page.evaluate(`fetch(${JSON.stringify(url)}, {
      method: ${JSON.stringify(method)},
      headers: ${JSON.stringify(headers)},
      body: ${body === undefined ? 'undefined' : JSON.stringify(JSON.stringify(body))},
    }).then(async (reply) => ({ status: reply.status, body: await reply.json() }),
            (error) => ({ failed: String(error) }))`);
}

const parseHeaders = {
  'X-Parse-Application-Id': backend.appId,
  'X-Parse-REST-API-Key': backend.restKey,
  'Content-Type': 'application/json',
};

let browser;
let site;
let page;
test.before(async () => {
  browser = await launchChromium();
  site = await serveFolder(path.join(__dirname, 'fixture'));
  page = await openPage(browser.devtools, { width: 1136, height: 640 });
  await page.goto(`${site.origin}/`);
  await page.waitFor('window.fixture && window.fixture.ready');
});
test.after(async () => {
  await browser?.close();
  await site?.close();
});

test('the page creates and updates an installation on the backend of another origin', async () => {
  assert.notStrictEqual(new URL(backend.parseRoot).origin, site.origin);
  const installationId = crypto.randomUUID();
  const created = await pageRequest(page, `${backend.parseRoot}classes/_Installation`, 'POST',
                                    { installationId, deviceType: 'web' }, parseHeaders);
  assert.strictEqual(created.status, 201, JSON.stringify(created));
  const { objectId } = created.body;
  assert.match(objectId, /^\w+$/);

  const url = `${backend.parseRoot}classes/_Installation/${objectId}`;
  const updated = await pageRequest(page, url, 'PUT', { channels: ['web'] }, parseHeaders);
  assert.strictEqual(updated.status, 200, JSON.stringify(updated));
  // Clients may not read installations back; the server's own key may, from here.
  const keys = path.join(__dirname, '../../config/backend.dev.json');
  const { masterKey } = JSON.parse(fs.readFileSync(keys, 'utf8'));
  const kept = await (await fetch(url, {
    headers: { 'X-Parse-Application-Id': backend.appId, 'X-Parse-Master-Key': masterKey },
  })).json();
  assert.deepStrictEqual([kept.installationId, kept.deviceType, kept.channels],
                         [installationId, 'web', ['web']]);
});

// Without this the test above could pass against a browser that never asks: a server that
// does not answer the preflight gets the OPTIONS alone, and the page sees the request fail.
test('a server that does not answer the preflight is refused by the browser', async () => {
  const seen = [];
  const server = http.createServer((req, res) => {
    seen.push(req.method);
    res.end('{}');
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const url = `http://127.0.0.1:${server.address().port}/classes/_Installation`;
  const reply = await pageRequest(page, url, 'POST', { deviceType: 'web' }, parseHeaders);
  server.closeAllConnections();
  await new Promise((resolve) => server.close(resolve));
  assert.match(reply.failed ?? JSON.stringify(reply), /Failed to fetch/);
  assert.deepStrictEqual(seen, ['OPTIONS']);
});
