// Shared by the browser tests: the page's own server on a port of the test's, Debian's Chromium
// (WebGL2 through SwiftShader) driven by playwright-core, and the game's screen in page coordinates.
'use strict';
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { chromium } = require('playwright-core');

const ROOT = path.resolve(__dirname, '../..');
// The native build: the game (run headless beside the page) and the mediation back end.
const BUILD = path.resolve(ROOT, process.env.BUILD_DIR || 'build');
const GAME = path.join(BUILD, 'apps/merge-game/merge-game');
const BACK_END = path.join(BUILD, 'apps/mediation-server/mediation-server');
const PAGE_DIR = process.env.MG_WEB_PAGE || path.join(ROOT, 'build-web/page');
// The pictures the tests take of the page, as a player sees it ($WEB_SHOTS; scripts/screenshots.sh
// points it at docs/screenshots).
const SHOTS = process.env.WEB_SHOTS ? path.resolve(process.env.WEB_SHOTS) : path.join(ROOT, 'build-web/shots');
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const CHROMIUM_ARGS = ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'];

// scripts/web-serve.py on port 0; resolves with the address it prints and a stop().
function serve(folder = PAGE_DIR) {
  if (!fs.existsSync(path.join(folder, 'merge-game.wasm'))) throw new Error(`${folder} holds no build: run scripts/web.sh --build-only`);
  return new Promise((resolve, reject) => {
    const child = spawn('python3', [path.join(ROOT, 'scripts/web-serve.py'), '--port', '0', folder], { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = /serving (http:\/\/\S+)/.exec(out);
      if (m) resolve({ url: m[1], stop: () => child.kill() });
    });
    child.on('exit', (code) => reject(new Error(`the page server ended (${code}): ${out}`)));
  });
}

// The mediation back end on port 0 with its settings and database in `dir` (the settings given, the
// port and database added) and the shipped configuration as version 1; resolves with the process and
// the address it prints.
function startBackEnd(dir, settings = {}) {
  const file = path.join(dir, 'server.json');
  fs.writeFileSync(file, JSON.stringify({ port: 0, database: path.join(dir, 'mediation.db'), ...settings }));
  const child = spawn(BACK_END, ['--settings', file, '--push-file', path.join(ROOT, 'data/ad_config.json')],
    { stdio: ['ignore', 'pipe', fs.openSync(path.join(dir, 'server.log'), 'a')] });
  return new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = /listening on (http:\/\/\S+)/.exec(out);
      if (m) resolve({ child, base: m[1] });
    });
    child.on('exit', (code) => reject(new Error(`the back end ended (${code}): ${out}`)));
  });
}

async function launch() {
  return chromium.launch({ executablePath: CHROMIUM, args: CHROMIUM_ARGS });
}

// The page's server and a browser for the tests of one file (node:test's `test`), started before
// the first and stopped after the last: { server, browser } once they run.
function sharedPage(test) {
  const shared = {};
  test.before(async () => {
    shared.server = await serve();
    shared.browser = await launch();
  });
  test.after(async () => {
    if (shared.browser) await shared.browser.close();
    if (shared.server) shared.server.stop();
  });
  return shared;
}

// The screens the tests look at the page on: a phone held upright and a desktop window.
const PHONE = { width: 390, height: 844 };
const DESKTOP = { width: 1280, height: 800 };

// A page of the game with its console collected; errors are kept apart.
async function openGame(browser, url, { touch = false, viewport = PHONE } = {}) {
  const context = await browser.newContext({ viewport, hasTouch: touch });
  // Nothing leaves this machine: an address elsewhere (a link the game opens) gets a page of its own.
  await context.route(/^https?:\/\/(?!127\.0\.0\.1[:/])/, (route) =>
    route.fulfill({ contentType: 'text/html', body: '<title>elsewhere</title>' }));
  const page = await context.newPage();
  const consoleLines = [];
  const errors = [];
  page.on('console', (m) => {
    consoleLines.push(`[${m.type()}] ${m.text()}`);
    if (m.type() === 'error' && !/Failed to load resource/.test(m.text())) errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(url);
  return { context, page, consoleLines, errors };
}

const trace = (page) => page.evaluate(() => window.mergeGame.trace.slice());

// Waits until a trace line from line `from` on matches; returns it.
async function waitForTrace(page, pattern, timeout = 30000, from = 0) {
  const handle = await page.waitForFunction(
    ([src, start]) => window.mergeGame && window.mergeGame.trace.slice(start).find((l) => new RegExp(src).test(l)),
    [pattern.source, from], { timeout, polling: 100 });
  return handle.jsonValue();
}

// Waits until the object at a path is shown; returns the widget's box in screen pixels.
async function waitForObject(page, objectPath, timeout = 30000) {
  const handle = await page.waitForFunction((p) => window.mergeGame.ready && window.mergeGame.where(p), objectPath,
    { timeout, polling: 100 });
  return handle.jsonValue();
}

// A point of the game's 1080 x 1920 screen (origin bottom left) in page coordinates.
async function toPage(page, x, y) {
  const box = await page.locator('#canvas').boundingBox();
  return { x: box.x + (x / 1080) * box.width, y: box.y + (1 - y / 1920) * box.height };
}

async function click(page, x, y) {
  const p = await toPage(page, x, y);
  await page.mouse.click(p.x, p.y, { delay: 60 });
}

// Waits until a press at the centre of the widget would reach it: shown, nothing over it, on screen
// for longer than the tap guard, interactable. Returns its box.
async function waitForPressable(page, objectPath, timeout = 30000) {
  const handle = await page.waitForFunction((p) => {
    const w = window.mergeGame.ready && window.mergeGame.where(p);
    return w && w.pressable && w;
  }, objectPath, { timeout, polling: 100 });
  return handle.jsonValue();
}

const centre = (r) => [r.x + r.width / 2, r.y + r.height / 2];

// A mouse click on the widget at an object path, once a press there would reach it.
async function press(page, objectPath, timeout) {
  const [x, y] = centre(await waitForPressable(page, objectPath, timeout));
  await click(page, x, y);
}

async function mouseDrag(page, from, to, ms = 600) {
  const a = await toPage(page, from[0], from[1]);
  const b = await toPage(page, to[0], to[1]);
  await page.mouse.move(a.x, a.y);
  await page.mouse.down();
  const steps = 12;
  for (let i = 1; i <= steps; ++i) {
    await page.mouse.move(a.x + ((b.x - a.x) * i) / steps, a.y + ((b.y - a.y) * i) / steps);
    await page.waitForTimeout(ms / steps);
  }
  await page.mouse.up();
}

// Real touch events through the browser's input (not synthetic DOM events).
async function touchSession(page) {
  const cdp = await page.context().newCDPSession(page);
  const send = async (type, points) => {
    const touchPoints = [];
    for (const [id, x, y] of points) {
      const p = await toPage(page, x, y);
      touchPoints.push({ x: p.x, y: p.y, id });
    }
    await cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  };
  const session = {
    // The fingers down from now on, as [id, x, y]: the browser sees the ones new to the list go
    // down, the others move, and those missing from it lift.
    start: (points) => send('touchStart', points),
    move: (points) => send('touchMove', points),
    end: () => cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] }),
    // A finger's tap on the widget at an object path, once a press there would reach it.
    tap: async (objectPath, timeout) => {
      const [x, y] = centre(await waitForPressable(page, objectPath, timeout));
      await session.start([[1, x, y]]);
      await page.waitForTimeout(60);
      await session.end();
    },
  };
  return session;
}

// The page as a player sees it, written to SHOTS/name; returns how much of the game's canvas is not
// its most common colour (near 0 for a blank or one-colour frame) and how many colours it has.
async function shareOfDetail(page, name) {
  fs.mkdirSync(SHOTS, { recursive: true });
  await page.screenshot({ path: path.join(SHOTS, name) });
  const png = await page.locator('#canvas').screenshot();
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const counts = new Map();
    for (let i = 0; i < d.length; i += 16) {
      const k = (d[i] >> 4) << 8 | (d[i + 1] >> 4) << 4 | d[i + 2] >> 4;
      counts.set(k, (counts.get(k) || 0) + 1);
    }
    const most = Math.max(...counts.values());
    return { detail: 1 - most / (d.length / 16), colours: counts.size };
  }, png.toString('base64'));
}

// A trace line without its time stamp.
const untimed = (line) => line.replace(/^\[\s*[\d.]+\]\s*/, '');

// The page's trace into build-web/NAME, for a look after a failure.
async function keepTrace(page, name) {
  const lines = await trace(page).catch(() => []);
  fs.writeFileSync(path.join(ROOT, 'build-web', name), lines.join('\n') + '\n');
}

// Waits until the data folder's last writes are in IndexedDB.
async function waitForSaved(page) {
  await page.waitForTimeout(300);  // a write the game has just begun reaches the page within a frame
  await page.waitForFunction(() => !window.mergeGame.saving, null, { timeout: 10000, polling: 50 });
}

// The saved game-data record in the page's data folder.
const savedGameData = (page) => page.evaluate(() => JSON.parse(new TextDecoder().decode(FS.readFile('/save/GameData.json'))));

module.exports = {
  ROOT, BUILD, GAME, BACK_END, PAGE_DIR, SHOTS, PHONE, DESKTOP, serve, startBackEnd, launch, sharedPage, openGame, trace, waitForTrace, waitForObject, waitForPressable,
  toPage, click, press, mouseDrag, touchSession, shareOfDetail, untimed, keepTrace, waitForSaved, savedGameData,
};
