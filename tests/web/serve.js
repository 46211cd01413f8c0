// A small static web server for the web build's folder, as any static host would serve it:
// the right content types, compressed (gzip) when the browser accepts it, no caching rules.
//   node tests/web/serve.js FOLDER [PORT]     (PORT 0: any free port, printed on stdout)
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".json": "application/json",
  ".png": "image/png",
  ".svg": "image/svg+xml",
};

function serve(root, port, host = "127.0.0.1") {
  const base = path.resolve(root);
  const gzipped = new Map();  // file -> compressed bytes, made once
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
    fs.readFile(file, (error, body) => {
      if (error) {
        response.writeHead(404, { "Content-Type": "text/plain" }).end("not found");
        return;
      }
      const headers = { "Content-Type": types[path.extname(file)] || "application/octet-stream" };
      if (/\bgzip\b/.test(request.headers["accept-encoding"] || "")) {
        if (!gzipped.has(file)) gzipped.set(file, zlib.gzipSync(body, { level: 9 }));
        body = gzipped.get(file);
        headers["Content-Encoding"] = "gzip";
        headers["Vary"] = "Accept-Encoding";
      }
      headers["Content-Length"] = body.length;
      response.writeHead(200, headers);
      response.end(request.method === "HEAD" ? undefined : body);
    });
  });
  return new Promise((resolve) => server.listen(port, host, () => resolve(server)));
}

module.exports = { serve };

if (require.main === module) {
  const [folder, port = "8000"] = process.argv.slice(2);
  if (!folder) {
    console.error("usage: node serve.js FOLDER [PORT]");
    process.exit(2);
  }
  serve(folder, Number(port)).then((server) => {
    console.log(`http://localhost:${server.address().port}/`);
  });
}
