// A static file server for one folder on 127.0.0.1, compressing as a real host does: brotli
// where the browser takes it, else gzip, from the build's compressed copies where there are
// some, else each file compressed once. The service worker script is
// never cached by the browser (a new version must be seen on the next visit); the rest may be
// kept, since the page names the versioned files by their version.
//   node browser/serve.js FOLDER [PORT]     (as a module: serve(folder) -> the server, on a free port)
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.png': 'image/png', '.webmanifest': 'application/manifest+json', '.json': 'application/json',
};
const kCompressors = {
  br: (body) => zlib.brotliCompressSync(body, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }),
  gzip: (body) => zlib.gzipSync(body, { level: 9 }),
};

function encodingFor(accept) {
  const offered = (accept || '').split(',').map((s) => s.trim().split(';')[0]);
  return ['br', 'gzip'].find((e) => offered.includes(e)) || null;
}

// FILE.br or FILE.gz made with the build, unless older than the file.
function precompressed(file, stat, encoding) {
  const sibling = `${file}.${encoding === 'br' ? 'br' : 'gz'}`;
  try {
    return fs.statSync(sibling).mtimeMs >= stat.mtimeMs ? fs.readFileSync(sibling) : null;
  } catch {
    return null;
  }
}

function serve(root, port = 0) {
  const folder = path.resolve(root);
  const compressed = new Map();  // "file|mtime|encoding" -> body
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    const file = path.join(folder, path.normalize(name));
    // Nothing outside the folder, whatever the address says.
    if (!file.startsWith(folder + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.stat(file, (err, stat) => {
      if (err || !stat.isFile()) {
        res.writeHead(404).end();
        return;
      }
      const encoding = encodingFor(req.headers['accept-encoding']);
      const key = `${file}|${stat.mtimeMs}|${encoding}`;
      let body = compressed.get(key);
      if (!body) {
        body = encoding ? precompressed(file, stat, encoding) || kCompressors[encoding](fs.readFileSync(file)) : fs.readFileSync(file);
        compressed.set(key, body);
      }
      const headers = {
        'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
        'Content-Length': body.length, 'Vary': 'Accept-Encoding',
        'Cache-Control': path.basename(file) === 'sw.js' ? 'no-cache' : 'max-age=60',
      };
      if (encoding) headers['Content-Encoding'] = encoding;
      server.bytesSent += body.length;
      res.writeHead(200, headers).end(req.method === 'HEAD' ? undefined : body);
    });
  });
  server.bytesSent = 0;  // bodies as sent, compressed: what the browser downloaded
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

module.exports = { serve };

if (require.main === module) {
  const [folder, port] = process.argv.slice(2);
  if (!folder || !fs.existsSync(folder)) {
    console.error('serve: usage: node serve.js FOLDER [PORT]');
    process.exit(2);
  }
  serve(folder, Number(port || 8080)).then((s) =>
    console.log(`Blade Tide in the browser: open http://127.0.0.1:${s.address().port}/bladetide.html (Ctrl-C stops)`));
}
