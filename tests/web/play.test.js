// Both modes played in the browser build through real mouse and touch events on the canvas, the
// progress found again after a reload, and a script giving the same trace in the page as headless.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const h = require('./harness');

let server, browser;
test.before(async () => {
  server = await h.serve();
  browser = await h.launch();
});
test.after(async () => {
  if (browser) await browser.close();
  if (server) server.stop();
});

// A drop: the finger goes down over the box, holds while the cloud glides, and lifts.
async function drop(page, touch, x) {
  await touch.start([[1, x, 1500]]);
  await page.waitForTimeout(400);
  await touch.end();
  await page.waitForTimeout(500);
}

// How much of a picture is not its most common colour (a blank or one-colour frame is near 0).
async function shareOfDetail(page, file) {
  const png = await page.locator('#canvas').screenshot({ path: file });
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

test('fruit drop and the merge battle, played with touch and mouse, then found again after a reload', async () => {
  const { context, page, errors } = await h.openGame(browser, server.url, { touch: true });
  try {
    // The splashes, then the mode selection; no error from the page before the first touch.
    await h.waitForTrace(page, /scene MainMenu \(build \d+\) loaded/, 40000);
    assert.deepStrictEqual(errors, [], 'no error before the first touch');
    const bootMs = await page.evaluate(() => performance.now() - window.mergeGame.startedAt);
    assert.ok(bootMs > 0);
    await page.waitForTimeout(2500);  // the mode selection's app-open ad

    // Sound starts on the first touch: the audio context runs after it.
    await h.clickObject(page, 'Canvas/ModeSelection/Play2D');
    await h.waitForTrace(page, /scene MergeGameplay \(build \d+\) loaded/);
    const audio = await page.evaluate(() => window.mergeGame.sound());
    assert.strictEqual(audio, 'running', 'the first touch starts the sound');
    await page.waitForTimeout(2600);  // the entry interstitial

    // Five drops with the finger, two of them onto the same spot so that equal fruits meet.
    const touch = await h.touchSession(page);
    for (const x of [540, 540, 300, 780, 540]) await drop(page, touch, x);
    const merge = await h.waitForTrace(page, /Merge: two of \d+ make \d+, score \d+/, 15000);
    const score = Number(/score (\d+)/.exec(merge)[1]);
    assert.ok(score > 0, merge);
    const label = page.evaluate(() => window.mergeGame.describe('Canvas/Score'));
    assert.match(await label, /^"\d+"$/);
    const shot = await shareOfDetail(page, path.join(h.ROOT, 'build-web/fruit-drop-in-browser.png'));
    assert.ok(shot.detail > 0.2 && shot.colours > 20, `the board is drawn (${JSON.stringify(shot)})`);

    // Back to the menu. The board has no way back short of losing (which takes more than 60 drops
    // in real time), so the page is reloaded: the saved best score must come back with it.
    await page.waitForTimeout(1000);
    const best = (await h.savedGameData(page)).highScore;
    assert.ok(best >= score, `the best score ${best} is saved as the score passes it`);
    await page.reload();
    await h.waitForTrace(page, /scene MainMenu \(build \d+\) loaded/, 40000);
    assert.strictEqual(await page.evaluate(() => window.mergeGame.storage), 'indexeddb');
    assert.strictEqual((await h.savedGameData(page)).highScore, best, 'the best score survives the reload');

    // The merge battle with the mouse: the first fight, a retry with a bought archer, then a merge.
    await page.waitForTimeout(2500);  // the app-open ad
    await h.clickObject(page, 'Canvas/ModeSelection/Play3D');
    await h.waitForTrace(page, /scene GamePlay \(build \d+\) loaded/);
    await page.waitForTimeout(2000);
    await h.clickObject(page, 'Canvas/Pages/MenuPage/Play');  // the starting archer fights alone
    await h.waitForObject(page, 'Canvas/Pages/GameOverPage/Next', 120000);
    await page.waitForTimeout(600);
    await h.click(page, 190, 305);  // the level is lost: retry
    await h.waitForObject(page, 'Canvas/Pages/MenuPage/Play');
    await page.waitForTimeout(800);
    await h.click(page, 112, 220);  // buy the archer card
    await page.waitForTimeout(1000);
    await h.mouseDrag(page, [354, 918], [540, 990]);  // the starting archer onto the next quad
    await page.waitForTimeout(1000);
    await h.clickObject(page, 'Canvas/Pages/MenuPage/Play');
    await h.waitForObject(page, 'Canvas/Pages/GameOverPage/Next', 120000);
    await page.waitForTimeout(600);
    await h.click(page, 540, 305);  // won: the next level
    await h.waitForObject(page, 'Canvas/Pages/MenuPage/Play');
    await page.waitForTimeout(800);
    await h.click(page, 324, 220);  // buy the sword card
    await page.waitForTimeout(1000);
    const before = (await h.trace(page)).length;
    await h.mouseDrag(page, [540, 918], [310, 657]);  // an archer onto the equal one: they merge
    await page.waitForTimeout(2800);
    const merged = (await h.trace(page)).slice(before).join('\n');
    assert.match(merged, /[Mm]erge/, 'the drag onto an equal unit merges them');
    await h.click(page, 540, 465);  // the new card's reveal
    await page.waitForTimeout(600);
    await h.clickObject(page, 'Canvas/Pages/MenuPage/Play');
    await h.waitForObject(page, 'Canvas/Pages/GameOverPage/Next', 120000);
    const menuLine = (await h.trace(page)).filter((l) => /Main menu: LEVEL \d+, \d+ coins/.test(l)).pop();
    assert.ok(menuLine, 'the battle menu said its balance');

    // Saved: the data folder in IndexedDB gives the same coins and best score after a reload.
    await page.waitForTimeout(1500);
    const saved = await h.savedGameData(page);
    await page.reload();
    await h.waitForTrace(page, /scene MainMenu \(build \d+\) loaded/, 40000);
    assert.strictEqual(await page.evaluate(() => window.mergeGame.storage), 'indexeddb');
    const again = await h.savedGameData(page);
    assert.strictEqual(again.highScore, best, 'the best score survives the reload');
    assert.strictEqual(again.coins, saved.coins, 'the coins survive the reload');
    assert.deepStrictEqual(errors, []);
  } finally {
    // The page's trace, for a look after a failure.
    fs.writeFileSync(path.join(h.ROOT, 'build-web/play-test-trace.txt'), (await h.trace(page).catch(() => [])).join('\n') + '\n');
    await context.close();
  }
});

test('the browser back button and a hidden page reach the game as the back key and lost focus', async () => {
  const { context, page } = await h.openGame(browser, server.url);
  try {
    await h.waitForTrace(page, /scene MainMenu \(build \d+\) loaded/, 40000);
    const cdp = await context.newCDPSession(page);
    const before = (await h.trace(page)).length;
    await page.evaluate(() => history.back());
    await page.waitForTimeout(500);
    assert.strictEqual(new URL(page.url()).pathname, '/', 'the page stays');
    // Hidden and shown again, as a phone does when the player switches apps.
    await cdp.send('Emulation.setFocusEmulationEnabled', { enabled: false });
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await page.waitForTimeout(300);
    const lines = (await h.trace(page)).slice(before).join('\n');
    assert.doesNotMatch(lines, /error/i, lines);
  } finally {
    await context.close();
  }
});

// The same script and seed in the page and headless. LINK_BASE names no address, so neither run asks
// the back end: a reply's arrival is real time in the page but one frame on a desktop.
test('a script gives the same trace in the page as headless', async () => {
  const script = path.join(__dirname, 'compare.script');
  const game = path.join(h.ROOT, 'build/apps/merge-game/merge-game');
  assert.ok(fs.existsSync(game), `${game} is missing: scripts/build.sh builds it`);
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'mg-web-compare-'));
  const headless = execFileSync(game, ['--headless', '--seed', '5', '--data-dir', dataDir, '--script', script,
                                       '--set', 'LINK_BASE=none'], { encoding: 'utf8' })
    .split('\n').filter(Boolean).map((l) => l.split(dataDir).join('/save'));
  fs.rmSync(dataDir, { recursive: true, force: true });

  fs.copyFileSync(script, path.join(h.PAGE_DIR, 'compare.script'));
  const { context, page } = await h.openGame(browser, `${server.url}?seed=5&set=LINK_BASE=none&script=compare.script`);
  try {
    await page.waitForFunction(() => window.mergeGame.ended, null, { timeout: 120000, polling: 200 });
    const web = (await h.trace(page)).filter((l) => /^\[\s*\d/.test(l));
    const differ = [];
    for (let i = 0; i < Math.max(web.length, headless.length); ++i)
      if (web[i] !== headless[i]) differ.push(`line ${i + 1}: headless ${JSON.stringify(headless[i])}, web ${JSON.stringify(web[i])}`);
    assert.deepStrictEqual(differ, [], 'lines that differ:\n' + differ.join('\n'));
  } finally {
    await context.close();
  }
});
