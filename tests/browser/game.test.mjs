// The web edition played in headless Chromium with real key events: what the
// player sees is read from the page, row by row with its colours.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { Game, openSite, siteFolder } from "./site.mjs";

const level1Door = "S*3 D*5 S D*2 S*2 A*3 S A*4";  // from the start round to the door
const level1Kick = "S A*4";                        // thrown back, straight back to the door

let site;
before(async () => {
  site = await openSite();
});
after(async () => {
  await site?.close();
});

async function playing(code) {
  const game = await Game.open(site);
  await game.signIn(code);
  return game;
}

function attrOf(row, text) {
  const at = row.text.indexOf(text);
  assert.ok(at >= 0, `"${text}" is not in "${row.text}"`);
  const attrs = new Set(row.attrs.slice(at, at + text.length));
  assert.equal(attrs.size, 1, `"${text}" is in more than one colour`);
  return [...attrs][0];
}

// Starts level 1 (key 4 on the level select) and skips its opening story.
async function startLevel1(game) {
  await game.step("Digit1");
  await game.press("Digit4");
  await game.waitFor("游戏将在3秒后开始");
  await game.waitFor("按任意键继续游戏", 30000);
}

describe("sign-in and home screen", () => {
  test("the sign-in asks for the code, then the home screen shows its menu in its colours", async () => {
    const game = await Game.open(site);
    await game.waitFor("初始存档码:Q000");
    assert.equal((await game.screen()).length >= 32, true, "the screen has 32 rows or more");
    await game.answer("Q000");
    await game.waitFor("是否允许游戏访问您的网络?(0否/1是)");
    await game.answer("0");
    await game.waitFor("当前版本:v1.0.1");
    const menu = [
      ["请选择想要游玩的章节:", 8],
      ["第一章节:矩阵探秘(冒险中)", 12],
      ["第二章节:暂未解锁(0/9)", 8],
      ["成就列表:按下数字9查看", 7],
      ["按字母S进入嘟噜的良心商店!", 6],
      ["想要查看游戏动态?按Ctrl+Z查看公告或按G进入官网!", 9],
      ["冷知识:按下Ctrl+E即可进入控制台!", 14],
      ["按数字0对游戏进度进行存档", 13],
      ["当前版本:v1.0.1", 14],
    ];
    for (const [text, attr] of menu) assert.equal(attrOf(await game.rowWith(text), text), attr, text);
    const rows = (await game.screen()).map((row) => row.text);
    const first = rows.indexOf("请选择想要游玩的章节:");
    assert.deepEqual(rows.slice(first, first + 5), menu.slice(0, 5).map(([text]) => text));
    assert.equal(await game.page.$eval("#screen-text", (region) => region.textContent.includes("第一章节:矩阵探秘(冒险中)")), true);
  });

  test("a typed answer is edited with Backspace on the game's own line", async () => {
    const game = await Game.open(site);
    await game.waitFor("初始存档码:Q000");
    await game.type("Qx");
    await game.waitFor(/\nQx$/m);
    await game.press("Backspace");
    await game.waitFor(/\nQ$/m);
    await game.answer("000");
    await game.waitFor("是否允许游戏访问您的网络");
    assert.ok((await game.text()).includes("Q000"), "the echo line shows the code as typed");
  });

  test("a bad save code ends the game on the closing screen with status 1", async () => {
    const game = await Game.open(site);
    await game.waitFor("初始存档码:Q000");
    await game.answer("Qz00");
    await game.waitFor("读入存档码错误,代码:0x01");
    await game.page.waitForSelector("#closing:not([hidden])", { timeout: 15000 });
    assert.equal(await game.page.$eval("#status", (status) => status.value), "1");
    await game.page.click("#again");
    await game.waitFor("初始存档码:Q000");
    assert.equal(await game.page.$eval("#closing", (closing) => closing.hidden), true, "playing again starts afresh");
  });
});

describe("level 1", () => {
  test("Ctrl+Z skips the opening story, and normal is won by walking back to the door", async () => {
    const game = await playing("Q000");
    await game.step("Digit1");
    await game.press("Digit4");
    await game.waitFor("游戏将在3秒后开始");
    await game.page.waitForFunction(() => window.liguang.screen()[0].text !== "" && !window.liguang.screen().some((row) => row.text.includes("游戏将在3秒后开始")), { timeout: 15000 });
    await game.press("ControlLeft", "KeyZ");
    await game.waitFor("按任意键继续游戏");
    assert.ok(!(await game.text()).includes("殊不知"), "the story stops where Ctrl+Z came");
    await game.steps("Enter");
    await game.waitFor("我");
    await game.steps(`${level1Door} ${level1Kick}`);
    await game.waitFor("恭喜获得:[金币]x10");
    assert.equal(attrOf(await game.rowWith("恭喜获得:[金币]x10"), "恭喜获得:[金币]x10"), 6);
    await game.page.waitForFunction(() => document.getElementById("code").value === "ma00", { timeout: 15000 });

    await game.page.reload();
    await game.waitFor("初始存档码:Q000");
    assert.equal(await game.page.$eval("#code", (code) => code.value), "ma00", "the save is still there after a reload");
  });

  test("D and S held together move one cell right and one down in one step", async () => {
    const game = await playing("Q000");
    await startLevel1(game);
    await game.steps("Enter");
    await game.waitFor("我");
    await game.steps("S*3 D*3");
    const corner = await game.player();
    await game.step("KeyD");
    // D is still held: S goes down with it, and the press of S ends the wait.
    const before = await game.waits();
    await game.down("KeyD");
    await game.down("KeyS");
    await game.page.waitForFunction((count) => window.liguang.waits() > count, {}, before);
    assert.deepEqual(await game.page.evaluate(() => window.liguang.held()), [68, 83]);
    await game.up("KeyS");
    await game.up("KeyD");
    assert.deepEqual(await game.player(), { row: corner.row + 1, col: corner.col + 4 });
    assert.deepEqual(await game.page.evaluate(() => window.liguang.held()), []);
  });

  test("the game's Ctrl chords never reach the browser's own shortcuts", async () => {
    const game = await playing("Q000");
    await game.page.evaluate(() => {
      window.chordsLeftToBrowser = [];
      window.addEventListener("keydown", (event) => event.defaultPrevented || window.chordsLeftToBrowser.push(event.code));
    });
    for (const letter of ["KeyA", "KeyD", "KeyS", "KeyW", "KeyZ"]) {
      await game.down("ControlLeft");
      await game.down(letter);
      await game.up(letter);
      await game.up("ControlLeft");
    }
    assert.deepEqual(await game.page.evaluate(() => window.chordsLeftToBrowser), []);
  });

  test("keys held count as released when the page loses focus", async () => {
    const game = await playing("Q000");
    await game.down("KeyD");
    await game.down("ControlLeft");
    assert.deepEqual(await game.page.evaluate(() => window.liguang.held()), [17, 68]);
    await game.page.evaluate(() => window.dispatchEvent(new Event("blur")));
    assert.deepEqual(await game.page.evaluate(() => window.liguang.held()), []);
  });
});

describe("level 7", () => {
  test("a fire chord still held after the drawing breaks rule 2", async () => {
    const game = await playing("Qf01");
    await game.step("Digit1");
    await game.press("Digit0");
    await game.waitFor("游戏将在3秒后开始");
    await game.page.waitForFunction(() => !window.liguang.screen().some((row) => row.text.includes("游戏将在3秒后开始")), { timeout: 15000 });
    await game.press("ControlLeft", "KeyZ");
    await game.waitFor("按任意键开始挑战!");
    await game.steps("Enter");
    await game.waitFor("规则2:触发boss前,不要试图使用任何武器!");
    await game.down("ControlLeft");
    await game.down("KeyA");
    await game.waitFor("你试图违反规则2使用自己的[能量手枪]");
    await game.up("KeyA");
    await game.up("ControlLeft");
    await game.waitFor("按任意键继续游戏");
  });
});

describe("network", () => {
  test("allowed, the game asks the site itself for the version file and tells of a newer version", async () => {
    const context = await site.browser.createBrowserContext();
    const page = await context.newPage();
    const asked = [];
    await page.setRequestInterception(true);
    page.on("request", (request) => {
      const url = new URL(request.url());
      if (url.pathname !== "/qmz/data.txt") return request.continue();
      asked.push(url.origin);
      request.respond({ status: 200, contentType: "text/plain", body: "2\n" });
    });
    const game = new Game(page);
    await page.goto(site.address);
    await game.waitFor("初始存档码");
    await game.answer("Q000");
    await game.waitFor("是否允许游戏访问您的网络");
    await game.answer("1");
    await game.waitFor("最新版本:v1.1(请前往官网更新)");
    assert.deepEqual(asked, [new URL(site.address).origin]);
  });

  test("without the version file on the site there is no answer and no notice", async () => {
    const game = await Game.open(site);
    await game.waitFor("初始存档码");
    await game.answer("Q000");
    await game.waitFor("是否允许游戏访问您的网络");
    await game.answer("1");
    await game.waitFor("请选择想要游玩的章节");
    assert.ok(!(await game.text()).includes("最新版本"));
  });

  test("key G opens the download page in a new tab without a way back to the game", async () => {
    const game = await playing("Q000");
    await game.page.evaluate(() => {
      window.opened = [];
      window.open = (...how) => window.opened.push(how);
    });
    await game.step("KeyG");
    const opened = await game.page.evaluate(() => window.opened);
    assert.equal(opened.length, 1);
    assert.match(opened[0][0], /^https:\/\/[^/]+\/qmz\/down\.html$/);
    assert.deepEqual(opened[0].slice(1), ["_blank", "noopener"]);
  });
});

describe("home screen's screens", () => {
  test("the shop sells the energy gun for 60 coins", async () => {
    const game = await playing("Z000");
    await game.step("KeyS");
    await game.waitFor("剩余金币:70");
    assert.equal(attrOf(await game.rowWith("商品1:[能量弹枪]"), "商品1:[能量弹枪]"), 8);
    await game.press("Digit1");
    await game.waitFor("你成功买下了商品[能量弹枪]!");
    assert.equal(attrOf(await game.rowWith("你成功买下了商品[能量弹枪]!"), "你成功买下了商品[能量弹枪]!"), 10);
    await game.waitFor("剩余金币:10");
    assert.equal(attrOf(await game.rowWith("商品1:[能量弹枪]"), "商品1:[能量弹枪]"), 11);
  });

  test("Ctrl+Z shows the shipped announcement files", async () => {
    const decoded = new TextDecoder("gbk").decode(readFileSync(join(siteFolder, "strings", "notice1.qmz")));
    const sample = decoded.split(/\r?\n/).map((line) => line.replace(/[DEL ]/g, "").trim()).find((line) => line.length >= 4);
    const game = await playing("Q000");
    await game.press("ControlLeft", "KeyZ");
    await game.waitFor(sample.slice(0, 4));
  });

  test("a key the control console does not know opens the message box", async () => {
    const game = await playing("Q000");
    await game.press("ControlLeft", "KeyE");
    await game.waitFor("控制台");
    await game.press("KeyK");
    await game.page.waitForSelector("#box[open]", { timeout: 15000 });
    assert.equal(await game.page.$eval("#box-caption", (caption) => caption.textContent), "敬请期待");
    assert.equal(await game.page.$eval("#box-text", (text) => text.textContent), "该功能暂未实现,敬请期待!");
    const before = await game.waits();
    await game.press("Enter");
    await game.page.waitForFunction((count) => !document.getElementById("box").open && window.liguang.waits() > count, { timeout: 15000 }, before);
  });
});
