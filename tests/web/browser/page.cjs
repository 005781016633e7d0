// A browser tab as the tests use it: a window of a given size and pixel density with touch
// emulation, scripts run in the page, screenshots, fingers, reloads and what IndexedDB kept.
'use strict';
const { PNG } = require('pngjs');
const { letterbox } = require('./imageCompare.cjs');

class Page {
  constructor(devtools, sessionId, viewport) {
    this.devtools = devtools;
    this.sessionId = sessionId;
    this.viewport = viewport;
    this.fingers = new Map();
    this.errors = [];
    this.console = [];
    devtools.on('Runtime.exceptionThrown', (params, from) => {
      if (from === sessionId) this.errors.push(params.exceptionDetails);
    });
    devtools.on('Runtime.consoleAPICalled', (params, from) => {
      if (from !== sessionId) return;
      this.console.push(params.args.map((arg) => arg.value ?? arg.description).join(' '));
    });
  }

  send(method, params) {
    return this.devtools.send(method, params, this.sessionId);
  }

  // The value of an expression in the page, promises awaited; a throw in the page throws here.
  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate', {
      expression, awaitPromise: true, returnByValue: true,
    });
    if (exceptionDetails) {
      const why = exceptionDetails.exception?.description ?? exceptionDetails.text;
      throw new Error(`in the page: ${why}`);
    }
    return result.value;
  }

  // Waits until an expression holds in the page.
  async waitFor(expression, ms = 10000) {
    const end = Date.now() + ms;
    while (!(await this.evaluate(expression))) {
      if (Date.now() > end) throw new Error(`the page never reached: ${expression}`);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  }

  async loaded(navigate) {
    const done = new Promise((resolve) => {
      const stop = this.devtools.on('Page.loadEventFired', (params, from) => {
        if (from !== this.sessionId) return;
        stop();
        resolve();
      });
    });
    const result = await navigate();
    if (result?.errorText) throw new Error(`loading the page failed: ${result.errorText}`);
    await done;
  }

  goto(url) {
    return this.loaded(() => this.send('Page.navigate', { url }));
  }

  reload() {
    return this.loaded(() => this.send('Page.reload', { ignoreCache: true }));
  }

  // What the window shows, at its device pixels, as a decoded PNG.
  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    return PNG.sync.read(Buffer.from(data, 'base64'));
  }

  // Where a point of the stage is in the window's CSS pixels, when the page letterboxes a
  // stage of that size in the whole window.
  stagePoint(stage, x, y) {
    const box = letterbox(stage, this.viewport);
    return {
      x: box.left + (x * box.width) / stage.width,
      y: box.top + (y * box.height) / stage.height,
    };
  }

  // Fingers on the screen, by the caller's ids. A finger goes down or moves with every finger
  // still down in the event, and lifts alone in its touchEnd (Chromium lifts the points a
  // touchEnd names and keeps the others down).
  async touch(type, id, point) {
    const pointOf = (finger, at) => ({
      x: at.x, y: at.y, id: finger, radiusX: 4, radiusY: 4, force: 1,
    });
    if (type === 'up') {
      const lifted = this.fingers.get(id);
      if (!lifted) throw new Error(`finger ${id} is not down`);
      this.fingers.delete(id);
      await this.send('Input.dispatchTouchEvent', {
        type: 'touchEnd', touchPoints: [pointOf(id, lifted)],
      });
      return;
    }
    if ((type === 'down') === this.fingers.has(id)) throw new Error(`finger ${id}: ${type}?`);
    this.fingers.set(id, point);
    const touchPoints = [...this.fingers].map(([finger, at]) => pointOf(finger, at));
    await this.send('Input.dispatchTouchEvent', {
      type: type === 'down' ? 'touchStart' : 'touchMove', touchPoints,
    });
  }

  fingerDown(id, point) { return this.touch('down', id, point); }
  fingerMove(id, point) { return this.touch('move', id, point); }
  fingerUp(id) { return this.touch('up', id); }

  // Every object store of an IndexedDB database: keys and values, bytes read as UTF-8 text
  // and dates as ISO text (Emscripten's IDBFS keeps each file as its bytes and a timestamp).
  readIndexedDB(name) {
    return this.evaluate(`new Promise((resolve, reject) => {
      const asked = indexedDB.open(${JSON.stringify(name)});
      asked.onerror = () => reject(asked.error);
      asked.onsuccess = async () => {
        const db = asked.result;
        const plain = (value) => {
          if (ArrayBuffer.isView(value)) return new TextDecoder().decode(value);
          if (value instanceof Date) return value.toISOString();
          if (value && typeof value === 'object') {
            return Object.fromEntries(Object.entries(value).map(([k, v]) => [k, plain(v)]));
          }
          return value;
        };
        const out = {};
        for (const store of db.objectStoreNames) {
          // One transaction for both, so that keys and values match while the page writes.
          const objects = db.transaction(store).objectStore(store);
          const read = (what) => new Promise((done, fail) => {
            const r = objects[what]();
            r.onsuccess = () => done(r.result);
            r.onerror = () => fail(r.error);
          });
          const [keys, values] = await Promise.all([read('getAllKeys'), read('getAll')]);
          out[store] = keys.map((key, i) => [String(key), plain(values[i])]);
        }
        db.close();
        resolve(out);
      };
    })`);
  }

  // Frame times while `during` runs: requestAnimationFrame's timestamps, as frames per second
  // and the median and 99th percentile of the time between frames.
  async measureFrames(during) {
    await this.evaluate(`(() => {
      const times = window.__zpFrameTimes = [];
      const step = (t) => {
        if (window.__zpFrameTimes !== times) return;
        times.push(t);
        requestAnimationFrame(step);
      };
      requestAnimationFrame(step);
    })()`);
    await during();
    const times = await this.evaluate(`(() => {
      const times = window.__zpFrameTimes;
      window.__zpFrameTimes = null;
      return times;
    })()`);
    return frameStatistics(times);
  }
}

function percentile(sorted, fraction) {
  return sorted[Math.min(sorted.length - 1, Math.ceil(fraction * sorted.length) - 1)];
}

function frameStatistics(times) {
  if (times.length < 2) throw new Error(`only ${times.length} frames were drawn`);
  const gaps = times.slice(1).map((t, i) => t - times[i]);
  const sorted = [...gaps].sort((a, b) => a - b);
  return {
    frames: gaps.length,
    seconds: (times[times.length - 1] - times[0]) / 1000,
    fps: (gaps.length * 1000) / (times[times.length - 1] - times[0]),
    medianMs: percentile(sorted, 0.5),
    p99Ms: percentile(sorted, 0.99),
  };
}

// Opens a tab of `viewport` ({ width, height, deviceScaleFactor }) that takes touches.
async function openPage(devtools, viewport) {
  const { targetId } = await devtools.send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await devtools.send('Target.attachToTarget', { targetId, flatten: true });
  const page = new Page(devtools, sessionId, { deviceScaleFactor: 1, ...viewport });
  await page.send('Page.enable');
  await page.send('Runtime.enable');
  await page.send('Emulation.setDeviceMetricsOverride', {
    width: page.viewport.width, height: page.viewport.height,
    deviceScaleFactor: page.viewport.deviceScaleFactor, mobile: true,
  });
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  page.close = () => devtools.send('Target.closeTarget', { targetId });
  return page;
}

module.exports = { openPage, frameStatistics };
