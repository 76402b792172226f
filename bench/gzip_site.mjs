// The built site served as common static hosts serve it: each file gzipped
// when the browser accepts it, with an ETag, confirmed at every use
// ("no-cache": a cached copy is asked about, a 304 answers it). Only for
// the benchmarks, on 127.0.0.1.
import { createHash } from "node:crypto";
import { readFileSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { once } from "node:events";
import { extname, join, normalize, sep } from "node:path";
import { gzipSync } from "node:zlib";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".css": "text/css",
  ".wasm": "application/wasm",
  ".json": "application/json",
  ".qmz": "application/octet-stream",
};

// The file a request path names inside the folder, or null.
function fileOf(folder, path) {
  const relative = normalize(decodeURIComponent(path.split("?")[0])).replace(/^([/\\])+/, "");
  const file = join(folder, relative || "index.html");
  if (file !== folder && !file.startsWith(folder + sep)) return null;
  try {
    return statSync(file).isFile() ? file : statSync(file).isDirectory() ? join(file, "index.html") : null;
  } catch {
    return null;
  }
}

export async function serveGzipped(folder) {
  const server = createServer((request, answer) => {
    const file = fileOf(folder, request.url);
    let body;
    try {
      body = file && readFileSync(file);
    } catch {
      body = null;
    }
    if (!body) {
      answer.writeHead(404).end();
      return;
    }
    const tag = `"${createHash("sha1").update(body).digest("hex")}"`;
    if (request.headers["if-none-match"] === tag) {
      answer.writeHead(304, { ETag: tag, "Cache-Control": "no-cache" }).end();
      return;
    }
    const headers = { "Content-Type": types[extname(file)] || "application/octet-stream", "Cache-Control": "no-cache", ETag: tag };
    if (/\bgzip\b/.test(request.headers["accept-encoding"] || "")) {
      body = gzipSync(body);
      headers["Content-Encoding"] = "gzip";
    }
    headers["Content-Length"] = body.length;
    answer.writeHead(200, headers).end(body);
  });
  server.listen(0, "127.0.0.1");
  await once(server, "listening");
  return {
    address: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((done) => server.close(done)),
  };
}
