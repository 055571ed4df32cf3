// The mediation console in Debian's Chromium: sign in, change a placement's interstitial sequence,
// preview and save it; the headless game then shows its interstitial from the new first network;
// restoring the earlier version brings the old one back. Screenshots of the console (desktop and
// phone) go to $CONSOLE_SHOTS (default build/console-shots).
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const h = require('./harness');

const SHOTS = process.env.CONSOLE_SHOTS ? path.resolve(process.env.CONSOLE_SHOTS) : path.join(h.BUILD, 'console-shots');
const TOKEN = 'console-browser-test-token';

let dir, server, base, browser;

// The game played headless against the back end up to the mode selection's interstitial
// (choosing a mode asks for the LevelSelection placement's, placement 1); its trace.
function playGame(name) {
  const script = path.join(dir, 'interstitial.script');
  fs.writeFileSync(script, 'wait-scene MainMenu 20\nwait 1\npress Canvas/ModeSelection/Play2D\nwait 5\n');
  const r = spawnSync(h.GAME, ['--headless', '--data-dir', path.join(dir, `game-${name}`), '--script', script, '--set', `LINK_BASE=${base}`],
    { encoding: 'utf8', timeout: 120000 });
  assert.strictEqual(r.status, 0, r.stdout + r.stderr);
  return r.stdout + r.stderr;
}
const interstitialLine = (trace) => (/Showing interstitial ad (\S+) at scene index 1/.exec(trace) || [])[1];

test.before(async () => {
  for (const f of [h.BACK_END, h.GAME]) if (!fs.existsSync(f)) throw new Error(`${f} is not built: run scripts/build.sh`);
  dir = fs.mkdtempSync(path.join(os.tmpdir(), 'console-test-'));
  fs.mkdirSync(SHOTS, { recursive: true });
  ({ child: server, base } = await h.startBackEnd(dir, { push_token: TOKEN }));
  browser = await h.launch();
});
test.after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
  if (dir) fs.rmSync(dir, { recursive: true, force: true });
});

async function openConsole(viewport) {
  const context = await browser.newContext({ viewport });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error' && !/Failed to load resource/.test(m.text())) errors.push(m.text()); });
  page.on('dialog', (d) => d.accept());  // the restore's confirmation
  await page.goto(base + 'console/');
  return { context, page, errors };
}

async function signIn(page) {
  await page.getByLabel('Your name (for the history)').fill('ana');
  await page.getByLabel('Password').fill(TOKEN);
  await page.getByRole('button', { name: 'Sign in' }).click();
  await page.getByRole('link', { name: 'Merge Game' }).click();
  await page.locator('section.placement').first().waitFor();
}

const levelSelection = (page) => page.locator('section.placement[data-placement=LevelSelection]');
const sequenceOf = (card) => card.locator('.sequence').first().locator('li select').evaluateAll((s) => s.map((e) => e.value));
const documentIn = async (page, which) => JSON.parse(await page.locator(`#preview pre[data-doc=${which}]`).textContent());

test('the console changes, previews, saves and rolls back a placement, and the game follows', async () => {
  assert.strictEqual(interstitialLine(playGame('before')), 'FennockStudio.AdmobAdsController', 'the shipped LevelSelection sequence starts with AdMob');

  const { context, page, errors } = await openConsole({ width: 1280, height: 900 });
  try {
    await signIn(page);

    // A refusal shows beside its field, and nothing is stored.
    const version = page.getByLabel('For app version');
    await version.fill('1.4.2');
    await page.getByRole('button', { name: 'Save', exact: true }).click();
    const refusal = page.locator('.field', { has: version }).locator('.fault');
    await refusal.waitFor();
    assert.match(await refusal.textContent(), /must be a decimal version such as "1\.4"/i);
    await assert.doesNotReject(page.getByText('Not saved: one field needs attention.').waitFor());
    await page.getByRole('button', { name: 'Discard' }).click();
    assert.strictEqual(await page.locator('.fault').count(), 0);

    // Unity first in the LevelSelection placement's interstitial sequence.
    const card = levelSelection(page);
    assert.deepStrictEqual(await sequenceOf(card), ['Admob', 'Unity', 'Applovin']);
    await card.getByRole('button', { name: 'Move Unity earlier' }).first().click();
    assert.deepStrictEqual(await sequenceOf(card), ['Unity', 'Admob', 'Applovin']);
    await assert.doesNotReject(page.getByText('Unsaved changes.').waitFor());

    // The preview: what is served now beside what the game would get.
    await page.getByRole('button', { name: 'Preview' }).click();
    await page.locator('#preview[open]').waitFor();
    const stored = await documentIn(page, 'stored');
    const edited = await documentIn(page, 'edited');
    assert.deepStrictEqual(stored.scenes[1].interstitial_sequence, ['Admob', 'Unity', 'Applovin']);
    assert.deepStrictEqual(edited.scenes[1].interstitial_sequence, ['Unity', 'Admob', 'Applovin']);
    assert.ok(await page.locator('#preview pre[data-doc=edited] span.added').count() > 0, 'the changed lines are marked');
    assert.match(await page.locator('#verdict-edited').textContent(), /Version 1\.0 shows ads/);
    await page.waitForTimeout(200);
    await page.screenshot({ path: path.join(SHOTS, 'console-preview.png') });

    await page.locator('#save-previewed').click();
    await page.getByText('Saved as version 2').waitFor();
    const served = await (await fetch(`${base}api/fetch-app-data.php?b_id=com.fennockstudio.mergegame&platform=Google`)).json();
    assert.deepStrictEqual(served, edited, 'the next fetch gets the document previewed');
  } finally {
    await context.close();
  }
  assert.strictEqual(interstitialLine(playGame('saved')), 'FennockStudio.UnityAdsController', 'the game shows the new first network');

  // The history shows the change; restoring version 1 stores it as version 3.
  const second = await openConsole({ width: 1280, height: 900 });
  try {
    const { page } = second;
    await signIn(page);
    await page.getByRole('link', { name: 'History' }).click();
    const v2 = page.locator('article[data-revision="2"]');
    await v2.waitFor();
    assert.match(await v2.textContent(), /ana \(console\)/);
    const row = v2.locator('table.changes tbody tr');
    assert.strictEqual(await row.count(), 1);
    assert.match(await row.textContent(), /placements\[1\]\.interstitialAdSequenceLevelSelectionAdmob, Unity, ApplovinUnity, Admob, Applovin/);
    await page.screenshot({ path: path.join(SHOTS, 'console-history.png'), clip: { x: 0, y: 0, width: 1280, height: 500 } });
    await page.getByRole('button', { name: 'Restore version 1' }).click();
    await page.getByText('Version 1 restored as version 3').waitFor();
    assert.deepStrictEqual(second.errors, []);
  } finally {
    await second.context.close();
  }
  assert.strictEqual(interstitialLine(playGame('restored')), 'FennockStudio.AdmobAdsController', 'the restored version is served');
  assert.deepStrictEqual(errors, []);
});

test('the console on a phone: one column, the actions at hand, no sideways scrolling', async () => {
  const { context, page, errors } = await openConsole({ width: 390, height: 844 });
  try {
    await signIn(page);
    const card = levelSelection(page);
    await card.scrollIntoViewIfNeeded();
    await page.evaluate(() => window.scrollBy(0, -60));
    const wide = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
    assert.ok(wide <= 0, `the page is ${wide} px wider than the screen`);
    for (const name of ['Preview', 'Save']) {
      const box = await page.getByRole('button', { name, exact: true }).boundingBox();
      assert.ok(box && box.y + box.height <= 844 && box.width >= 44, `${name} is on the screen and big enough to tap`);
    }
    await page.screenshot({ path: path.join(SHOTS, 'console-phone.png') });
    assert.deepStrictEqual(errors, []);
  } finally {
    await context.close();
  }
});
