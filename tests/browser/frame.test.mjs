// The page inside another site's frame, as game portals embed it: another
// site (localhost, on a second server) frames the game's (127.0.0.1). The
// frame reaches the sign-in, asks for a click until it has the focus, takes
// keys, goes full screen where the frame allows it, keeps its saves where
// the browser does (in the frame's own partition) and says so where it
// does not, and one frame plays per partition.
import assert from "node:assert/strict";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { Game, openSite, serveOtherSite, storageThrows, storedRecords } from "./site.mjs";

let site;
let portal;
let portalFolder;
before(async () => {
  site = await openSite();
  portalFolder = mkdtempSync(join(tmpdir(), "liguang-portal-"));
  const frame = (allow) => `<!doctype html><meta charset="utf-8"><title>portal</title>
<iframe src="${site.address}" width="800" height="600" ${allow} title="砾光迷阵记"></iframe>`;
  writeFileSync(join(portalFolder, "index.html"), frame('allow="fullscreen"'));
  writeFileSync(join(portalFolder, "strict.html"), frame(""));
  portal = await serveOtherSite(portalFolder);
});
after(async () => {
  await portal?.close();
  await site?.close();
  if (portalFolder) rmSync(portalFolder, { recursive: true, force: true });
});

// The game in the portal's frame, driven as a Game: its document is the
// frame's, its keys the tab's.
async function framed(context, { page: portalPage = "", beforeLoad } = {}) {
  const tab = await context.newPage();
  tab.on("dialog", (dialog) => dialog.accept());
  if (beforeLoad) await tab.evaluateOnNewDocument(beforeLoad);
  await tab.goto(portal.address + portalPage);
  const frame = await (await tab.waitForSelector("iframe")).contentFrame();
  const view = { keyboard: tab.keyboard };
  for (const name of ["evaluate", "waitForFunction", "$eval", "$$eval", "click", "waitForSelector"]) view[name] = frame[name].bind(frame);
  const game = Object.create(Game.prototype);
  game.page = view;
  return { tab, frame, game };
}

// Storage refused in the frame alone, as a browser that blocks a framed
// site's storage does.
const refusedInFrames = `if (window !== window.top) (${storageThrows})();`;

const shown = (frame, selector) => frame.$eval(selector, (element) => element.checkVisibility());

describe("in another site's frame", () => {
  test("the sign-in, 点击开始 until the frame has the focus, keys, full screen, a save kept in the frame's partition", async () => {
    const context = await site.browser.createBrowserContext();
    const { tab, frame, game } = await framed(context);
    await game.waitFor("初始存档码:Q000");
    await frame.waitForSelector("#paused", { visible: true });
    assert.equal(await frame.$eval("#paused", (notice) => notice.textContent), "点击开始");
    assert.equal(await shown(frame, "#full"), true, "the frame allows full screen");
    await frame.click("#paused");
    await frame.waitForSelector("#paused", { hidden: true });
    await game.signIn("ma00");
    await game.press("Digit0");
    await game.waitFor("./file/userdata.txt修改已生效:ma00");
    assert.deepEqual(Object.keys((await storedRecords(frame)).codes), ["ma00"]);
    await frame.click("#full");
    await frame.waitForFunction(() => document.fullscreenElement !== null);

    await tab.reload();
    const again = await (await tab.waitForSelector("iframe")).contentFrame();
    await again.waitForSelector("#use-newest", { visible: true });
    assert.match(await again.$eval("#use-newest", (offer) => offer.textContent), /ma00/);
    const own = await Game.open(site, { context });
    await own.waitFor("初始存档码:Q000");
    assert.deepEqual(await own.codes(), [], "the site's own tab has storage of its own, apart from the frame's");
  });

  test("a frame that does not allow full screen offers none", async () => {
    const { frame, game } = await framed(await site.browser.createBrowserContext(), { page: "strict.html" });
    await game.waitFor("初始存档码:Q000");
    assert.equal(await shown(frame, "#full"), false);
  });

  test("storage refused in the frame: the game plays and says no save is kept", async () => {
    const { frame, game } = await framed(await site.browser.createBrowserContext(), { beforeLoad: refusedInFrames });
    await game.waitFor("初始存档码:Q000");
    await frame.waitForSelector("#note", { visible: true });
    assert.match(await frame.$eval("#note", (line) => line.textContent), /不保存存档/);
    await frame.click("#paused");
    await game.signIn("ma00");
    await game.press("Digit0");
    await game.waitFor("存档失败:浏览器的存储写不进去");
  });

  test("one frame plays per partition: a second portal tab's frame waits", async () => {
    const context = await site.browser.createBrowserContext();
    const first = await framed(context);
    await first.game.waitFor("初始存档码:Q000");
    const second = await framed(context);
    await second.frame.waitForSelector("#elsewhere", { visible: true });
    assert.equal(await second.game.status(), "elsewhere");
    const own = await Game.open(site, { context });
    await own.waitFor("初始存档码:Q000");
    assert.equal(await own.status(), "running", "the site's own tab is another partition");
  });
});
