// A few plays of the corpus of real plays (tests/recordings/, recorded by
// the terminal edition) replayed in the page: each plays to the game's end
// with every frame matching, so a change of the page's game shows here too.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { deflateRawSync } from "node:zlib";
import { after, before, test } from "node:test";
import { Game, openSite } from "./site.mjs";

const corpus = join(dirname(fileURLToPath(import.meta.url)), "..", "recordings");
// Not failed_save: the page tells a save that fails in its own words (the
// browser's storage), so its frame differs from the terminal's by design.
const plays = ["home_menus", "level1_win_easy", "level2_win_hard", "level4_win_normal", "level7_loss_normal"];

let site;
before(async () => {
  site = await openSite();
});
after(async () => {
  await site?.close();
});

async function openInThePage(context, name) {
  const bytes = readFileSync(join(corpus, `${name}.lgr`));
  const replay = new Game(await context.newPage());
  await replay.page.goto(site.address + "#replay=" + deflateRawSync(bytes).toString("base64url"));
  await replay.page.waitForSelector('#watch [data-keys="+"]');
  return replay;
}

// The timeline beside the watcher's buttons: the frame shown, of how many.
async function timeline(replay) {
  return replay.page.evaluate(() => ({
    text: document.getElementById("watch-frame").textContent,
    value: document.getElementById("watch-progress").value,
    max: document.getElementById("watch-progress").max,
  }));
}

test("the timeline shows the frame, and the buttons seek to the next change of screen and to the end", async () => {
  const context = await site.browser.createBrowserContext();
  try {
    const replay = await openInThePage(context, "level2_win_easy");
    await replay.page.click('#watch [data-keys="Space"]');
    await replay.waitFor("已暂停");
    const paused = Number((await replay.text()).match(/回放 (\d+)\//)[1]);
    await replay.page.waitForFunction((frame) => document.getElementById("watch-frame").textContent.startsWith(`第 ${frame} 帧`), {}, paused);
    const before = await timeline(replay);
    const frames = before.max;
    assert.equal(before.text, `第 ${paused} 帧 / 共 ${frames} 帧`);
    assert.equal(before.value, paused);

    await replay.page.click('#watch [data-keys="]"]');
    await replay.page.waitForFunction((frame) => !document.getElementById("watch-frame").textContent.startsWith(`第 ${frame} 帧`), {}, paused);
    const next = await timeline(replay);
    assert.ok(next.value > paused && next.value <= frames, JSON.stringify(next));
    assert.match(await replay.text(), new RegExp(`回放 ${next.value}/${frames}帧`));

    await replay.page.click('#watch [data-keys="End"]');
    await replay.waitFor(`回放 ${frames}/${frames}帧`);
    assert.deepEqual(await timeline(replay), { text: `第 ${frames} 帧 / 共 ${frames} 帧`, value: frames, max: frames });

    // Back: the page opens the replay again at the frame it was sent to,
    // paused as it was.
    await replay.page.click('#watch [data-keys="["]');
    await replay.page.waitForFunction(() => /&frame=\d+/.test(location.hash));
    await replay.waitFor("已暂停");
    const back = Number((await replay.text()).match(/回放 (\d+)\//)[1]);
    assert.ok(back < frames, `back at ${back} of ${frames}`);
    await replay.page.click('#watch [data-keys="Home"]');
    await replay.waitFor(`回放 1/${frames}帧`);
    assert.ok((await replay.text()).includes("已暂停"));
    await replay.page.waitForFunction(() => document.getElementById("watch-frame").textContent.startsWith("第 1 帧"));
  } finally {
    await context.close();
  }
});

for (const name of plays) {
  test(`${name}.lgr replays in the page to the game's end`, async () => {
    const bytes = readFileSync(join(corpus, `${name}.lgr`));
    const context = await site.browser.createBrowserContext();
    try {
      const replay = new Game(await context.newPage());
      await replay.page.goto(site.address + "#replay=" + deflateRawSync(bytes).toString("base64url"));
      await replay.page.waitForSelector('#watch [data-keys="+"]');
      for (let faster = 0; faster < 6; ++faster) await replay.page.click('#watch [data-keys="+"]');
      await replay.page.waitForFunction(() => !document.getElementById("closing").hidden, { timeout: 60000 });
      assert.match(await replay.text(), /第(\d+)帧\(共\1帧\):游戏结束,退出状态 0/);
      assert.equal(await replay.page.evaluate(() => document.getElementById("status").value), "0");
    } finally {
      await context.close();
    }
  });
}
