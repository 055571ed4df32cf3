// The browser build's figures: the download of a first visit (raw and gzip), the time from opening
// the page to its first frame and to the mode selection in headless Chromium, and the frame time of
// the fruit board (200 fruits) and the battle (30 units a side) on the page's canvas.
//   node bench/web_bench.js PAGE_URL PAGE_DIR        (bench/web.sh runs it)
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const h = require('../tests/web/harness');

(async () => {
  const [url, dir] = process.argv.slice(2);
  let raw = 0, gz = 0;
  for (const f of ['index.html', 'merge-game-page.js', 'merge-game.js', 'merge-game.wasm', 'merge-game.data']) {
    const bytes = fs.readFileSync(path.join(dir, f));
    raw += bytes.length;
    gz += zlib.gzipSync(bytes, { level: 9 }).length;
    console.log(`download: ${f}: ${(bytes.length / 1e6).toFixed(2)} MB raw, ${(zlib.gzipSync(bytes, { level: 9 }).length / 1e6).toFixed(2)} MB gzip`);
  }
  console.log(`download: first visit: ${(raw / 1e6).toFixed(2)} MB raw, ${(gz / 1e6).toFixed(2)} MB gzip (goal: under 8 MB gzip)`);

  const browser = await h.launch();
  const boots = [];
  for (let i = 0; i < 3; ++i) {
    const { context, page } = await h.openGame(browser, url);
    await page.waitForFunction(() => window.mergeGame.ready, null, { timeout: 60000, polling: 20 });
    const first = await page.evaluate(() => performance.now());
    await h.waitForTrace(page, /scene MainMenu \(build \d+\) loaded/, 60000);
    const menu = await page.evaluate(() => performance.now());
    boots.push({ first, menu });
    await context.close();
  }
  const median = (xs) => xs.sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  const first = median(boots.map((b) => b.first)) / 1000, menu = median(boots.map((b) => b.menu)) / 1000;
  console.log(`start: page opened to the first frame: ${first.toFixed(2)} s`);
  console.log(`start: page opened to the mode selection: ${menu.toFixed(2)} s, 2 s of it the splash's own game time (goal: under 3 s)`);

  const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await context.newPage();
  await page.goto(url + 'bench.html');
  await page.waitForFunction(() => Module.lines.some((l) => /web frame: (done|no canvas)/.test(l)), null, { timeout: 300000, polling: 200 });
  for (const l of await page.evaluate(() => Module.lines)) if (!/done/.test(l)) console.log(l);
  await browser.close();
})().catch((e) => { console.error(e); process.exit(1); });
