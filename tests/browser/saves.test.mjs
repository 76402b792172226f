// The save as a browser player meets it: what the game's screen and the page
// say, and what the site's IndexedDB holds afterwards, for each way a save
// can go.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { Game, openSite, seedStorage, siteFolder } from "./site.mjs";

let site;
before(async () => {
  site = await openSite();
});
after(async () => {
  await site?.close();
});

// Signs in with a code and saves it with key 0 on the home screen.
async function signInAndSave(game, code) {
  await game.signIn(code);
  await game.press("Digit0");
}

const saved = (code) => `./file/userdata.txt修改已生效:${code}`;

// The saved line, then the home screen waiting for a key again.
async function savedAndBack(game, code) {
  await game.waitFor(saved(code));
  await game.page.waitForFunction(() => !window.liguang.screen().some((row) => row.text.includes("修改已生效")));
}

// Opens the page, as the player would, in a context whose storage may have
// been prepared.
async function openWith(storage, beforeLoad) {
  const context = await site.browser.createBrowserContext();
  if (storage) await seedStorage(site, context, storage);
  return Game.open(site, { context, beforeLoad });
}

const refuseStorage = () => {
  IDBFactory.prototype.open = () => {
    throw new DOMException("The user denied permission to access the database.", "SecurityError");
  };
};

const saveCases = [
  {
    name: "a reload offers the stored code, and one click signs in with it",
    async run() {
      const game = await openWith();
      await signInAndSave(game, "ma00");
      await game.waitFor(saved("ma00"));
      await game.page.reload();
      await game.waitFor("初始存档码:Q000");
      await game.page.waitForSelector("#use-newest", { visible: true });
      assert.match(await game.pageText("#use-newest"), /ma00/);
      await game.page.click("#use-newest");
      await game.waitFor("是否允许游戏访问您的网络");
      assert.match(await game.text(), /^ma00$/m, "the code is typed on the game's own line");
      assert.equal(await game.isShown("#use-newest"), false, "the offer goes once the sign-in is done");
      await game.answer("0");
      await game.waitFor("第二章节");
      assert.deepEqual(Object.keys((await game.storedRecords()).codes), ["ma00"]);
    },
  },
  {
    name: "a lower code saved after a higher one keeps both, newest first",
    async run() {
      const game = await openWith();
      await signInAndSave(game, "ma00");
      await game.waitFor(saved("ma00"));
      await game.page.reload();
      await signInAndSave(game, "Q000");
      await game.waitFor(saved("Q000"));
      assert.deepEqual(await game.codes(), ["Q000", "ma00"]);
      assert.equal(await game.pageText("#code"), "Q000");
      await game.page.click("#codes summary");
      assert.match(await game.pageText("#code-list"), /Q000[^]*ma00/);
      const { codes } = await game.storedRecords();
      assert.deepEqual(Object.keys(codes).sort(), ["Q000", "ma00"]);
      assert.ok(codes.Q000.savedAt >= codes.ma00.savedAt);
    },
  },
  {
    name: "storage refused from the start: the page says so and the save fails in the game's words",
    async run() {
      const game = await openWith(null, refuseStorage);
      await game.page.waitForSelector("#note", { visible: true });
      assert.match(await game.pageText("#note"), /不保存存档/);
      await signInAndSave(game, "ma00");
      await game.waitFor("存档失败:浏览器的存储写不进去(浏览器不允许本网站保存数据)");
      await game.waitFor("请记下你的存档码:ma00");
      assert.equal(attrOfRow(await game.rowWith("存档失败"), 0), 12, "the failure is in bright red");
      assert.ok(!(await game.text()).includes("修改已生效"), "no save is claimed");
      assert.equal(await game.pageText("#code"), "无");
      assert.deepEqual(await game.codes(), []);
    },
  },
  {
    name: "a write that fails later is a failed save, and the stored code stays as it was",
    async run() {
      const game = await openWith();
      await signInAndSave(game, "ma00");
      await savedAndBack(game, "ma00");
      const before = (await game.storedRecords()).codes.ma00;
      await game.page.evaluate(() => {
        IDBObjectStore.prototype.put = () => {
          throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
        };
      });
      await game.press("Digit0");
      await game.waitFor("存档失败:浏览器的存储写不进去(浏览器给本网站的存储空间已满)");
      await game.waitFor("请记下你的存档码:ma00");
      await game.page.evaluate(() => delete IDBObjectStore.prototype.put);
      assert.deepEqual((await game.storedRecords()).codes, { ma00: before });
    },
  },
  {
    name: "damaged records are set aside with a note, never shown, a code with a damaged time is kept without one, and a later save works",
    async run() {
      const now = Date.now();
      const game = await openWith({
        codes: [
          ["Kb00", { code: "Kb00", savedAt: now - 1000 }],
          ["Q000", { code: "Q000", savedAt: "yesterday" }],
          ["Qa00", { code: "Qa00", savedAt: now, padding: "x".repeat(1 << 20) }],
          ["zz<b>", { code: "zz<b>", savedAt: now }],
          ["x".repeat(100), { code: "x".repeat(100), savedAt: now }],
          ["ma00", 42],
        ],
        earlier: { text: "\u00ff\u0001junk", time: null },
      });
      await game.waitFor("初始存档码:Q000");
      await game.page.waitForSelector("#note", { visible: true });
      assert.match(await game.pageText("#note"), /4 条存档记录已损坏/);
      assert.deepEqual(await game.codes(), ["Kb00", "Q000"]);
      assert.equal(await game.pageText("#code"), "Kb00");
      assert.match(await game.page.$eval("#code-list", (list) => list.textContent), /Q000 时间不明/);
      const stored = await game.storedRecords();
      assert.deepEqual(Object.keys(stored.codes).sort(), ["Kb00", "Q000"]);
      assert.deepEqual(stored.codes.Q000, { code: "Q000", savedAt: 0 });
      assert.equal(stored.setAside.length, 4);
      await game.answer("Q000");
      await game.waitFor("是否允许游戏访问您的网络");
      await game.answer("0");
      await game.waitFor("请选择想要游玩的章节");
      await game.press("Digit0");
      await game.waitFor(saved("Q000"));
      assert.deepEqual(await game.codes(), ["Q000", "Kb00"]);
      assert.deepEqual(Object.keys((await game.storedRecords()).codes).sort(), ["Kb00", "Q000"]);
    },
  },
  {
    name: "the page's earlier save (before the list of codes) is offered",
    async run() {
      const game = await openWith({ earlier: { text: "Kb00\n", time: Date.now() - 60000 } });
      await game.waitFor("初始存档码:Q000");
      await game.page.waitForSelector("#use-newest", { visible: true });
      assert.deepEqual(await game.codes(), ["Kb00"]);
    },
  },
  {
    name: "a save just before a bad code: the closing screen keeps the reason, and the save is kept",
    async run() {
      const game = await openWith();
      await signInAndSave(game, "ma00");
      await savedAndBack(game, "ma00");
      await game.press("ControlLeft", "KeyE");
      await game.waitFor("温馨提示:如果想重新输入存档码,请按下字符T");
      await game.down("KeyT");
      await game.waitFor(/初始存档码[^]*初始存档码|请输入读档码/);
      await game.up("KeyT");
      await game.answer("Qz00");
      await game.page.waitForSelector("#closing", { visible: true, timeout: 15000 });
      assert.match(await game.pageText("#last-message"), /读入存档码错误,代码:0x01/);
      assert.equal(await game.pageText("#status"), "1");
      assert.equal(await game.status(), "ended");
      assert.deepEqual(Object.keys((await game.storedRecords()).codes), ["ma00"]);
    },
  },
];

function attrOfRow(row, at) {
  return row.attrs[at];
}

describe("saves", () => {
  for (const { name, run } of saveCases) test(name, run);

  // The page has no file system: a call of the C library's files would get
  // an empty stand-in that answers success, and a save that never happened
  // would be told as done.
  test("the page's program reaches no file of the C library, only the page's store", () => {
    const loader = readFileSync(join(siteFolder, "game.js"), "latin1");
    assert.match(loader, /page_store_save/);
    assert.deepEqual(loader.match(/\b_+(syscall_\w+|fd_\w+)/g), null);
  });
});

describe("one tab plays", () => {
  const ways = [
    ["by Web Locks", undefined],
    ["by asking the other tabs, where the browser has no Web Locks", () => delete Navigator.prototype.locks],
  ];
  for (const [how, beforeLoad] of ways) test(`a second tab waits, and playing there ends the game in the first (${how})`, async () => {
    const context = await site.browser.createBrowserContext();
    const first = await Game.open(site, { context, beforeLoad });
    await first.signIn("ma00");
    assert.equal(await first.status(), "running");
    const second = await Game.open(site, { context, beforeLoad });
    await second.page.waitForSelector("#elsewhere", { visible: true });
    assert.equal(await second.status(), "elsewhere");
    assert.match(await second.pageText("#elsewhere"), /另一个标签页/);
    assert.equal(await second.page.evaluate(() => window.liguang.screen().length), 0, "the second tab's game did not start");

    await second.page.click("#play-here");
    await second.waitFor("初始存档码:Q000");
    assert.equal(await second.status(), "running");
    await first.page.waitForFunction(() => window.liguang.status() === "elsewhere");
    assert.match(await first.pageText("#elsewhere"), /这里的游戏已停止/);
    const waits = await first.waits();
    const frames = await first.frames();
    await first.press("Digit0");
    await signInAndSave(second, "Kb00");
    await second.waitFor(saved("Kb00"));
    assert.equal(await first.waits(), waits, "the first tab's game takes no more keys");
    assert.equal(await first.frames(), frames, "the first tab's screen stays as it was");
    assert.ok(!(await first.text()).includes("修改已生效"), "the first tab saved nothing");
    assert.deepEqual(Object.keys((await second.storedRecords()).codes), ["Kb00"]);
  });
});
