// A static web server on the loopback for one folder, as any server would serve the web
// build's folder. It keeps what it served, so a test can weigh what the page downloaded.
'use strict';
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const zlib = require('node:zlib');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.png': 'image/png', '.json': 'application/json', '.data': 'application/octet-stream',
  '.css': 'text/css', '.wav': 'audio/wav', '.ogg': 'audio/ogg', '.fnt': 'text/plain',
};

// Serves `folder` on 127.0.0.1 at a free port. `handle(req, res)` may answer a request first
// (and return true). Resolves to { origin, served, close() }; served maps each path the page
// fetched to its size.
async function serveFolder(folder, handle = () => false) {
  const root = path.resolve(folder);
  const served = new Map();
  const server = http.createServer((req, res) => {
    if (handle(req, res)) return;
    const url = new URL(req.url, 'http://127.0.0.1');
    const relative = decodeURIComponent(url.pathname) === '/' ? '/index.html'
      : decodeURIComponent(url.pathname);
    const file = path.resolve(root, `.${relative}`);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.statusCode = 404;
      res.end('not found');
      return;
    }
    const body = fs.readFileSync(file);
    served.set(relative, body.length);
    res.setHeader('Content-Type', types[path.extname(file)] || 'application/octet-stream');
    res.setHeader('Cache-Control', 'no-store');
    res.end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    served,
    root,
    // The browser keeps its connections open; closing ends them rather than waiting for them.
    close: () => new Promise((resolve) => {
      server.close(resolve);
      server.closeAllConnections();
    }),
  };
}

// What the page downloaded from the folder: bytes as served, and as gzip at its highest
// level would send them, file by file.
function downloadSize(site) {
  let bytes = 0;
  let gzipBytes = 0;
  for (const relative of site.served.keys()) {
    const body = fs.readFileSync(path.join(site.root, relative));
    bytes += body.length;
    gzipBytes += zlib.gzipSync(body, { level: 9 }).length;
  }
  return { files: site.served.size, bytes, gzipBytes };
}

module.exports = { serveFolder, downloadSize };
