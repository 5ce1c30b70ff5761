// The browser build played in headless Chromium as a player would: the page loads from a local
// server over a slow line (the start picture shows while the content comes down), the title
// screen comes up, another game's page opens its store in a new tab, a click on PLAY starts a
// stage, taps on the sea throw swords, the sound starts with the first tap, usage events reach the
// console, hiding the page pauses the run, vibration reaches the phone when its switch is on, two
// fingers at once throw, the installed game starts with the network off (its save intact) and
// plays a stage lost to the continue after the rewarded video, a new version replaces the kept one
// on the next visit, and a browser with WebGL 1 only draws the sea.
//   node browser_test.js BUILD_DIR
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { decodePng } = require('./png.js');
const { serve } = require('../serve.js');

const kChromium = process.env.BT_CHROMIUM || '/usr/bin/chromium';
const kWidth = 375, kHeight = 667;  // CSS pixels: the game fills the page at this phone's shape
// The page is served from a copy, so that a new version can be put in its place.
const kServed = ['bladetide.html', 'bladetide.js', 'bladetide.wasm', 'bladetide.data', 'sw.js', 'manifest.webmanifest',
  'start', 'icons'];
const kSlowLine = { offline: false, latency: 20, downloadThroughput: 512 * 1024, uploadThroughput: 1024 * 1024 };

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

let passed = 0, failed = 0;
function check(name, ok, detail) {
  if (ok) {
    passed++;
    console.log(`ok - ${name}`);
  } else {
    failed++;
    console.log(`not ok - ${name}${detail ? ': ' + detail : ''}`);
  }
}

// Colour tests for chosen pixels, in CSS pixels of the 375 x 667 page.
const looks = {
  sky: ([r, g, b]) => r > 60 && b > 60 && r + g + b > 180 && r + g + b < 600,
  green: ([r, g, b]) => g > 150 && r < 150 && b < 110,
  heart: ([r, g, b]) => r > 200 && g < 140 && b < 150,
  sun: ([r, g, b]) => r > 220 && g > 170,
  sea: ([r, g, b]) => b > 90 && b > r && b > g,
  gold: ([r, g, b]) => r > 200 && g > 150 && b < 120,
  night: ([r, g, b]) => b > 70 && b > r && b > g,
  glow: ([r, g, b]) => r > 200 && g < 160 && b < 140,
  ribbon: ([r, g, b]) => b > 150 && r < 80,
  dark: ([r, g, b]) => r + g + b < 80,
};

async function shot(page) {
  return decodePng(await page.screenshot({ type: 'png' }));
}

function pixelsLook(img, points) {
  const wrong = points.filter(([x, y, test]) => !looks[test](img.at(x, y)));
  return { ok: wrong.length === 0, detail: wrong.map(([x, y, t]) => `(${x},${y}) is ${img.at(x, y)}, not ${t}`).join('; ') };
}

// Screenshots until the points look as they should, or the time is up.
async function waitForPixels(page, points, seconds) {
  let last;
  for (const end = Date.now() + seconds * 1000; Date.now() < end; await sleep(200)) {
    last = pixelsLook(await shot(page), points);
    if (last.ok) return last;
  }
  return last;
}

// How much a rectangle of the page changed between two screenshots (mean channel difference).
function change(a, b, [x0, y0, x1, y1]) {
  let sum = 0, n = 0;
  for (let y = y0; y < y1; y++)
    for (let x = x0; x < x1; x++, n++) {
      const p = a.at(x, y), q = b.at(x, y);
      sum += Math.abs(p[0] - q[0]) + Math.abs(p[1] - q[1]) + Math.abs(p[2] - q[2]);
    }
  return sum / (3 * n);
}

// The save as the browser's storage holds it, not as the page's memory does.
function storedSave(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open('/save');
    open.onerror = () => resolve(null);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) return resolve(null);
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/save/datag.xml');
      get.onsuccess = () => resolve(get.result && get.result.contents ? new TextDecoder().decode(get.result.contents) : null);
      get.onerror = () => resolve(null);
    };
  }));
}

// The loudest sample the game's audio sends out over a second; -1 when its audio is not running.
async function loudestSample() {
  const audio = Module.SDL2 && Module.SDL2.audio, context = Module.SDL2 && Module.SDL2.audioContext;
  if (!audio || !audio.scriptProcessorNode || !context || context.state !== 'running') return -1;
  const analyser = context.createAnalyser();
  audio.scriptProcessorNode.connect(analyser);
  const samples = new Float32Array(analyser.fftSize);
  let peak = 0;
  for (let i = 0; i < 20; i++) {
    await new Promise((r) => setTimeout(r, 50));
    analyser.getFloatTimeDomainData(samples);
    for (const v of samples) peak = Math.max(peak, Math.abs(v));
  }
  audio.scriptProcessorNode.disconnect(analyser);
  return peak;
}

const gold = (xml) => (/ Gold="(\d+)"/.exec(xml || '') || [])[1];

async function firstFrame(page) {
  await page.waitForFunction('window.btFirstFrameAt', { timeout: 60000 });
}

// Two fingers down on the page at once, then both up.
async function twoFingers(cdp, [x0, y0], [x1, y1]) {
  const points = [{ x: x0, y: y0, id: 1 }, { x: x1, y: y1, id: 2 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points });
  await sleep(80);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// The service worker's kept files: cache name -> number of files, for the caches that hold any.
// Looking opens each name, which makes a cache anew (empty) when the worker let it go between
// keys() and open(): an empty cache keeps no version's files.
function keptFiles(page) {
  return page.evaluate(async () => {
    const kept = {};
    for (const name of await caches.keys()) {
      const files = (await (await caches.open(name)).keys()).length;
      if (files > 0) kept[name] = files;
    }
    return kept;
  });
}

function stopServer(server) {
  server.closeAllConnections();
  return new Promise((resolve) => server.close(resolve));
}

// A browser that has WebGL 1 only: the title screen's sea rows repeat a picture whose sides are
// not powers of two. The points look at open sea, clear of the sword's plate on the right.
async function webgl1Sea(browser, base) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ width: kWidth, height: kHeight, hasTouch: true, isMobile: true });
    await page.evaluateOnNewDocument(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
      };
    });
    await page.goto(`${base}/bladetide.html?seed=3`, { waitUntil: 'domcontentloaded' });
    await firstFrame(page);
    const version = await page.evaluate(() => (GLctx instanceof WebGLRenderingContext && !(window.WebGL2RenderingContext && GLctx instanceof WebGL2RenderingContext)) ? 1 : 2);
    // A fresh profile: the streak's calendar comes first; COLLECT uncovers the title's sea.
    await waitForPixels(page, [[150, 414, 'green'], [225, 414, 'green']], 30);
    await page.touchscreen.tap(187, 405);
    const sea = await waitForPixels(page, [[90, 383, 'green'], [120, 290, 'sea'], [40, 320, 'sea'], [345, 600, 'sea'], [187, 620, 'sea']], 30);
    return { version, sea };
  } finally {
    await context.close();
  }
}

async function main() {
  const buildDir = path.resolve(process.argv[2] || 'build-web');
  if (!fs.existsSync(path.join(buildDir, 'bladetide.html'))) throw new Error(`no browser build in ${buildDir}`);
  const served = fs.mkdtempSync(path.join(os.tmpdir(), 'bladetide-served-'));
  for (const f of kServed.flatMap((f) => [f, `${f}.br`, `${f}.gz`]))
    if (fs.existsSync(path.join(buildDir, f))) fs.cpSync(path.join(buildDir, f), path.join(served, f), { recursive: true, preserveTimestamps: true });
  let server = await serve(served);
  const port = server.address().port;
  const url = `http://127.0.0.1:${port}/bladetide.html?seed=3`;
  const profileDir = fs.mkdtempSync(path.join(os.tmpdir(), 'bladetide-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: kChromium, headless: true, userDataDir: profileDir,
    // Only the local server resolves: a store link the game opens goes nowhere outside.
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox', '--no-first-run',
      '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1'],
  });
  const tabs = [];
  browser.on('targetcreated', (t) => { if (t.type() === 'page') tabs.push(t); });
  const problems = [];
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: kWidth, height: kHeight, hasTouch: true, isMobile: true });
    page.on('pageerror', (e) => problems.push(e.message));
    const usage = [];
    page.on('console', (m) => {
      if (m.type() === 'error') problems.push(m.text());
      if (m.text().startsWith('bladetide usage event:')) usage.push(m.text());
    });
    // A phone's motor, as the page sees it: each call to navigator.vibrate.
    await page.evaluateOnNewDocument(() => {
      window.btVibrations = [];
      navigator.vibrate = (pattern) => window.btVibrations.push(pattern) > 0;
    });
    const cdp = await page.target().createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', kSlowLine);

    // While the content package comes down: the game's sky and a filling bar.
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    await page.waitForFunction(() => {
      const fill = document.getElementById('fill');
      return fill && parseFloat(fill.style.width) > 5;
    }, { timeout: 30000 });
    const bar = await page.evaluate(() => parseFloat(document.getElementById('fill').style.width));
    const loading = await shot(page);
    // The game's sky, its foot on the page's: night above, the glow and the sun at the horizon.
    const sky = pixelsLook(loading, [[187, 10, 'night'], [30, 134, 'glow'], [187, 145, 'sun'], [187, 234, 'night']]);
    check('the start picture shows the game\'s sky while the content loads', sky.ok, sky.detail);
    check('the loading bar shows part of the package', bar > 5 && bar < 100, `${bar}%`);
    check('the bar is drawn in the game\'s gold', looks.gold(loading.at(kWidth * 0.21, kHeight * 0.82 - 4)),
      `${loading.at(kWidth * 0.21, kHeight * 0.82 - 4)}`);
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });

    await firstFrame(page);
    check('the start picture gives way to the game', await page.evaluate(() => !document.getElementById('start')));

    // A new day brings the streak's calendar over the title: COLLECT takes day one's coins.
    const calendar = await waitForPixels(page, [[150, 414, 'green'], [225, 414, 'green']], 30);
    check('the daily streak waits on the title', calendar.ok, calendar.detail);
    await page.touchscreen.tap(187, 405);
    const title = await waitForPixels(page, [[90, 383, 'green'], [280, 383, 'green'], [187, 40, 'sky'], [120, 290, 'sea']], 30);
    check('the title screen shows PLAY over the sea', title.ok, title.detail);

    let firstSave = null;
    for (const end = Date.now() + 10000; gold(firstSave) !== '50' && Date.now() < end; await sleep(200))
      firstSave = await storedSave(page);
    check('the streak\'s first day is saved to browser storage', gold(firstSave) === '50', `Gold=${gold(firstSave)}`);

    // A new player's vibration switch is on: the swords that miss below must buzz.
    check('the vibration switch is on in the save', / Vibration="true"/.test(firstSave || ''),
      (/ Vibration="\w*"/.exec(firstSave || '') || ['no Vibration in the save'])[0]);

    // The other games: the page of one, whose PLAY opens its store page in a new tab.
    await page.touchscreen.tap(252, 485);
    const promo = await waitForPixels(page, [[100, 550, 'green'], [270, 550, 'green']], 10);
    check('MORE GAMES shows another game with its PLAY button', promo.ok, promo.detail);
    const opened = tabs.length;
    await page.touchscreen.tap(187, 550);
    for (const end = Date.now() + 5000; tabs.length === opened && Date.now() < end;) await sleep(100);
    const store = tabs.length > opened ? tabs[tabs.length - 1] : null;
    check('its PLAY opens the store page in a new tab', store && /^https?:\/\//.test(store.url()) &&
      !store.url().startsWith('http://127.0.0.1'), store ? store.url() : 'no new tab');
    if (store) await (await store.page()).close();
    await page.bringToFront();
    await page.touchscreen.tap(45, 42);  // home
    const back = await waitForPixels(page, [[90, 383, 'green'], [280, 383, 'green']], 10);
    check('the home button goes back to the title screen', back.ok, back.detail);

    await page.mouse.click(187, 383);  // a click with the mouse on PLAY
    const stage = await waitForPixels(page, [[140, 104, 'heart'], [180, 104, 'heart'], [220, 104, 'heart'], [180, 140, 'sun'], [187, 600, 'sea']], 20);
    check('PLAY starts a stage: three lives, the sun on the horizon, the sea', stage.ok, stage.detail);
    const sound = await page.evaluate(loudestSample);
    check('sound plays after the first tap', sound > 0.01, `loudest sample ${sound}`);

    // Another tab in front hides the page, while the stage is still young: the run pauses behind
    // its menu and stays paused until RESUME.
    const other = await browser.newPage();
    await other.bringToFront();
    await sleep(500);
    await page.bringToFront();
    await other.close();
    const paused = await waitForPixels(page, [[100, 150, 'ribbon'], [270, 150, 'ribbon'], [160, 262, 'green'], [215, 262, 'green']], 5);
    check('hiding the page pauses the run', paused.ok, paused.detail);
    await page.touchscreen.tap(187, 262);  // RESUME
    const resumed = await waitForPixels(page, [[187, 600, 'sea'], [180, 140, 'sun']], 10);
    check('RESUME goes back to the stage', resumed.ok, resumed.detail);

    // A first launch sends it after start-up waits counted in frames, which a loaded machine draws slowly.
    for (const end = Date.now() + 30000; !usage.some((u) => u.includes('"qelAppRun" "0"')) && Date.now() < end;) await sleep(200);
    check('usage events reach the browser console', usage.some((u) => u.includes('"qelAppRun" "0"')), usage.join(' | ') || 'none');

    const before = await shot(page);
    for (const x of [30, 190, 345]) {
      await page.touchscreen.tap(x, 400);  // fingers on the sea; near the edges a sword likely misses
      await sleep(150);
    }
    await sleep(300);
    const after = await shot(page);
    const counter = change(before, after, [20, 455, 58, 476]);
    check('throws use up swords: the sword count changes', counter > 8, `mean change ${counter.toFixed(1)}`);

    // Two fingers at once throw (the first finger's sword; the second finger does not jam the next).
    await sleep(800);  // the throws above leave room in the air
    // A first game's guide may be waiting for a tap after the first sword: one tap answers it (or
    // throws, when nothing waits), and that sword has time to land.
    await page.touchscreen.tap(187, 300);
    await sleep(2500);
    const still = await shot(page);
    await twoFingers(cdp, [110, 420], [270, 380]);
    await sleep(300);
    const moved = change(still, await shot(page), [20, 455, 58, 476]);
    check('two fingers at once throw a sword', moved > 8, `mean change of the sword count ${moved.toFixed(1)}`);

    // A sword that misses buzzes the phone (the switch is on): the page's navigator.vibrate. A ship
    // may take a sword, so more are thrown by the edges until one misses.
    for (let i = 0; i < 8 && (await page.evaluate(() => btVibrations.length)) === 0; i++) {
      await page.touchscreen.tap(i % 2 ? 360 : 15, 400);
      await sleep(700);
    }
    const buzzes = await page.evaluate(() => btVibrations);
    check('a sword that misses calls navigator.vibrate', buzzes.length > 0 && buzzes.every((ms) => ms > 0),
      JSON.stringify(buzzes));


    // The installed game: once its service worker keeps this version's files, it starts with the
    // network off (the browser offline, the server gone), the save coming back from the browser's
    // storage, not made anew.
    const controlled = await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    let kept = {};
    for (const end = Date.now() + 20000; Object.values(kept)[0] !== 8 && Date.now() < end; await sleep(300))
      kept = await keptFiles(page);
    check('a service worker keeps the version\'s files', controlled && Object.keys(kept).length === 1 &&
      Object.values(kept)[0] === 8, JSON.stringify(kept));
    await page.waitForFunction(() => !btSave.flushing);
    const stored = await storedSave(page);
    await cdp.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await stopServer(server);
    await page.reload({ waitUntil: 'domcontentloaded' });
    await firstFrame(page);
    check('with the network off the game starts from the kept files', true);
    const reloaded = await page.evaluate(() => FS.readFile('/save/datag.xml', { encoding: 'utf8' }));
    check('the save survives a reload', gold(stored) === '50' && gold(reloaded) === '50',
      `stored Gold=${gold(stored)}, after reload Gold=${gold(reloaded)}`);
    const again = await waitForPixels(page, [[90, 383, 'green'], [280, 383, 'green']], 30);
    check('after the reload the title screen comes back', again.ok, again.detail);

    // Out of lives (no throws: the ships sail off), the continue by rewarded video: the video
    // plays over the game, then the reward comes, each told as a usage event.
    await page.mouse.click(187, 383);
    // A guide step still waiting (the first game's) holds the stage: a tap by the edge answers it.
    let offer = await waitForPixels(page, [[90, 360, 'green'], [285, 360, 'green']], 30);
    for (let i = 0; i < 20 && !offer.ok; i++) {
      await page.touchscreen.tap(15, 500);
      offer = await waitForPixels(page, [[90, 360, 'green'], [285, 360, 'green']], 3);
    }
    check('a stage without throws ends with the continue offer', offer.ok, offer.detail);
    await page.mouse.click(187, 356);
    const video = await waitForPixels(page, [[30, 600, 'dark'], [340, 100, 'dark'], [187, 200, 'dark']], 5);
    check('CONTINUE plays the rewarded video over the game', video.ok, video.detail);
    for (const end = Date.now() + 10000; !usage.some((u) => u.includes('"qeladsGiveRewards"')) && Date.now() < end;) await sleep(200);
    check('the video ends with the reward', usage.some((u) => u.includes('"qeladsShowVideoRewards"')) &&
      usage.some((u) => u.includes('"qeladsGiveRewards"')), usage.join(' | '));

    // A tall phone: the game takes all of it, the sea reaching the bottom edge.
    await page.setViewport({ width: 390, height: 844, hasTouch: true, isMobile: true });
    await sleep(1000);
    const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    const tall = await shot(page);
    check('on a tall phone the game fills the screen', size[0] === 390 && size[1] === 844 &&
      !looks.dark(tall.at(195, 835)) && !looks.dark(tall.at(10, 420)), `canvas ${size}, ${tall.at(195, 835)}`);

    // A new version on the server: the next visit shows it, and the kept files are its own.
    const oldVersion = await page.evaluate(() => btVersion);
    const newVersion = 'f'.repeat(16);
    for (const f of ['bladetide.html', 'sw.js']) {
      const file = path.join(served, f);
      fs.writeFileSync(file, fs.readFileSync(file, 'utf8').split(oldVersion).join(newVersion));
    }
    server = await serve(served, port);
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await page.reload({ waitUntil: 'domcontentloaded' });
    await firstFrame(page);
    const running = await page.evaluate(() => btVersion);
    const onlyNew = () => Object.keys(kept).length === 1 && kept[`bladetide-${newVersion}`] === 8;
    for (const end = Date.now() + 20000; !onlyNew() && Date.now() < end; await sleep(300)) kept = await keptFiles(page);
    check('the next visit runs the new version and keeps only its files', running === newVersion && onlyNew(),
      `runs ${running}, kept ${JSON.stringify(kept)}`);

    const webgl1 = await webgl1Sea(browser, `http://127.0.0.1:${port}`);
    check('with WebGL 1 only the title screen draws the sea', webgl1.version === 1 && webgl1.sea.ok,
      `WebGL ${webgl1.version}; ${webgl1.sea.detail}`);
    check('the page reported no errors', problems.length === 0, problems.join(' | '));
  } finally {
    await browser.close();
    if (server.listening) await stopServer(server);
    fs.rmSync(profileDir, { recursive: true, force: true });
    fs.rmSync(served, { recursive: true, force: true });
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.log(`not ok - the browser test could not run: ${e.message}`);
  console.log(`${passed} passed, ${failed + 1} failed`);
  process.exit(1);
});
