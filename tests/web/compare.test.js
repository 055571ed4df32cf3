// The same script and seed in the page and headless give the same trace. LINK_BASE names no address,
// so neither run asks the back end: a reply's arrival is real time in the page but one frame on a
// desktop.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const h = require('./harness');

test('a script gives the same trace in the page as headless', async () => {
  const script = path.join(__dirname, 'compare.script');
  assert.ok(fs.existsSync(h.GAME), `${h.GAME} is missing: scripts/build.sh builds it`);
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'mg-web-compare-'));
  const headless = execFileSync(h.GAME, ['--headless', '--seed', '5', '--data-dir', dataDir, '--script', script,
                                       '--set', 'LINK_BASE=none'], { encoding: 'utf8' })
    .split('\n').filter(Boolean).map((l) => l.split(dataDir).join('/save'));
  fs.rmSync(dataDir, { recursive: true, force: true });

  // The page reads the script from its own folder, as a copy of this test's.
  const pageDir = fs.mkdtempSync(path.join(os.tmpdir(), 'mg-web-page-'));
  for (const f of fs.readdirSync(h.PAGE_DIR)) fs.symlinkSync(path.join(h.PAGE_DIR, f), path.join(pageDir, f));
  fs.copyFileSync(script, path.join(pageDir, 'compare.script'));
  const server = await h.serve(pageDir);
  const browser = await h.launch();
  try {
    const { page } = await h.openGame(browser, `${server.url}?seed=5&set=LINK_BASE=none&script=compare.script`);
    await page.waitForFunction(() => window.mergeGame.ended, null, { timeout: 120000, polling: 200 });
    const web = (await h.trace(page)).filter((l) => /^\[\s*\d/.test(l));
    const differ = [];
    for (let i = 0; i < Math.max(web.length, headless.length); ++i)
      if (web[i] !== headless[i]) differ.push(`line ${i + 1}: headless ${JSON.stringify(headless[i])}, web ${JSON.stringify(web[i])}`);
    assert.deepStrictEqual(differ, [], 'lines that differ:\n' + differ.join('\n'));
  } finally {
    await browser.close();
    server.stop();
    fs.rmSync(pageDir, { recursive: true, force: true });
  }
});
