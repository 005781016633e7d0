// The browser's reader of the Play Games identifiers (the page's DOMParser) against the
// desktop's (GLib's markup parser): on each document both give the same identifiers, or both
// refuse it. The browser's runs in a page of its own in headless Chromium, the desktop's in the
// host build's probe.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { launchChromium } = require('./browser/chromium.cjs');
const { openPage } = require('./browser/page.cjs');
const { serveFolder } = require('./browser/staticServer.cjs');

const probePage = process.env.ZP_GAME_IDS_PROBE_PAGE;
const desktopProbe = process.env.ZP_DESKTOP_GAME_IDS;

const documents = {
  'the identifiers as a game ships them':
    fs.readFileSync(path.join(__dirname, '../game/fixtures/game-ids.xml'), 'utf8'),
  'entities, character references, CDATA and a comment in an identifier':
    '<resources><string name="a&amp;b">x&lt;&#65;&#x42;<![CDATA[<c>]]><!-- no -->d</string></resources>',
  'an element inside an identifier, white space inside and around it':
    '<resources><string name="s">\t one <b>bold</b> two \r\n</string></resources>',
  'no name, an empty identifier and a root of another name':
    '<ids><string>no name</string><string name="empty"/><string name="e"></string></ids>',
  'an element the browser names its own errors with': '<resources><parsererror>' +
    'not an error</parsererror><string name="a">1</string></resources>',
  'an unclosed element': '<resources><string name="a">x</resources>',
  'text after the root': '<resources/>trailing',
  'an entity XML does not know': '<resources><string name="a">&nbsp;</string></resources>',
  'nothing at all': '',
};

let browser;
let site;
let page;
test.before(async () => {
  if (!probePage || !desktopProbe) {
    throw new Error('ZP_GAME_IDS_PROBE_PAGE and ZP_DESKTOP_GAME_IDS name the two readers');
  }
  browser = await launchChromium();
  site = await serveFolder(path.dirname(probePage));
  page = await openPage(browser.devtools, { width: 320, height: 200 });
  await page.goto(`${site.origin}/${path.basename(probePage)}`);
  await page.waitFor('typeof Module !== "undefined" && Module.calledRun === true');
});
test.after(async () => {
  await browser?.close();
  await site?.close();
});

const desktopRead = (xml) => JSON.parse(execFileSync(desktopProbe, { input: xml, encoding: 'utf8' }));
const browserRead = async (xml) => JSON.parse(await page.evaluate(
  `Module.ccall('readIdsAsJson', 'string', ['string'], [${JSON.stringify(xml)}])`));

test('the browser reads each document as the desktop does', async (t) => {
  for (const [name, xml] of Object.entries(documents)) {
    const desktop = desktopRead(xml);
    const web = await browserRead(xml);
    t.diagnostic(`${name}: desktop ${JSON.stringify(desktop)}, browser ${JSON.stringify(web)}`);
    if (desktop.problem !== undefined) {
      assert.ok(web.problem, `${name}: the browser refuses it too`);
      // The parser's own message, for the log, without the notice of a page shown as XML.
      assert.match(web.problem, /line 1/, name);
      assert.doesNotMatch(web.problem, /rendering of the page/, name);
    } else {
      assert.deepStrictEqual(web, desktop, name);
    }
  }
});
