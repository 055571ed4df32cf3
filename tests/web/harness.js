// Shared by the browser tests: the page's own server on a port of the test's, Debian's Chromium
// (WebGL2 through SwiftShader) driven by playwright-core, and the game's screen in page coordinates.
'use strict';
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { chromium } = require('playwright-core');

const ROOT = path.resolve(__dirname, '../..');
const PAGE_DIR = process.env.MG_WEB_PAGE || path.join(ROOT, 'build-web/page');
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

async function launch() {
  return chromium.launch({ executablePath: CHROMIUM, args: CHROMIUM_ARGS });
}

// A page of the game with its console collected; errors are kept apart.
async function openGame(browser, url, { touch = false } = {}) {
  const context = await browser.newContext({ viewport: { width: 450, height: 800 }, hasTouch: touch });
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

// Waits until a trace line matches; returns it.
async function waitForTrace(page, pattern, timeout = 30000) {
  const handle = await page.waitForFunction(
    (src) => window.mergeGame && window.mergeGame.trace.find((l) => new RegExp(src).test(l)),
    pattern.source, { timeout, polling: 100 });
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

async function clickObject(page, objectPath) {
  const r = await waitForObject(page, objectPath);
  await click(page, r.x + r.width / 2, r.y + r.height / 2);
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
  return {
    start: (points) => send('touchStart', points),
    move: (points) => send('touchMove', points),
    end: () => cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] }),
  };
}

// The saved game-data record in the page's data folder.
const savedGameData = (page) => page.evaluate(() => JSON.parse(new TextDecoder().decode(FS.readFile('/save/GameData.json'))));

module.exports = {
  ROOT, PAGE_DIR, serve, launch, openGame, trace, waitForTrace, waitForObject, toPage, click, clickObject,
  mouseDrag, touchSession, savedGameData,
};
