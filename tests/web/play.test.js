// Both modes played in the browser build on a phone's screen through real touch and mouse events on
// the canvas, and the progress found again after a reload.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const h = require('./harness');

const shared = h.sharedPage(test);

// A drop: the finger goes down over the box, holds while the cloud glides there, and lifts. Returns
// the trace's line for it.
async function drop(page, touch, x) {
  const from = (await h.trace(page)).length;
  await touch.start([[1, x, 1500]]);
  await page.waitForTimeout(400);
  await touch.end();
  return h.waitForTrace(page, /Drop: fruit \d+ at x/, 5000, from);
}

test('fruit drop and the merge battle, played with touch and mouse, then found again after a reload', async () => {
  const { context, page, errors } = await h.openGame(shared.browser, shared.server.url, { touch: true });
  try {
    // The splash, then the mode selection; no error from the page before the first touch.
    await h.waitForTrace(page, /scene MainMenu \(build \d+\) loaded/, 40000);
    assert.deepStrictEqual(errors, [], 'no error before the first touch');
    const touch = await h.touchSession(page);

    // Sound starts on the first touch: the audio context runs after it.
    await touch.tap('Canvas/ModeSelection/Play2D');
    await h.waitForTrace(page, /scene MergeGameplay \(build \d+\) loaded/);
    assert.strictEqual(await page.evaluate(() => window.mergeGame.sound()), 'running', 'the first touch starts the sound');

    // Five drops with the finger once the entry interstitial has gone, two of them onto the same
    // spot so that equal fruits meet.
    await h.waitForPressable(page, 'Canvas/Pause');
    for (const x of [540, 540, 300, 780, 540]) await drop(page, touch, x);
    const merge = await h.waitForTrace(page, /Merge: two of \d+ make \d+, score \d+/, 15000);
    const score = Number(/score (\d+)/.exec(merge)[1]);
    assert.ok(score > 0, merge);
    assert.match(await page.evaluate(() => window.mergeGame.describe('Canvas/Score')), /^"\d+"$/);
    const board = await h.shareOfDetail(page, 'web-phone-fruit-drop.png');
    assert.ok(board.detail > 0.2 && board.colours > 20, `the board is drawn (${JSON.stringify(board)})`);

    // Back to the menu through the pause panel; leaving saves the best score.
    await touch.tap('Canvas/Pause');
    const menuAgain = (await h.trace(page)).length;  // before the tap: the menu can load in its frame
    await touch.tap('Canvas/PausePanel/Menu');
    await h.waitForTrace(page, /scene MainMenu \(build \d+\) loaded/, 15000, menuAgain);
    const best = (await h.savedGameData(page)).highScore;
    assert.ok(best >= score, `the best score ${best} is saved as the score passes it`);

    // The merge battle with the mouse, through its tutorial: the starting archer fights alone and
    // loses; a bought archer, the starting one dragged onto the glowing cell, a won fight; a bought
    // swordsman, two archers merged, the card reveal, the next fight.
    await h.press(page, 'Canvas/ModeSelection/Play3D');
    await h.waitForTrace(page, /scene GamePlay \(build \d+\) loaded/);
    await h.press(page, 'Canvas/Pages/MenuPage/Play');
    await h.press(page, 'Canvas/Pages/GameOverPage/Retry', 120000);
    const menus = (await h.trace(page)).length;
    await h.press(page, 'Canvas/Pages/MenuPage/CardPanel/UnitCards/archar');
    await h.waitForTrace(page, /Tutorial step 3/, 10000, menus);
    await h.mouseDrag(page, [354, 918], [540, 990]);  // the starting archer onto "Quad (12)"
    await h.waitForTrace(page, /Tutorial step 4/, 10000, menus);
    await h.press(page, 'Canvas/Pages/MenuPage/Play');
    await h.waitForTrace(page, /Fight won/, 120000, menus);
    await h.press(page, 'Canvas/Pages/GameOverPage/Next', 30000);
    const level2 = (await h.trace(page)).length;
    await h.press(page, 'Canvas/Pages/MenuPage/CardPanel/UnitCards/sword');
    await h.waitForTrace(page, /Tutorial step 5/, 10000, level2);
    await page.waitForTimeout(500);  // the new unit lands
    const battle = await h.shareOfDetail(page, 'web-phone-battle.png');
    assert.ok(battle.detail > 0.2 && battle.colours > 20, `the battle menu is drawn (${JSON.stringify(battle)})`);
    await h.mouseDrag(page, [540, 918], [310, 657]);  // the archer of "Quad (12)" onto the one of "Quad (1)"
    await h.waitForTrace(page, /Merge reveal: archar generation 1/, 10000, level2);
    await h.press(page, 'Canvas/MergePanel/GotIt');
    await h.press(page, 'Canvas/Pages/MenuPage/Play');
    await h.waitForPressable(page, 'Canvas/Pages/GameOverPage/Next', 120000);
    const level3 = (await h.trace(page)).length;
    await h.press(page, 'Canvas/Pages/GameOverPage/Next');
    const menu = await h.waitForTrace(page, /Main menu: LEVEL \d+, \d+ coins/, 20000, level3);
    const army = (await h.trace(page)).slice(level3).filter((l) => /Restoring/.test(l)).map(h.untimed);
    assert.ok(army.some((l) => /archar generation 1/.test(l)), `the merged archer is on the grid: ${army}`);

    // Saved: after a reload the data folder in IndexedDB gives the same best score, coins and army.
    await h.waitForSaved(page);
    await page.reload();
    await h.waitForTrace(page, /scene MainMenu \(build \d+\) loaded/, 40000);
    assert.strictEqual(await page.evaluate(() => window.mergeGame.storage), 'indexeddb');
    assert.strictEqual((await h.savedGameData(page)).highScore, best, 'the best score survives the reload');
    await h.press(page, 'Canvas/ModeSelection/Play3D');
    assert.strictEqual(h.untimed(await h.waitForTrace(page, /Main menu: LEVEL \d+, \d+ coins/)), h.untimed(menu),
                       'the level and coins survive the reload');
    assert.deepStrictEqual((await h.trace(page)).filter((l) => /Restoring/.test(l)).map(h.untimed), army,
                           'the army survives the reload');
    assert.deepStrictEqual(errors, []);
  } finally {
    await h.keepTrace(page, 'play-test-trace.txt');
    await context.close();
  }
});
