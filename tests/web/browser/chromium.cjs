// Debian's headless Chromium, started for one test file and driven through its DevTools
// protocol over a WebSocket: a fresh, empty profile each time, nothing fetched in the background.
'use strict';
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const WebSocket = require('ws');

// $ZP_CHROMIUM, or chromium on the path.
function chromiumPath() {
  if (process.env.ZP_CHROMIUM) return process.env.ZP_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this name
    }
  }
  throw new Error('no chromium on the path (scripts/install-deps.sh --browser installs it)');
}

// One DevTools connection. Commands answer in order of their ids; events go to the listeners
// of their method, each with the session id of the page they come from.
class DevTools {
  constructor(socket) {
    this.socket = socket;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = new Map();
    socket.on('message', (data) => this.receive(JSON.parse(data)));
    const fail = (why) => {
      for (const { reject, method } of this.pending.values()) {
        reject(new Error(`the browser went away during ${method}: ${why}`));
      }
      this.pending.clear();
    };
    socket.on('close', () => fail('the connection closed'));
    socket.on('error', (error) => fail(error.message));
  }

  receive(message) {
    if (message.id !== undefined) {
      const waiting = this.pending.get(message.id);
      if (!waiting) return;
      this.pending.delete(message.id);
      if (message.error) {
        waiting.reject(new Error(`${waiting.method}: ${message.error.message}`));
      } else {
        waiting.resolve(message.result);
      }
      return;
    }
    for (const listener of this.listeners.get(message.method) || []) {
      listener(message.params, message.sessionId);
    }
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.socket.send(JSON.stringify({ id, method, params, sessionId }));
    });
  }

  on(method, listener) {
    if (!this.listeners.has(method)) this.listeners.set(method, new Set());
    this.listeners.get(method).add(listener);
    return () => this.listeners.get(method).delete(listener);
  }
}

const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
               '--disable-background-networking', '--disable-component-update', '--disable-sync',
               '--no-default-browser-check', '--remote-debugging-port=0', '--hide-scrollbars',
               '--mute-audio', '--disable-crash-reporter'];

// Starts the browser and connects to it. close() ends it and removes its profile; kill() ends
// it at once, as a phone ends a tab it reclaims. A `profile` folder given is used (created if
// need be) and kept, so that another launch opens what this one left.
async function launchChromium({ profile: kept } = {}) {
  const profile = kept ?? fs.mkdtempSync(path.join(os.tmpdir(), 'zpcat-chromium-'));
  if (kept) {
    fs.mkdirSync(profile, { recursive: true });
    // A browser that was killed leaves its port behind, which this one would be taken for.
    fs.rmSync(path.join(profile, 'DevToolsActivePort'), { force: true });
  }
  const args = [...flags, `--user-data-dir=${profile}`];
  // The sandbox needs an unprivileged user; root runs without it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  // In a process group of its own, so that closing ends its helper processes too. Its output
  // goes to a file: a pipe would keep this process waiting for helpers that outlive it.
  const log = path.join(profile, 'chromium.log');
  const logFd = fs.openSync(log, 'w');
  const child = spawn(chromiumPath(), [...args, 'about:blank'], {
    stdio: ['ignore', logFd, logFd], detached: true,
  });
  fs.closeSync(logFd);
  let exitCode = null;
  const exited = new Promise((resolve) => child.once('exit', (code) => {
    exitCode = code;
    resolve();
  }));
  const signalGroup = (signal) => {
    try {
      process.kill(-child.pid, signal);
    } catch {
      // the group has gone already
    }
  };
  const removeProfile = () => {
    if (kept) return;
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  };
  // It names its port and path in the profile once it listens.
  const endpoint = await (async () => {
    const end = Date.now() + 30000;
    const portFile = path.join(profile, 'DevToolsActivePort');
    for (;;) {
      const said = fs.existsSync(portFile) ? fs.readFileSync(portFile, 'utf8').split('\n') : [];
      if (said.length >= 2 && said[1]) return `ws://127.0.0.1:${said[0]}${said[1]}`;
      if (exitCode !== null || Date.now() > end) {
        signalGroup('SIGKILL');
        const said = fs.readFileSync(log, 'utf8').slice(-2000);
        removeProfile();
        throw new Error(`chromium did not start (exit code ${exitCode}):\n${said}`);
      }
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  })();
  const socket = new WebSocket(endpoint, { perMessageDeflate: false, maxPayload: 256 << 20 });
  await new Promise((resolve, reject) => {
    socket.once('open', resolve);
    socket.once('error', reject);
  });
  const devtools = new DevTools(socket);
  return {
    devtools,
    async close() {
      socket.close();
      signalGroup('SIGTERM');
      const timer = setTimeout(() => signalGroup('SIGKILL'), 5000);
      await exited;
      clearTimeout(timer);
      // Helper processes may still be writing into the profile for a moment after it exits.
      removeProfile();
    },
    // SIGKILL to the browser and every helper, nothing flushed or closed; answers once none of
    // them is left to write into the profile.
    async kill() {
      signalGroup('SIGKILL');
      await exited;
      socket.terminate();
      // A helper nobody reaps lingers as a zombie, which writes nothing: a few seconds do.
      for (const end = Date.now() + 5000; Date.now() < end;) {
        try {
          process.kill(-child.pid, 0);
        } catch {
          return;  // the group is gone
        }
        await new Promise((resolve) => setTimeout(resolve, 10));
      }
    },
  };
}

module.exports = { launchChromium, DevTools };
