// The page fetches its ad configuration from the project's back end, which runs on an origin of its
// own: a page whose origin the back end lists in `cors_origins` reads the configuration; a page of
// any other origin gets none, and the game plays on the configuration it ships with and says so.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const h = require('./harness');

let dir, listed, other, backEnd, base, browser;
test.before(async () => {
  if (!fs.existsSync(h.BACK_END)) throw new Error(`${h.BACK_END} is not built: run scripts/build.sh`);
  dir = fs.mkdtempSync(path.join(os.tmpdir(), 'mg-web-cors-'));
  // Two servers of the same page: two origins, one of them listed.
  listed = await h.serve();
  other = await h.serve();
  ({ child: backEnd, base } = await h.startBackEnd(dir, { cors_origins: [new URL(listed.url).origin] }));
  browser = await h.launch();
});
test.after(async () => {
  if (browser) await browser.close();
  for (const s of [listed, other]) if (s) s.stop();
  if (backEnd) backEnd.kill();
  if (dir) fs.rmSync(dir, { recursive: true, force: true });
});

// The trace's account of the configuration fetch: the reply it read, or why it read none.
async function fetchOutcome(pageUrl) {
  const { context, page, errors } = await h.openGame(browser, `${pageUrl}?set=LINK_BASE=${encodeURIComponent(base)}`);
  try {
    const line = await h.waitForTrace(page, /info: \{"hide_ads"|Couldn't download the json/, 40000);
    await h.waitForTrace(page, /scene MainMenu \(build \d+\) loaded/, 40000);
    return { line, trace: await h.trace(page), errors };
  } finally {
    await context.close();
  }
}

test('a page of an origin the back end lists reads its ad configuration', async () => {
  const { line, trace, errors } = await fetchOutcome(listed.url);
  assert.match(line, /"scenes":\[\{"name":"MainMenu"/, 'the reply is the configuration the back end serves');
  assert.ok(!trace.some((l) => /Couldn't download the json/.test(l)), trace.join('\n'));
  assert.deepStrictEqual(errors, []);
});

test('a page of another origin gets no configuration: the game falls back and says so', async () => {
  const { line, trace } = await fetchOutcome(other.url);
  assert.match(line, /Couldn't download the json\. the request failed \(no reply the page may read\)/);
  assert.ok(!trace.some((l) => /"hide_ads"/.test(l)), 'nothing of the reply reaches the game');
  assert.ok(trace.some((l) => /Initializing Network: FennockStudio\.AdmobAdsController/.test(l)),
            'the ad networks start from the configuration the game ships with');
});
