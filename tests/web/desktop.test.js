// The page in a desktop window, played with the mouse and the keyboard: the game letterboxed to 9:16,
// "more games" and "rate us" in new tabs, Escape as the back key, a shared screenshot downloaded as a
// PNG.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const h = require('./harness');

const shared = h.sharedPage(test);

test('on a desktop the links open tabs, Escape is the back key and a shared screenshot downloads', async () => {
  const { context, page, errors } = await h.openGame(shared.browser, shared.server.url, { viewport: h.DESKTOP });
  try {
    await h.waitForTrace(page, /scene MainMenu \(build \d+\) loaded/, 40000);
    const canvas = await page.locator('#canvas').boundingBox();
    assert.strictEqual(canvas.height, h.DESKTOP.height, 'the game takes the window\'s height');
    assert.ok(Math.abs(canvas.width - (canvas.height * 9) / 16) <= 1, `9:16 (${canvas.width} x ${canvas.height})`);
    assert.ok(Math.abs(canvas.x - (h.DESKTOP.width - canvas.width) / 2) <= 1, 'centred');

    // Each link in a tab of its own; the game's page stays where it is.
    for (const link of ['MoreGames', 'RateUs']) {
      const opened = context.waitForEvent('page', { timeout: 10000 });
      await h.press(page, `Canvas/ModeSelection/${link}`);
      const tab = await opened;
      await tab.waitForLoadState('commit').catch(() => {});
      assert.match(tab.url(), /^https?:\/\//, `${link} opens an address`);
      await tab.close();
    }
    assert.strictEqual(new URL(page.url()).pathname, '/');

    // The fruit drop, and back through its pause panel: Escape pauses.
    await h.press(page, 'Canvas/ModeSelection/Play2D');
    await h.waitForTrace(page, /scene MergeGameplay \(build \d+\) loaded/);
    await h.waitForPressable(page, 'Canvas/Pause');
    const board = await h.shareOfDetail(page, 'web-desktop-fruit-drop.png');
    assert.ok(board.detail > 0.2, `the board is drawn (${JSON.stringify(board)})`);
    await page.keyboard.press('Escape');
    await h.press(page, 'Canvas/PausePanel/Menu');

    // The battle menu's share: the frame as a PNG download.
    const menu = (await h.trace(page)).length;
    await h.press(page, 'Canvas/ModeSelection/Play3D');
    await h.waitForTrace(page, /scene GamePlay \(build \d+\) loaded/, 30000, menu);
    await h.waitForPressable(page, 'Canvas/Pages/MenuPage/Play');
    const battle = await h.shareOfDetail(page, 'web-desktop-battle.png');
    assert.ok(battle.detail > 0.2, `the battle menu is drawn (${JSON.stringify(battle)})`);
    const downloaded = page.waitForEvent('download', { timeout: 10000 });
    await h.press(page, 'Canvas/Pages/MenuPage/Share');
    const download = await downloaded;
    assert.match(download.suggestedFilename(), /^share-.*\.png$/);
    const png = fs.readFileSync(await download.path());
    assert.deepStrictEqual([...png.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a], 'a PNG');
    const picture = await page.evaluate(async (b64) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + b64;
      await img.decode();
      return [img.width, img.height];
    }, png.toString('base64'));
    assert.ok(Math.abs(picture[0] - canvas.width) <= 1 && picture[1] === canvas.height, `the game's frame as drawn: ${picture}`);
    await h.waitForTrace(page, /Shared ".*" with \/save\/share-/, 5000, menu);
    assert.deepStrictEqual(errors, []);
  } finally {
    await h.keepTrace(page, 'desktop-test-trace.txt');
    await context.close();
  }
});
