// Serves a built page folder, on the loopback address and a free port unless told otherwise.
// Only the page's own kinds of files directly in the folder are served; anything else is 404.
import http from 'node:http';
import fs from 'node:fs/promises';
import path from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

export async function servePage(folder, port = 0, address = '127.0.0.1') {
  const server = http.createServer(async (request, response) => {
    const name = new URL(request.url, 'http://localhost').pathname.slice(1) || 'index.html';
    if (name.includes('/') || name.startsWith('.') || !(path.extname(name) in types)) {
      response.writeHead(404).end();
      return;
    }
    try {
      const body = await fs.readFile(path.join(folder, name));
      response.writeHead(200, { 'Content-Type': types[path.extname(name)], 'Cache-Control': 'no-store' });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(port, address, resolve));
  return {
    url: `http://${address}:${server.address().port}`,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

// node tests/web/serve_page.mjs FOLDER [PORT] [ADDRESS]: serves until stopped.
if (process.argv[1] && import.meta.url === `file://${path.resolve(process.argv[1])}`) {
  const served = await servePage(path.resolve(process.argv[2] || '.'), Number(process.argv[3] || 8080),
                                 process.argv[4] || '127.0.0.1');
  console.log(`Serving ${process.argv[2] || '.'} at ${served.url}/ (Ctrl-C stops)`);
}
