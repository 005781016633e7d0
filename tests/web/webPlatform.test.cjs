// The web halves of HTTP (fetch), the store (IndexedDB) and the art, run under node: xhr2 stands in for
// the browser's XMLHttpRequest, against a real HTTP server on the loopback; fake-indexeddb for
// its IndexedDB, shared by two instances of the program as by two loads of one page.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const http = require('node:http');

globalThis.XMLHttpRequest = require('xhr2');
const { IDBFactory } = require('fake-indexeddb');

const probePath = process.env.ZP_WEB_PROBE;
if (!probePath) throw new Error('ZP_WEB_PROBE names the probe program (ctest sets it)');

// A fresh instance of the program, as a new page load sees it, once its main() has run (after
// the stores' folder has loaded from IndexedDB).
async function loadProbe() {
  delete require.cache[require.resolve(probePath)];
  const create = require(probePath);
  const errors = [];
  const probe = { printErr: (line) => errors.push(line) };
  await new Promise((resolve) => {
    probe.postRun = [resolve];
    create(probe);
  });
  return { probe, errors };
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Polls the client between turns of the event loop until `done` holds or time runs out.
async function pollUntil(probe, done, ms = 3000) {
  const end = Date.now() + ms;
  for (;;) {
    probe.ccall('probeHttpPoll', null, [], []);
    const replies = JSON.parse(probe.ccall('probeHttpReplies', 'string', [], []));
    if (done(replies)) return replies;
    if (Date.now() > end) return replies;
    await sleep(5);
  }
}

function request(probe, asked) {
  return String(probe.ccall('probeHttpRequest', 'number', ['string'], [JSON.stringify(asked)]));
}

test('HTTP through fetch', async (t) => {
  const server = http.createServer((req, res) => {
    let body = '';
    req.on('data', (chunk) => { body += chunk; });
    req.on('end', () => {
      if (req.url.startsWith('/echo')) {
        res.setHeader('Content-Type', 'application/json');
        res.end(JSON.stringify({ method: req.method, url: req.url, body,
                                 probe: req.headers['x-probe'] || null }));
      } else if (req.url === '/missing') {
        res.statusCode = 404;
        res.end('{"error":"no such object"}');
      } else if (req.url === '/slow') {
        setTimeout(() => res.end('late'), 300);
      } else if (req.url === '/big') {
        res.end('x'.repeat(100));
      } else {
        res.statusCode = 500;
        res.end();
      }
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const root = `http://127.0.0.1:${server.address().port}`;
  const closed = http.createServer();
  await new Promise((resolve) => closed.listen(0, '127.0.0.1', resolve));
  const refusedUrl = `http://127.0.0.1:${closed.address().port}/`;
  await new Promise((resolve) => closed.close(resolve));
  const { probe } = await loadProbe();
  t.after(() => server.close());

  await t.test('replies reach their callbacks from poll(), never from request()', async () => {
    probe.ccall('probeHttpReset', null, ['number'], [4 << 20]);
    const cases = [
      { name: 'GET with an encoded query',
        asked: { url: `${root}/echo`, query: [['a b', 'c&d/\u00e9'], ['n', '1']] },
        expect: (r) => {
          assert.strictEqual(r.ok, true);
          assert.strictEqual(r.status, 200);
          const seen = JSON.parse(r.body);
          assert.strictEqual(seen.method, 'GET');
          assert.strictEqual(seen.url, '/echo?a%20b=c%26d%2F%C3%A9&n=1');
        } },
      { name: 'POST with a body and a header',
        asked: { method: 'POST', url: `${root}/echo?x=1`, headers: { 'X-Probe': 'yes' },
                body: '{"score":12}' },
        expect: (r) => {
          const seen = JSON.parse(r.body);
          assert.deepStrictEqual([r.ok, seen.method, seen.url, seen.body, seen.probe],
                                 [true, 'POST', '/echo?x=1', '{"score":12}', 'yes']);
        } },
      { name: 'PUT',
        asked: { method: 'PUT', url: `${root}/echo`, body: 'v' },
        expect: (r) => assert.strictEqual(JSON.parse(r.body).method, 'PUT') },
      { name: 'an error status keeps its body for the caller',
        asked: { url: `${root}/missing` },
        expect: (r) => assert.deepStrictEqual(
          [r.ok, r.status, r.body, r.error],
          [false, 404, '{"error":"no such object"}', 'HTTP status 404']) },
      { name: 'a refused connection',
        asked: { url: refusedUrl },
        expect: (r) => {
          assert.deepStrictEqual([r.ok, r.status, r.body], [false, 0, '']);
          assert.match(r.error, /no reply/);
        } },
      { name: 'a scheme other than http(s)',
        asked: { url: 'file:///etc/passwd' },
        expect: (r) => assert.deepStrictEqual([r.ok, r.error],
                                              [false, 'bad url: only http and https are allowed']) },
      { name: 'a header with a line break',
        asked: { url: `${root}/echo`, headers: { 'X-Probe': 'a\r\nX-Other: b' } },
        expect: (r) => assert.deepStrictEqual([r.ok, r.status, r.error],
                                              [false, 0, 'header X-Probe holds a line break']) },
    ];
    const ids = cases.map((c) => request(probe, c.asked));
    assert.deepStrictEqual(JSON.parse(probe.ccall('probeHttpReplies', 'string', [], [])), {},
                           'no callback may run inside request()');
    const replies = await pollUntil(probe, (r) => ids.every((id) => id in r));
    cases.forEach((c, i) => {
      assert.ok(ids[i] in replies, `${c.name}: no reply`);
      c.expect(replies[ids[i]]);
    });
    assert.strictEqual(probe.ccall('probeHttpInFlight', 'number', [], []), 0);
  });

  await t.test('a cancelled request never calls back', async () => {
    probe.ccall('probeHttpReset', null, ['number'], [4 << 20]);
    const cancelled = request(probe, { url: `${root}/slow` });
    const kept = request(probe, { url: `${root}/slow` });
    assert.strictEqual(probe.ccall('probeHttpCancel', 'number', ['number'], [Number(cancelled)]), 1);
    const replies = await pollUntil(probe, (r) => kept in r);
    await sleep(100);
    probe.ccall('probeHttpPoll', null, [], []);
    const after = JSON.parse(probe.ccall('probeHttpReplies', 'string', [], []));
    assert.strictEqual(replies[kept].body, 'late');
    assert.ok(!(cancelled in after));
    // The cancelled request's reply came meanwhile; it must have left the heap as it was.
    probe.ccall('probeHttpReset', null, ['number'], [4 << 20]);
    const next = request(probe, { url: `${root}/echo?after=cancel` });
    const later = await pollUntil(probe, (r) => next in r);
    assert.strictEqual(JSON.parse(later[next].body).url, '/echo?after=cancel');
  });

  await t.test('a client dropped with requests running leaves the next one working', async () => {
    probe.ccall('probeHttpReset', null, ['number'], [4 << 20]);
    request(probe, { url: `${root}/slow` });
    request(probe, { method: 'POST', url: `${root}/slow`, body: 'x'.repeat(1000) });
    probe.ccall('probeHttpReset', null, ['number'], [4 << 20]);
    await sleep(400);
    const id = request(probe, { url: `${root}/echo?n=2` });
    const replies = await pollUntil(probe, (r) => id in r);
    assert.deepStrictEqual(Object.keys(replies), [id]);
    assert.strictEqual(JSON.parse(replies[id].body).url, '/echo?n=2');
  });

  await t.test('a reply longer than the limit fails', async () => {
    probe.ccall('probeHttpReset', null, ['number'], [64]);
    const id = request(probe, { url: `${root}/big` });
    const replies = await pollUntil(probe, (r) => id in r);
    assert.deepStrictEqual([replies[id].ok, replies[id].body, replies[id].error],
                           [false, '', 'reply body larger than 64 bytes']);
  });
});

// Waits until the page's saves have reached IndexedDB.
async function persisted(probe) {
  const end = Date.now() + 3000;
  while (!probe.zpStoreFolderIdle()) {
    if (Date.now() > end) throw new Error('the store folder never reached IndexedDB');
    await sleep(5);
  }
}

test('the store survives a reload of the page', async () => {
  globalThis.indexedDB = new IDBFactory();
  const first = await loadProbe();
  assert.strictEqual(first.probe.ccall('probeStoreGet', 'string', ['string', 'string'],
                                       ['settings', 'sound']), '');
  for (const value of ['on', 'off']) {
    assert.strictEqual(first.probe.ccall('probeStoreSet', 'number',
                                         ['string', 'string', 'string'],
                                         ['settings', 'sound', value]), 1);
  }
  await persisted(first.probe);
  assert.strictEqual(first.probe.ccall('probeStorePoll', 'number', [], []), 1);

  const second = await loadProbe();
  assert.strictEqual(second.probe.ccall('probeStoreGet', 'string', ['string', 'string'],
                                        ['settings', 'sound']), 'off');
  assert.deepStrictEqual(second.errors, []);
});

// IndexedDB is written only the files whose time stamp changed since the last write, and the
// stamps count milliseconds: a save in the same millisecond as the one before, once that one
// has gone to IndexedDB, must still reach it.
test('a second save within one millisecond reaches IndexedDB', async () => {
  globalThis.indexedDB = new IDBFactory();
  const first = await loadProbe();
  const realNow = Date.now;
  const frozen = realNow();
  Date.now = () => frozen;
  try {
    for (const value of ['on', 'off']) {
      assert.strictEqual(first.probe.ccall('probeStoreSet', 'number',
                                           ['string', 'string', 'string'],
                                           ['settings', 'sound', value]), 1);
      await persisted(first.probe);
    }
  } finally {
    Date.now = realNow;
  }
  const second = await loadProbe();
  assert.strictEqual(second.probe.ccall('probeStoreGet', 'string', ['string', 'string'],
                                        ['settings', 'sound']), 'off');
});

// A write to IndexedDB starts on a save and ends a few turns later: if the page dies before the
// next write, what IndexedDB holds must still be the stores as they were at one moment. Here
// a save starts a write, two stores are saved in the same turn, and no later write happens.
test('stores saved in one turn reach IndexedDB together', async () => {
  globalThis.indexedDB = new IDBFactory();
  const first = await loadProbe();
  const { FS } = first.probe;
  const syncfs = FS.syncfs;
  let writes = 0;
  FS.syncfs = (populate, done) => {
    if (writes++ === 0) return syncfs.call(FS, populate, done);
    return setTimeout(() => done(new Error('the page has gone')));
  };
  const set = (name, value) => assert.strictEqual(first.probe.ccall(
    'probeStoreSet', 'number', ['string', 'string', 'string'], [name, 'n', value]), 1);
  set('counter-b', '0');
  set('counter-a', '1');
  set('counter-b', '1');
  await persisted(first.probe);

  const second = await loadProbe();
  const get = (name) => second.probe.ccall('probeStoreGet', 'string', ['string', 'string'],
                                           [name, 'n']);
  assert.deepStrictEqual([get('counter-a'), get('counter-b')], ['1', '1']);
});

test('a save IndexedDB refuses is reported by the next poll', async () => {
  globalThis.indexedDB = new IDBFactory();
  const page = await loadProbe();
  page.probe.FS.syncfs = (populate, done) => setTimeout(() => done(new Error('quota exceeded')));
  assert.strictEqual(page.probe.ccall('probeStoreSet', 'number', ['string', 'string', 'string'],
                                      ['settings', 'sound', 'on']), 1);
  await persisted(page.probe);
  assert.strictEqual(page.probe.ccall('probeStorePoll', 'number', [], []), 0);
  assert.ok(page.errors.includes('store: saving to IndexedDB failed: Error: quota exceeded'),
            page.errors.join('\n'));
  assert.strictEqual(page.probe.ccall('probeStorePoll', 'number', [], []), 1, 'reported once');
});

test('without IndexedDB the store keeps its values for the page and says so', async () => {
  delete globalThis.indexedDB;
  const page = await loadProbe();
  assert.strictEqual(page.probe.ccall('probeStoreSet', 'number', ['string', 'string', 'string'],
                                      ['settings', 'sound', 'on']), 1);
  assert.strictEqual(page.probe.ccall('probeStoreGet', 'string', ['string', 'string'],
                                      ['settings', 'sound']), 'on');
  assert.strictEqual(page.probe.ccall('probeStorePoll', 'number', [], []), 1);
  assert.ok(page.errors.some((line) => /no IndexedDB/.test(line)), page.errors.join('\n'));
});

// The art's pictures as tools/webart made them from fixtures/art/square.svg (a 20 x 10 document,
// a red 8 x 6 rectangle at 4, 2): named by the document's MD5, so the files go with that text.
test('the art draws the host\'s pictures where the vector art would be', async () => {
  globalThis.indexedDB = new IDBFactory();
  const { probe } = await loadProbe();
  const fs = require('node:fs');
  const path = require('node:path');
  const fixtures = path.join(__dirname, 'fixtures');
  const svg = fs.readFileSync(path.join(fixtures, 'art', 'square.svg'), 'utf8');
  probe.FS.mkdir('/web-art');
  for (const name of fs.readdirSync(path.join(fixtures, 'web-art'))) {
    probe.FS.writeFile(`/web-art/${name}`, fs.readFileSync(path.join(fixtures, 'web-art', name)));
  }
  const draw = (origin, scale) => JSON.parse(probe.ccall(
    'probeArtBox', 'string', ['string', 'number', 'number', 'number'],
    [svg, origin[0], origin[1], scale]));
  // The box [left, top, right, bottom] in pixels of a picture with the art's origin at 32, 32.
  const cases = [
    { origin: [0, 0], scale: 1, bounds: [0, 0, 20, 10], box: [36, 34, 44, 40] },
    { origin: [0, 0], scale: 2, bounds: [0, 0, 20, 10], box: [40, 36, 56, 48] },
    { origin: [0, 0], scale: 1.5, bounds: [0, 0, 20, 10], box: [38, 35, 50, 44] },
    { origin: [0, 0], scale: 0.5, bounds: [0, 0, 20, 10], box: [34, 33, 38, 36] },
    // A registration point moves the art, not only its bounds.
    { origin: [4, 2], scale: 1, bounds: [-4, -2, 20, 10], box: [32, 32, 40, 38] },
    { origin: [4, 2], scale: 2, bounds: [-4, -2, 20, 10], box: [32, 32, 48, 44] },
  ];
  for (const c of cases) {
    const drawn = draw(c.origin, c.scale);
    drawn.bounds = drawn.bounds.map((v) => v + 0);  // -0 from an origin of 0 is 0
    assert.deepStrictEqual(drawn, { bounds: c.bounds, box: c.box }, JSON.stringify(c));
  }
  // A document the host made no pictures of (an edited one) is refused, not drawn blank.
  const other = JSON.parse(probe.ccall('probeArtBox', 'string',
                                       ['string', 'number', 'number', 'number'],
                                       [svg.replace('#ff0000', '#00ff00'), 0, 0, 1]));
  assert.match(other.error, /no picture of this document/);
});
