// Serves a built page folder, on the loopback address and a free port unless told otherwise,
// as the page wants to be served: each file compressed ahead (`.br` or `.gz` beside it, by what
// the browser accepts) with its Content-Encoding, a year's cache for an address that names the
// file's current content hash (page-files.json), and a check back each time for the rest (the
// page, the service worker). Only the page's own kinds of files directly in the folder are
// served; anything else is 404.
import http from 'node:http';
import fs from 'node:fs/promises';
import path from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};

async function newest(file) {
  try {
    return (await fs.stat(file)).mtimeMs;
  } catch {
    return -1;
  }
}

// The encoded twin of a file, when the browser takes it and it is not older than the file.
async function encodedTwin(file, accepted) {
  const modified = await newest(file);
  for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']])
    if (accepted.includes(encoding) && (await newest(file + suffix)) >= modified) return { encoding, file: file + suffix };
  return { encoding: null, file };
}

export async function servePage(folder, port = 0, address = '127.0.0.1') {
  let served = folder;
  const server = http.createServer(async (request, response) => {
    if (served === null) {
      request.socket.destroy();  // the network is down
      return;
    }
    const url = new URL(request.url, 'http://localhost');
    const name = url.pathname.slice(1) || 'index.html';
    if (name.includes('/') || name.startsWith('.') || !(path.extname(name) in types)) {
      response.writeHead(404).end();
      return;
    }
    try {
      let hashes = {};
      try {
        hashes = JSON.parse(await fs.readFile(path.join(served, 'page-files.json'), 'utf8')).files;
      } catch {}
      const accepted = (request.headers['accept-encoding'] || '').split(',').map((part) => part.trim().split(';')[0]);
      const twin = await encodedTwin(path.join(served, name), accepted);
      const body = await fs.readFile(twin.file);
      const versioned = hashes[name] !== undefined && url.searchParams.get('v') === hashes[name];
      const headers = {
        'Content-Type': types[path.extname(name)],
        'Content-Length': body.length,
        'Cache-Control': versioned ? 'public, max-age=31536000, immutable' : 'no-cache',
        'Vary': 'Accept-Encoding',
        'X-Content-Type-Options': 'nosniff',
      };
      if (twin.encoding) headers['Content-Encoding'] = twin.encoding;
      response.writeHead(200, headers);
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(port, address, resolve));
  return {
    url: `http://${address}:${server.address().port}`,
    // Serves another folder from now on (a new build on the same address); null drops every
    // connection, as a network that is down.
    serve: (other) => { served = other; },
    close: () => new Promise((resolve) => { server.closeAllConnections?.(); server.close(resolve); }),
  };
}

// node tests/web/serve_page.mjs FOLDER [PORT] [ADDRESS]: serves until stopped.
if (process.argv[1] && import.meta.url === `file://${path.resolve(process.argv[1])}`) {
  const served = await servePage(path.resolve(process.argv[2] || '.'), Number(process.argv[3] || 8080),
                                 process.argv[4] || '127.0.0.1');
  console.log(`Serving ${process.argv[2] || '.'} at ${served.url}/ (Ctrl-C stops)`);
}
