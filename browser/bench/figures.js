// The browser build's figures, each against a baseline measured in the same run:
//  - download size of each file (as stored, gzipped, brotli), and what a first visit downloads in
//    all as served (compressed), the service worker keeping the game for offline play included;
//  - time to the title frame in headless Chromium (the first frame a player can act on, as the
//    native figure), the game against an empty SDL2 page built the same way (bt_empty_page, whose
//    first frame is its title), alternately, medians;
//  - frame time of a busy stage (stage 3, the built-in player throwing, ships breaking) in the
//    browser at the display's pace, against the native program on the same stage under Xvfb.
//   node figures.js BUILD_WEB_DIR NATIVE_PROGRAM [--runs N]
// Needs DISPLAY (an Xvfb) for the native program.
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');
const { serve } = require('../serve.js');

const kChromium = process.env.BT_CHROMIUM || '/usr/bin/chromium';
const kViewport = { width: 375, height: 667 };
const kBusy = 'stage=3&autoplay&seed=1';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const quantile = (xs, q) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(xs.length * q))];
const mean = (xs) => xs.reduce((a, b) => a + b, 0) / xs.length;
const kb = (n) => `${(n / 1024).toFixed(0)} KiB`;

function sizes(dir) {
  console.log('download size (stored / gzip / brotli):');
  for (const f of ['bladetide.wasm', 'bladetide.js', 'bladetide.data', 'bladetide.html', 'sw.js', 'start/sky.png',
    'icons/icon-192.png', 'icons/icon-512.png', 'manifest.webmanifest']) {
    const body = fs.readFileSync(path.join(dir, f));
    const br = zlib.brotliCompressSync(body, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } });
    console.log(`  ${f.padEnd(22)} ${kb(body.length).padStart(10)} / ${kb(zlib.gzipSync(body, { level: 9 }).length)} / ${kb(br.length)}`);
  }
}

// A first visit in a fresh profile, until the service worker keeps the game: the bytes the server
// sent, compressed as it serves them.
async function firstVisit(server, base) {
  const browser = await launch([]);
  const page = await browser.newPage();
  await page.setViewport(kViewport);
  const before = server.bytesSent;
  await page.goto(`${base}/bladetide.html`, { waitUntil: 'domcontentloaded' });
  await page.waitForFunction('window.btTitleFrameAt', { timeout: 60000 });
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(async () => {
    const names = await caches.keys();
    return names.length === 1 && (await (await caches.open(names[0])).keys()).length === 8;
  }, { timeout: 60000, polling: 250 });
  const sent = server.bytesSent - before;
  const requests = await page.evaluate(() => performance.getEntriesByType('resource').length);
  await browser.close();
  console.log(`first visit, served compressed, offline copy kept: ${(sent / 1e6).toFixed(2)} MB (${kb(sent)}, ${requests} requests of the page)`);
}

async function launch(extraArgs) {
  return puppeteer.launch({
    executablePath: kChromium, headless: true,
    // Only the local server resolves: nothing the page asks for leaves the machine.
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox', '--no-first-run',
      '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1', ...extraArgs],
  });
}

// Milliseconds from the start of navigation to the title frame, in a fresh profile, no cache.
async function firstFrame(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(kViewport);
  await page.setCacheEnabled(false);
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  await page.waitForFunction('window.btTitleFrameAt', { timeout: 60000 });
  const ms = await page.evaluate('btTitleFrameAt');
  await context.close();
  return ms;
}

async function startup(base, runs) {
  const browser = await launch([]);
  const game = [], empty = [];
  for (let i = 0; i < runs; i++) {
    game.push(await firstFrame(browser, `${base}/bladetide.html`));
    empty.push(await firstFrame(browser, `${base}/bt_empty_page.html`));
  }
  await browser.close();
  const g = median(game), e = median(empty);
  console.log(`time to the title frame, median of ${runs}: game ${g.toFixed(0)} ms, empty SDL2 page ${e.toFixed(0)} ms, ` +
    `${(g / e).toFixed(2)}x (game quartiles ${quantile(game, 0.25).toFixed(0)}-${quantile(game, 0.75).toFixed(0)} ms)`);
}

// Each frame in the browser's animation callback, drawing finished, at the display's pace. (Unthrottled,
// the page outruns Chromium's GPU process, which then stalls it for most of a second now and then:
// that measures the GPU process's queue, not the game.)
async function browserFrames(base, seconds) {
  const browser = await launch([]);
  const page = await browser.newPage();
  await page.setViewport(kViewport);
  await page.goto(`${base}/bladetide.html?${kBusy}`);
  await page.waitForFunction('window.btFirstFrameAt', { timeout: 60000 });
  await sleep(4000);  // past the stage's announcement, into play
  await page.evaluate(() => { Module.frameTimes = []; window.btStart = performance.now(); });
  await sleep(seconds * 1000);
  const { work, elapsed } = await page.evaluate(() => ({ work: Module.frameTimes, elapsed: performance.now() - btStart }));
  await browser.close();
  return { work, interval: elapsed / work.length };
}

// The native program on the same stage, headless, with GL in a hidden window under Xvfb (each
// frame finished) or with the null renderer (the game's own work and the batching only): the
// difference of two run lengths, so start-up is left out.
function nativeFrames(program, frames, gl) {
  const run = (n) => {
    const data = fs.mkdtempSync(path.join(os.tmpdir(), 'bladetide-figures-'));
    const shot = path.join(data, 'last.png');
    const start = process.hrtime.bigint();
    execFileSync(program, ['--headless', '--autoplay', '--stage', '3', '--seed', '1', '--window', '375x667',
      '--frames', String(n), ...(gl ? ['--screenshot', `${n}:${shot}`] : []), '--data-dir', data], { stdio: 'ignore' });
    const ms = Number(process.hrtime.bigint() - start) / 1e6;
    fs.rmSync(data, { recursive: true, force: true });
    return ms;
  };
  const short = median([run(240), run(240), run(240)]);
  const long = median([run(240 + frames), run(240 + frames), run(240 + frames)]);
  return (long - short) / frames;
}

async function main() {
  const args = process.argv.slice(2);
  const runsAt = args.indexOf('--runs');
  const runs = runsAt >= 0 ? Number(args.splice(runsAt, 2)[1]) : 9;
  const [dir, nativeProgram] = args;
  if (!dir || !nativeProgram) throw new Error('usage: node figures.js BUILD_WEB_DIR NATIVE_PROGRAM [--runs N]');
  sizes(dir);
  const server = await serve(path.resolve(dir));
  const base = `http://127.0.0.1:${server.address().port}`;
  await firstVisit(server, base);
  await startup(base, runs);
  const browser = await browserFrames(base, 10);
  const native = nativeFrames(nativeProgram, 600, true);
  const nativeNull = nativeFrames(nativeProgram, 600, false);
  server.close();
  console.log(`busy stage (${kBusy}), ms per frame:`);
  console.log(`  browser: ${mean(browser.work).toFixed(2)} mean, ${quantile(browser.work, 0.5).toFixed(2)} median, ` +
    `${quantile(browser.work, 0.95).toFixed(2)} p95 of a frame, drawing finished; ${(1000 / browser.interval).toFixed(1)} frames a second`);
  console.log(`  native under Xvfb: ${native.toFixed(2)} (GL in a hidden window, each frame finished), ` +
    `${nativeNull.toFixed(2)} (null renderer)`);
  console.log(`  browser / native (mean): ${(mean(browser.work) / native).toFixed(2)}x with GL, ` +
    `${(mean(browser.work) / nativeNull).toFixed(2)}x against the null renderer`);
}

main().catch((e) => {
  console.error(`figures: ${e.message}`);
  process.exit(1);
});
