// What the page hands the game besides the pointer, on the fruit board: a second finger (ignored),
// the browser's back button (the back key) and the page being hidden (the app losing focus).
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const h = require('./harness');

const shared = h.sharedPage(test);

const dropX = (line) => Number(/at x (-?[\d.]+)/.exec(line)[1]);

// Pretends the page is hidden or shown again, as a phone does when the player switches apps.
// (Headless Chromium keeps every page visible.)
function setHidden(page, hidden) {
  return page.evaluate((hide) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hide });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hide ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// Whether IndexedDB (not the page's copy of the data folder in memory) holds the file.
function storedInIndexedDb(page, file) {
  return page.evaluate((key) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/save');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get(key);
      get.onsuccess = () => { resolve(get.result !== undefined); open.result.close(); };
      get.onerror = () => reject(get.error);
    };
  }), file);
}

test('on the fruit board a second finger is ignored, back is the back key, a hidden page loses focus and is saved', async () => {
  const { context, page, errors } = await h.openGame(shared.browser, shared.server.url, { touch: true });
  try {
    await h.waitForTrace(page, /scene MainMenu \(build \d+\) loaded/, 40000);
    const touch = await h.touchSession(page);
    await touch.tap('Canvas/ModeSelection/Play2D');
    await h.waitForTrace(page, /scene MergeGameplay \(build \d+\) loaded/);
    await h.waitForPressable(page, 'Canvas/Pause');

    // One finger: the cloud goes where it holds, and its release drops.
    let from = (await h.trace(page)).length;
    await touch.start([[1, 300, 1500]]);
    await page.waitForTimeout(400);
    await touch.end();
    const alone = dropX(await h.waitForTrace(page, /Drop: fruit/, 5000, from));

    // A second finger goes down on the other side, moves and lifts while the first holds: the cloud
    // stays with the first, nothing drops until the first lifts, and then it drops where it held.
    await page.waitForTimeout(300);
    from = (await h.trace(page)).length;
    await touch.start([[1, 300, 1500]]);
    await page.waitForTimeout(200);
    await touch.start([[1, 300, 1500], [2, 800, 1200]]);
    await touch.move([[1, 300, 1500], [2, 850, 1100]]);
    await page.waitForTimeout(300);
    await touch.move([[1, 300, 1500]]);  // the second finger lifts
    await page.waitForTimeout(300);
    const held = (await h.trace(page)).slice(from).filter((l) => /Drop:/.test(l));
    assert.deepStrictEqual(held, [], 'the second finger\'s lift drops nothing');
    await touch.end();
    const both = await h.waitForTrace(page, /Drop: fruit/, 5000, from);
    // (The cloud drops once it is within 0.25 of the finger; the second finger's side is 2 away.)
    assert.ok(Math.abs(dropX(both) - alone) < 0.25, `the drop follows the first finger (${alone}): ${both}`);

    // The browser's back button opens the pause panel and closes it again; the page stays.
    from = (await h.trace(page)).length;
    await page.evaluate(() => history.back());
    await h.waitForTrace(page, /info: Paused$/, 5000, from);
    assert.strictEqual(await page.evaluate(() => window.mergeGame.describe('Canvas/PausePanel')), '"Paused"');
    await page.evaluate(() => history.back());
    await h.waitForTrace(page, /info: Resumed$/, 5000, from);
    assert.strictEqual(await page.evaluate(() => window.mergeGame.describe('Canvas/PausePanel')), 'not shown');
    assert.strictEqual(new URL(page.url()).pathname, '/', 'the page stays');

    // Hidden: the game loses focus, and what the data folder holds is in IndexedDB at once (a file
    // written behind the game's back, so that only the hiding copies it).
    from = (await h.trace(page)).length;
    await page.evaluate(() => FS.writeFile('/save/written-before-hiding', 'x'));
    assert.strictEqual(await storedInIndexedDb(page, '/save/written-before-hiding'), false);
    await setHidden(page, true);
    await h.waitForTrace(page, /App focus state changed to : False/, 5000, from);
    await h.waitForSaved(page);
    assert.strictEqual(await storedInIndexedDb(page, '/save/written-before-hiding'), true, 'hiding saves');
    // Shown again: the game is back in front, and a return from the background shows the app-open ad.
    await setHidden(page, false);
    await h.waitForTrace(page, /App focus state changed to : True/, 5000, from);
    await h.waitForTrace(page, /Showing app-open ad/, 5000, from);
    assert.deepStrictEqual(errors, []);
  } finally {
    await h.keepTrace(page, 'inputs-test-trace.txt');
    await context.close();
  }
});
