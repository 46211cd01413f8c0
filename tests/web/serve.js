// A small static web server for the web build's folder, as any static host would serve it:
// the right content types, compressed (gzip) when the browser accepts it, an ETag and a
// Last-Modified on every file (a request that names the same ETag or a later time is
// answered 304, Not Modified) and no caching rules beyond that.
//   node tests/web/serve.js FOLDER [PORT] [HOST]   (PORT 0: any free port; HOST 0.0.0.0:
//                                                   every network the machine is on)
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");
const crypto = require("crypto");
const zlib = require("zlib");

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".json": "application/json",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".webmanifest": "application/manifest+json",
};

// A file's validators: its content's digest and its change time, kept while it is unchanged.
function validators(cache, file, stat, body) {
  const known = cache.get(file);
  if (known && known.mtimeMs === stat.mtimeMs && known.size === stat.size) return known;
  const entry = {
    mtimeMs: stat.mtimeMs, size: stat.size, gzipped: null,
    etag: `"${crypto.createHash("sha256").update(body).digest("base64url").slice(0, 22)}"`,
    lastModified: new Date(Math.floor(stat.mtimeMs / 1000) * 1000).toUTCString(),
  };
  cache.set(file, entry);
  return entry;
}

function notModified(request, entry) {
  const tags = request.headers["if-none-match"];
  if (tags) return tags.split(",").some((t) => t.trim().replace(/^W\//, "") === entry.etag);
  const since = Date.parse(request.headers["if-modified-since"] || "");
  return !Number.isNaN(since) && Date.parse(entry.lastModified) <= since;
}

function serve(root, port, host = "127.0.0.1") {
  const base = path.resolve(root);
  const known = new Map();  // file -> its validators and compressed bytes, made once
  const server = http.createServer((request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (name.endsWith("/")) name += "index.html";
    const file = path.resolve(base, "." + name);
    // Nothing outside the folder, whatever the path says.
    if (file !== base && !file.startsWith(base + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    let stat;
    try {
      stat = fs.statSync(file);
      if (!stat.isFile()) throw new Error("not a file");
    } catch {
      response.writeHead(404, { "Content-Type": "text/plain" }).end("not found");
      return;
    }
    let body = fs.readFileSync(file);
    const entry = validators(known, file, stat, body);
    const headers = {
      "Content-Type": types[path.extname(file)] || "application/octet-stream",
      "ETag": entry.etag, "Last-Modified": entry.lastModified, "Vary": "Accept-Encoding",
    };
    if (notModified(request, entry)) {
      response.writeHead(304, headers).end();
      return;
    }
    if (/\bgzip\b/.test(request.headers["accept-encoding"] || "")) {
      if (!entry.gzipped) entry.gzipped = zlib.gzipSync(body, { level: 9 });
      body = entry.gzipped;
      headers["Content-Encoding"] = "gzip";
    }
    headers["Content-Length"] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === "HEAD" ? undefined : body);
  });
  return new Promise((resolve) => server.listen(port, host, () => resolve(server)));
}

module.exports = { serve };

if (require.main === module) {
  const [folder, port = "8000", host = "127.0.0.1"] = process.argv.slice(2);
  if (!folder) {
    console.error("usage: node serve.js FOLDER [PORT] [HOST]");
    process.exit(2);
  }
  serve(folder, Number(port), host).then((server) => {
    const shown = host === "0.0.0.0" || host === "::" ? "this machine's address" : host;
    console.log(`http://${shown}:${server.address().port}/`);
  });
}
