// A replay on a phone: its status line is shown again in type of a readable
// size beside the screen, and the watcher's keys are buttons of a finger's
// size that work by touch.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { deflateRawSync } from "node:zlib";
import { after, before, test } from "node:test";
import { Game, openSite, phone } from "./site.mjs";

const corpus = join(dirname(fileURLToPath(import.meta.url)), "..", "recordings");

let site;
before(async () => {
  site = await openSite();
});
after(async () => {
  await site?.close();
});

test("on a phone the replay's status line reads at 12 px or more and its keys are 44 px buttons used by touch", async () => {
  const bytes = readFileSync(join(corpus, "level2_win_easy.lgr"));
  const context = await site.browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(phone);
    const replay = new Game(page);
    await page.goto(site.address + "#replay=" + deflateRawSync(bytes).toString("base64url"));
    await page.waitForFunction(() => /^回放 \d+\//.test(document.getElementById("watch-status")?.textContent || ""));
    const status = await page.$eval("#watch-status", (element) => ({
      size: parseFloat(getComputedStyle(element).fontSize), box: element.getBoundingClientRect().toJSON(),
    }));
    assert.ok(status.size >= 12, `the status line is ${status.size} px`);
    assert.ok(status.box.top >= 0 && status.box.bottom <= phone.height && status.box.width > 0, JSON.stringify(status.box));
    const buttons = await page.$$eval("#watch [data-keys]", (all) => all.map((button) => ({ keys: button.dataset.keys, ...button.getBoundingClientRect().toJSON() })));
    assert.deepEqual(buttons.map((button) => button.keys), ["Space", "+", "-", ".", "Home", "[", "]", "End", "q"]);
    for (const button of buttons) assert.ok(button.width >= 44 && button.height >= 44, `${button.keys}: ${button.width}x${button.height}`);

    await replay.tap('#watch [data-keys="Space"]');
    await page.waitForFunction(() => document.getElementById("watch-status").textContent.includes("已暂停"));
    assert.ok((await replay.text()).includes("已暂停"), "the screen's own status line says the same");
  } finally {
    await context.close();
  }
});
