#!/usr/bin/env node
// Plays the browser build in headless Chromium as a player would: touch taps on the lanes and the HUD
// through the tutorial and into the first wave, then a reload that must find the progress kept, then a
// second tab that must leave the first tab's save alone. Checks that the page's audio runs after the
// first tap. Checks the page can be installed (its manifest and icons, its service worker) and boots
// offline from the worker's cache with the save kept. Plays the tutorial and the first wave again as a
// phone (412 x 915 at a pixel ratio of 2.625), where Chromium's own check must find the page installable.
// A new build put on the server while the game runs waits for the next start. The screen is kept awake
// during a run only. Saves screenshots, fails on any console error, and reports the page's frame times
// and render scale over the tutorial and the first wave next to the desktop build's over the same taps,
// and each file's size (failing past the first visit's budget).
//
//   node tests/web/play.mjs [--web build-web] [--desktop build] [--screens build-web/screens]
//
// CHROMIUM names the browser; otherwise the first chromium on PATH.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const options = { web: 'build-web', desktop: 'build', screens: '' };
for (let i = 2; i < process.argv.length; i += 2) {
  const key = process.argv[i].replace(/^--/, '');
  if (!(key in options) || i + 1 >= process.argv.length) {
    console.error('usage: node tests/web/play.mjs [--web DIR] [--desktop DIR] [--screens DIR]');
    process.exit(2);
  }
  options[key] = process.argv[i + 1];
}
const webDir = path.resolve(root, options.web);
// The shots go beside the build unless asked for elsewhere, so a test run leaves the tree as it was.
const screensDir = options.screens ? path.resolve(root, options.screens) : path.join(webDir, 'screens');

// The bus's lanes and the HUD button the tutorial points at, as the state dump names them.
const BUY_BUTTON = 'Main/UIRoot/NormalPanel/Win_BattleWindow/Root/Bottom/btnAdd';
const START_BUTTON = 'Main/UIRoot/NormalPanel/Win_MainWindow/Root/btnStart';
// The toast of a tab whose save another tab owns.
const OPEN_ELSEWHERE = 'The save is open in another tab: progress will not be saved here.';
// CSS pixels at a device pixel ratio of 1.5: a 540 x 960 drawing buffer, the desktop window's size.
const VIEWPORT = { width: 360, height: 640 };
const PIXEL_RATIO = 1.5;
const STEP_TIMEOUT_MS = 60000;
// A phone: CSS pixels and the device pixel ratio of a common Android one.
const PHONE = { width: 412, height: 915, pixelRatio: 2.625 };
// Drawing buffer pixels per CSS pixel at most.
const MAX_DRAW_RATIO = 2;
// What a first visit may download, gzip-compressed, as a phone on a slow network can wait for.
const FIRST_VISIT_GZIP_BUDGET = 1500000;
// The page's files, as a first visit downloads them.
const PAGE_FILES = ['lanefire.wasm', 'lanefire.js', 'lanefire.data', 'index.html', 'sw.js', 'manifest.webmanifest',
  'icon-192.png', 'icon-512.png'];
// The floor the page steps its render scale down to when frames run long.
const MIN_RENDER_SCALE = 0.5;

function fail(message) {
  throw new Error(message);
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {}
    }
  }
  fail('no chromium on PATH (Debian package chromium; or set CHROMIUM)');
}

const MIME = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};

// The build folder on a free localhost port.
function serve(dir) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = path.join(dir, name === '/' ? 'index.html' : name);
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': MIME[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function waitFor(page, what, test, timeoutMs = STEP_TIMEOUT_MS) {
  const start = Date.now();
  let last;
  while (Date.now() - start < timeoutMs) {
    last = await page.evaluate(() => window.lanefireReady ? window.lanefire.state() : null);
    if (last && test(last)) return last;
    await page.waitForTimeout(100);
  }
  if (timeoutMs < STEP_TIMEOUT_MS) return null;
  fail(`timed out waiting for ${what}; the state was ${JSON.stringify(last)}`);
}

// Screen pixels of the drawing buffer (origin top-left) to a touch on the page.
async function tap(page, x, y) {
  const box = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const rect = canvas.getBoundingClientRect();
    return { left: rect.left, top: rect.top, scale: canvas.width / rect.width };
  });
  await page.touchscreen.tap(box.left + x / box.scale, box.top + y / box.scale);
}

// What a browser does as the tab goes to the background or comes back.
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

async function tapLane(page, state, index) {
  const lane = state.lanes.find((l) => l.index === index) || fail(`no lane ${index} in the state`);
  await tap(page, lane.screen[0], lane.screen[1]);
}

async function tapUi(page, state, target) {
  const found = state.ui.find((u) => u.path === target) || fail(`no ${target} on the screen`);
  if (!found.reachable) fail(`${target} is covered`);
  const r = found.screen;
  await tap(page, r.x + r.width / 2, r.y + r.height / 2);
}

const settled = (s) => s.inMoveSoldier === 0 && s.lanes.every((l) => !l.merging && l.inMove.length === 0);

// Lane `from` onto lane `to`, as the tutorial asks, once the soldiers stand still. A player taps again
// when a tap came before the tutorial's hand pointed at the lane.
async function moveLane(page, from, to, step) {
  let state = await waitFor(page, `the tutorial step ${step}`, (s) => s.tutorial === step && s.lanes && settled(s));
  await tapUntil(page, `lane ${from} selected`, () => tapLane(page, state, from), (s) => s.selectedLane === from);
  await tapLane(page, state, to);
  return waitFor(page, `the move of lane ${from} onto lane ${to}`, (s) => s.tutorial !== step);
}

// Taps until the state shows the tap's effect, as a player taps again when the game was not ready.
async function tapUntil(page, what, tapOnce, test) {
  for (let attempt = 1; attempt <= 10; ++attempt) {
    await tapOnce();
    const state = await waitFor(page, what, test, 1500);
    if (state) return state;
  }
  fail(`no ${what} after 10 taps`);
}

// The desktop build's frame times over the same taps, in a window of the same size.
function desktopFrameTimes() {
  const binary = path.resolve(root, options.desktop, 'lanefire');
  if (!fs.existsSync(binary)) return null;
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'lanefire-desktop-'));
  const out = path.join(data, 'frame-times.json');
  try {
    execFileSync(binary, ['--data-dir', data, '--script', path.join(root, 'tests/web/first_wave.txt')], {
      env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', LANEFIRE_FRAME_TIMES: out },
      stdio: ['ignore', 'ignore', 'pipe'],
    });
    return JSON.parse(fs.readFileSync(out, 'utf8'));
  } finally {
    fs.rmSync(data, { recursive: true, force: true });
  }
}

// Each file a first visit downloads, raw and gzip-compressed as a server sends it.
function fileSizes() {
  const files = {};
  let gzipTotal = 0;
  for (const name of PAGE_FILES) {
    const bytes = fs.readFileSync(path.join(webDir, name));
    const gzip = Number(execFileSync('gzip', ['-9', '-c', path.join(webDir, name)], { maxBuffer: 1 << 28 }).length);
    files[name] = { raw: bytes.length, gzip };
    gzipTotal += gzip;
  }
  return { files, transferredGzip: gzipTotal };
}

// The tutorial by touch taps, then the first wave; the page's frame times over them.
async function playFirstWave(page, shots) {
  // The soldiers walk onto the bus first; then the tutorial's hand points at the first lane.
  let state = await waitFor(page, 'the tutorial', (s) => s.tutorial === 'SelectLine1' && s.lanes?.length > 0 && settled(s));
  await page.waitForTimeout(1000);
  await page.screenshot({ path: path.join(screensDir, `${shots}-tutorial.png`) });

  await page.evaluate(() => window.lanefire.frameTimes(true));
  const measureStart = Date.now();
  await moveLane(page, 0, 1, 'SelectLine1');
  // The first tap lets the page's audio start, silently; the lane's sounds went through it.
  const heard = await waitFor(page, 'the audio running after the first tap',
    (s) => s.sounds?.backend === 'openal' && s.sounds.running);
  if (!heard.sounds.played.lane_select) fail(`no lane sound after the first tap: ${JSON.stringify(heard.sounds)}`);
  state = await moveLane(page, 1, 2, 'SelectLine2');
  state = await waitFor(page, 'the buy button', (s) => s.ui.some((u) => u.path === BUY_BUTTON && u.reachable) && settled(s));
  state = await tapUntil(page, 'end of the tutorial', () => tapUi(page, state, BUY_BUTTON), (s) => s.tutorial === 'None');
  const wave = state.wave;
  state = await waitFor(page, 'the zombies of the first wave', (s) => s.zombies?.length >= 3);
  await page.screenshot({ path: path.join(screensDir, `${shots}-wave.png`) });
  if (!(await screenAwake(page))) fail('the screen may lock during the wave: no wake lock');
  state = await waitFor(page, 'the first wave cleared', (s) => s.wave > wave || s.battleState === 'WaitRevive');
  const times = await page.evaluate(() => window.lanefire.frameTimes(true));
  times.framesPerSecond = Math.round((times.work.frames / (Date.now() - measureStart)) * 10000) / 10;
  if (state.wave <= wave) fail(`the bus was destroyed in wave ${wave}`);
  await page.screenshot({ path: path.join(screensDir, `${shots}-second-wave.png`) });
  return times;
}

// The manifest names the page's icons at their sizes, and the service worker registers.
async function checkInstallable(page) {
  const found = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    if (!link) return { problem: 'no manifest link' };
    const manifest = await (await fetch(link.href)).json();
    const icons = [];
    for (const icon of manifest.icons || []) {
      const image = new Image();
      image.src = new URL(icon.src, link.href).href;
      const loaded = await image.decode().then(() => true, () => false);
      icons.push({ sizes: icon.sizes, loaded, width: image.naturalWidth, height: image.naturalHeight });
    }
    const registration = await navigator.serviceWorker.ready;
    return { manifest, icons, worker: registration.active?.scriptURL || '' };
  });
  if (found.problem) fail(found.problem);
  const { manifest, icons, worker } = found;
  if (manifest.display !== 'standalone' || manifest.orientation !== 'portrait' || !manifest.name || !manifest.theme_color)
    fail(`the manifest is ${JSON.stringify(manifest)}`);
  for (const size of [192, 512])
    if (!icons.some((i) => i.loaded && i.sizes === `${size}x${size}` && i.width === size && i.height === size))
      fail(`no ${size} px icon loads: ${JSON.stringify(icons)}`);
  if (!worker.endsWith('/sw.js')) fail(`the service worker did not activate: ${JSON.stringify(worker)}`);
}

// Headless Chromium with software WebGL, a touch screen of the given size, its profile in `userData`.
async function launch(userData, viewport, pixelRatio) {
  const args = [
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run',
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(userData, {
    executablePath: findChromium(), headless: true, args, viewport, deviceScaleFactor: pixelRatio,
    hasTouch: true, isMobile: true,
  });
  await context.addInitScript(fakeWakeLock);
  await context.addInitScript(() => {
    window.addEventListener('beforeinstallprompt', () => { window.installPrompted = true; });
  });
  return context;
}

// Chromium's own check of what installing needs (the manifest, its icons, a service worker that
// controls the page), through the DevTools protocol; and whether the page was offered to install.
async function checkChromiumInstallable(page) {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: STEP_TIMEOUT_MS });
  const cdp = await page.context().newCDPSession(page);
  try {
    const manifest = await cdp.send('Page.getAppManifest');
    if (!manifest.url.endsWith('/manifest.webmanifest') || manifest.errors.length)
      fail(`Chromium reads the manifest ${manifest.url} with errors: ${JSON.stringify(manifest.errors)}`);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    if (installabilityErrors.length)
      fail(`Chromium finds the page not installable: ${JSON.stringify(installabilityErrors)}`);
  } finally {
    await cdp.detach();
  }
  return page.evaluate(() => window.installPrompted === true);
}

// The build a page runs: the marker a later build's index.html carries, or '' for the first one.
const buildOf = (page) => page.evaluate(() => document.querySelector('meta[name=build]')?.content || '');

// A new build put on the server while the game runs: the running page keeps every file of its own build
// and plays on while the new build's worker waits; the next start of the game runs the new build.
async function checkUpdateAtNextStart() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'lanefire-update-'));
  const userData = fs.mkdtempSync(path.join(os.tmpdir(), 'lanefire-update-profile-'));
  for (const name of PAGE_FILES) fs.copyFileSync(path.join(webDir, name), path.join(folder, name));
  const server = await serve(folder);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const context = await launch(userData, VIEWPORT, PIXEL_RATIO);
  const errors = [];
  const watch = (page) => {
    page.on('console', (m) => { if (m.type() === 'error') errors.push(`update: ${m.text()}`); });
    page.on('pageerror', (e) => errors.push(`update: ${e}`));
  };
  try {
    const page = context.pages()[0] || (await context.newPage());
    watch(page);
    await page.goto(url);
    await page.waitForFunction(() => window.lanefireReady === true, null, { timeout: STEP_TIMEOUT_MS });
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: STEP_TIMEOUT_MS });
    if ((await buildOf(page)) !== '') fail('the first build already carries a build marker');

    // The next build: another page file, so other content hashes and another worker.
    const index = fs.readFileSync(path.join(folder, 'index.html'), 'utf8');
    fs.writeFileSync(path.join(folder, 'index.html'), index.replace('<head>', '<head>\n<meta name="build" content="next">'));
    const oldWorker = fs.readFileSync(path.join(folder, 'sw.js'), 'utf8');
    execFileSync('cmake', [`-DDIR=${folder}`, `-DSOURCE=${path.join(root, 'web/sw.js')}`, '-P',
      path.join(root, 'cmake/WebCache.cmake')]);
    if (fs.readFileSync(path.join(folder, 'sw.js'), 'utf8') === oldWorker) fail('the next build has the same worker');

    // The running page finds the new worker, which installs and waits.
    const waiting = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update();
      for (let i = 0; i < 600 && !registration.waiting; ++i) await new Promise((done) => setTimeout(done, 100));
      return registration.waiting !== null && registration.active !== null;
    });
    if (!waiting) fail('the next build\'s worker did not wait beside the running one (it took over mid-run, or never installed)');
    const framesBefore = (await page.evaluate(() => window.lanefire.frameTimes(false))).work.frames;
    await page.waitForTimeout(500);
    const mid = await page.evaluate(async () => ({
      frames: window.lanefire.frameTimes(false).work.frames,
      served: await (await fetch('index.html')).text(),
    }));
    if (mid.frames <= framesBefore) fail('the game stopped while the next build installed');
    if ((await buildOf(page)) !== '' || mid.served.includes('name="build"'))
      fail('the running game was given the next build\'s files mid-run');

    // Closed and started again: the next build. The browser activates the waiting worker some time after
    // the last page of the game has gone, so a start that comes first still runs the old build; each such
    // start is left again (to a blank page, no client) and the game started anew until the deadline.
    await page.close();
    const next = await context.newPage();
    watch(next);
    const deadline = Date.now() + STEP_TIMEOUT_MS;
    let build = '';
    for (;;) {
      await next.goto(url);
      await next.waitForFunction(() => window.lanefireReady === true, null, { timeout: STEP_TIMEOUT_MS });
      build = await buildOf(next);
      if (build === 'next' || Date.now() > deadline) break;
      await next.goto('about:blank');
      await next.waitForTimeout(250);
    }
    if (build !== 'next') fail(`the start after the update runs the build ${JSON.stringify(build)}, not the next one`);
    const caches = await next.evaluate(() => caches.keys());
    if (caches.length !== 1) fail(`the old build's files are still kept: ${JSON.stringify(caches)}`);
    if (errors.length) fail(`the console showed errors:\n  ${errors.join('\n  ')}`);
  } finally {
    await context.close();
    server.close();
    fs.rmSync(userData, { recursive: true, force: true });
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// A screen wake lock as a phone's browser gives one: granted on request, let go when the page hides.
function fakeWakeLock() {
  let held = null;
  const request = async () => {
    const lock = new EventTarget();
    lock.release = async () => {
      if (held !== lock) return;
      held = null;
      lock.dispatchEvent(new Event('release'));
    };
    held = lock;
    return lock;
  };
  Object.defineProperty(navigator, 'wakeLock', { configurable: true, value: { request } });
  document.addEventListener('visibilitychange', () => { if (document.hidden && held) held.release(); });
}

const screenAwake = (page) => page.evaluate(() => Module.screenAwake === true);

// As a phone, from a fresh profile: boot, the tutorial by touch and the first wave, drawn at the capped
// pixel ratio. Returns its frame times and drawing buffer.
async function playPhone(url) {
  const userData = fs.mkdtempSync(path.join(os.tmpdir(), 'lanefire-phone-'));
  const context = await launch(userData, { width: PHONE.width, height: PHONE.height }, PHONE.pixelRatio);
  const errors = [];
  try {
    const page = context.pages()[0] || (await context.newPage());
    page.on('console', (m) => { if (m.type() === 'error') errors.push(`phone: ${m.text()}`); });
    page.on('pageerror', (e) => errors.push(`phone: ${e}`));
    const bootStart = Date.now();
    await page.goto(url);
    await page.waitForFunction(() => window.lanefireReady === true, null, { timeout: STEP_TIMEOUT_MS });
    const bootMs = Date.now() - bootStart;
    const installPrompted = await checkChromiumInstallable(page);
    const times = await playFirstWave(page, 'web-phone');
    if (!(times.lowestRenderScale >= MIN_RENDER_SCALE && times.renderScale <= 1))
      fail(`as a phone the render scale went to ${times.lowestRenderScale}; now ${times.renderScale}`);
    const buffer = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      return { width: c.width, height: c.height, cssWidth: r.width, cssHeight: r.height };
    });
    const ratio = Math.min(PHONE.pixelRatio, MAX_DRAW_RATIO);
    if (buffer.width !== Math.round(buffer.cssWidth * ratio) || buffer.height !== Math.round(buffer.cssHeight * ratio))
      fail(`as a phone the drawing buffer is ${JSON.stringify(buffer)}, not ${ratio} per CSS pixel`);
    if (errors.length) fail(`the console showed errors:\n  ${errors.join('\n  ')}`);
    console.log(`test-web: phone render scale ${times.renderScale} (lowest ${times.lowestRenderScale}) at a median frame ` +
      `interval of ${times.interval.median} ms; installable, offered to install: ${installPrompted}`);
    return { bootMs, frameMs: times, renderScale: times.renderScale, drawingBuffer: [buffer.width, buffer.height],
      installPrompted };
  } finally {
    await context.close();
    fs.rmSync(userData, { recursive: true, force: true });
  }
}

async function main() {
  for (const name of ['index.html', 'lanefire.js', 'lanefire.wasm', 'lanefire.data'])
    if (!fs.existsSync(path.join(webDir, name))) fail(`${path.join(webDir, name)} is missing: run make web`);
  const sizes = fileSizes();
  for (const [name, size] of Object.entries(sizes.files))
    console.log(`test-web: ${name}: ${size.raw} bytes, ${size.gzip} gzip`);
  console.log(`test-web: first visit ${sizes.transferredGzip} bytes gzip (budget ${FIRST_VISIT_GZIP_BUDGET})`);
  if (sizes.transferredGzip > FIRST_VISIT_GZIP_BUDGET)
    fail(`the first visit downloads ${sizes.transferredGzip} bytes gzip, over its ${FIRST_VISIT_GZIP_BUDGET}`);
  fs.mkdirSync(screensDir, { recursive: true });
  const server = await serve(webDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const userData = fs.mkdtempSync(path.join(os.tmpdir(), 'lanefire-chromium-'));
  const context = await launch(userData, VIEWPORT, PIXEL_RATIO);
  const errors = [];
  try {
    const page = context.pages()[0] || (await context.newPage());
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('requestfailed', (r) => errors.push(`${r.url()}: ${r.failure()?.errorText}`));

    await page.goto(url);
    await page.waitForFunction(() => window.lanefireReady === true, null, { timeout: STEP_TIMEOUT_MS });
    await checkInstallable(page);
    const browserTimes = await playFirstWave(page, 'web');
    let state;

    // Hidden, the page pauses (and flushes the save); shown, it goes on.
    await setHidden(page, true);
    const pausedAt = (await page.evaluate(() => window.lanefire.frameTimes(false))).work.frames;
    await page.waitForTimeout(1000);
    const pausedLater = (await page.evaluate(() => window.lanefire.frameTimes(false))).work.frames;
    if (pausedLater !== pausedAt) fail(`the hidden page ran ${pausedLater - pausedAt} frames`);
    await setHidden(page, false);
    await waitFor(page, 'frames after the page shows again', () => true);
    await page.waitForTimeout(500);
    const resumed = (await page.evaluate(() => window.lanefire.frameTimes(false))).work.frames;
    if (resumed <= pausedLater) fail('the page did not go on when shown again');
    // The browser let go of the wake lock as the page hid; back mid-run, the page holds it again.
    if (!(await page.waitForFunction(() => Module.screenAwake === true, null, { timeout: 5000 }).catch(() => null)))
      fail('no wake lock after the page showed again mid-run');

    // The progress that must survive a reload: what the page held when it was last hidden.
    await setHidden(page, true);
    const kept = await page.evaluate(() => window.lanefire.state());
    await page.waitForFunction(() => !window.lanefire.savesPending(), null, { timeout: STEP_TIMEOUT_MS });
    await page.reload();
    await page.waitForFunction(() => window.lanefireReady === true, null, { timeout: STEP_TIMEOUT_MS });
    state = await waitFor(page, 'the game after the reload', (s) => s.openWindows?.length > 0);
    await page.screenshot({ path: path.join(screensDir, 'web-reloaded.png') });
    if (await screenAwake(page)) fail(`the screen is kept awake on the home screen (${state.gameState})`);
    for (const key of ['tutorial', 'wave', 'gold', 'diamond', 'bestWave', 'upgrades'])
      if (JSON.stringify(state[key]) !== JSON.stringify(kept[key]))
        fail(`after the reload ${key} is ${JSON.stringify(state[key])}, before it ${JSON.stringify(kept[key])}`);
    // A second tab on the same site: the save stays the first tab's. The second says so and plays, and
    // what it plays is never kept; the first goes on saving.
    const second = await context.newPage();
    second.on('console', (m) => { if (m.type() === 'error') errors.push(`second tab: ${m.text()}`); });
    second.on('pageerror', (e) => errors.push(`second tab: ${e}`));
    await second.goto(url);
    await second.waitForFunction(() => window.lanefireReady === true, null, { timeout: STEP_TIMEOUT_MS });
    let other = await waitFor(second, 'the second tab', (s) => s.ui?.some((u) => u.path === START_BUTTON && u.reachable));
    if (!other.toasts.includes(OPEN_ELSEWHERE)) fail(`the second tab's toasts are ${JSON.stringify(other.toasts)}`);
    if (other.gold !== kept.gold) fail(`the second tab read ${other.gold} gold, the first kept ${kept.gold}`);
    await tapUntil(second, 'a run in the second tab', () => tapUi(second, other, START_BUTTON), (s) => s.gameState !== 'Wait');
    other = await waitFor(second, 'gold won in the second tab', (s) => s.gold !== kept.gold);
    await setHidden(second, true);
    await second.waitForTimeout(500);
    const secondCopies = await second.evaluate(() => Module.savesKept || 0);
    if (secondCopies !== 0) fail(`the second tab copied its save to IndexedDB ${secondCopies} times`);

    // A tab in the background draws no frames: the first one comes to the front to play.
    await page.bringToFront();
    state = await waitFor(page, 'the home screen', (s) => s.ui?.some((u) => u.path === START_BUTTON && u.reachable));
    if (state.toasts.includes(OPEN_ELSEWHERE)) fail('the first tab says its save is open elsewhere');
    await tapUntil(page, 'a run in the first tab', () => tapUi(page, state, START_BUTTON), (s) => s.gameState !== 'Wait');
    await waitFor(page, 'gold won in the first tab', (s) => s.gold !== kept.gold);
    await setHidden(page, true);
    const firstKept = await page.evaluate(() => window.lanefire.state());
    await page.waitForFunction(() => !window.lanefire.savesPending(), null, { timeout: STEP_TIMEOUT_MS });
    // The second tab's run hidden again, as a tab left in the background is: still nothing kept.
    await second.bringToFront();
    await setHidden(second, false);
    await second.waitForTimeout(1000);
    await setHidden(second, true);
    await second.waitForTimeout(500);
    if ((await second.evaluate(() => Module.savesKept || 0)) !== 0) fail('the second tab copied its save');
    await page.bringToFront();
    await page.reload();
    await page.waitForFunction(() => window.lanefireReady === true, null, { timeout: STEP_TIMEOUT_MS });
    state = await waitFor(page, 'the first tab after its reload', (s) => s.openWindows?.length > 0);
    for (const key of ['gold', 'wave', 'diamond'])
      if (JSON.stringify(state[key]) !== JSON.stringify(firstKept[key]))
        fail(`after the reload the first tab's ${key} is ${JSON.stringify(state[key])}, it kept ${JSON.stringify(firstKept[key])}`);
    if (state.toasts.includes(OPEN_ELSEWHERE)) fail('the first tab lost the save to the second on its reload');
    await second.close();

    // Offline, a reload boots from the service worker's cache with the save kept.
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: STEP_TIMEOUT_MS });
    await context.setOffline(true);
    const offline = await page.reload();
    if (!offline?.fromServiceWorker()) fail('offline, the page did not come from the service worker');
    await page.waitForFunction(() => window.lanefireReady === true, null, { timeout: STEP_TIMEOUT_MS });
    state = await waitFor(page, 'the game offline', (s) => s.openWindows?.length > 0);
    for (const key of ['gold', 'wave', 'diamond'])
      if (JSON.stringify(state[key]) !== JSON.stringify(firstKept[key]))
        fail(`offline the ${key} is ${JSON.stringify(state[key])}, the save had ${JSON.stringify(firstKept[key])}`);
    await context.setOffline(false);

    // A landscape window shows the game at 9:16 in its middle, drawn at the device pixel ratio, and on a
    // touch screen a hint to turn the phone over it.
    const hintShown = () => page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
    if (await hintShown()) fail('the "Turn your phone" hint shows in portrait');
    await page.setViewportSize({ width: 960, height: 600 });
    const canvas = await page.waitForFunction((cap) => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      return c.width === Math.round(r.width * Math.min(devicePixelRatio, cap)) && r.height === innerHeight
        ? { width: r.width, height: r.height, left: r.left, pixels: [c.width, c.height] } : null;
    }, MAX_DRAW_RATIO, { timeout: STEP_TIMEOUT_MS }).then((h) => h.jsonValue());
    if (Math.abs(canvas.width / canvas.height - 9 / 16) > 0.01 || Math.abs(canvas.left - (960 - canvas.width) / 2) > 1)
      fail(`on a landscape window the game is ${JSON.stringify(canvas)}`);
    await page.waitForTimeout(300);
    await page.screenshot({ path: path.join(screensDir, 'web-landscape.png') });
    if (!(await hintShown())) fail('a touch screen in landscape shows no "Turn your phone" hint');

    if (errors.length) fail(`the console showed errors:\n  ${errors.join('\n  ')}`);

    await context.close();
    await checkUpdateAtNextStart();
    const report = {
      browserFrameMs: browserTimes,
      phone: await playPhone(url),
      desktopFrameMs: desktopFrameTimes(),
      sizes,
    };
    console.log(JSON.stringify(report));
  } finally {
    await context.close();
    server.close();
    fs.rmSync(userData, { recursive: true, force: true });
  }
}

main().then(
  () => console.log('test-web: passed'),
  (e) => {
    console.error(`test-web: FAILED: ${e.message}`);
    process.exit(1);
  },
);
