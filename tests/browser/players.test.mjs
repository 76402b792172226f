// What no player should meet, each tried as the player would: a stored code
// used after a key was typed, a clock that was wrong, a browser that throws
// where it refuses storage, keys typed after using the codes list, a
// database left by another version or filled with junk, a failed save's
// words. Each case asserts what the player sees and what storage holds.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { Game, openSite, seedStorage, storageThrows } from "./site.mjs";

let site;
before(async () => {
  site = await openSite();
});
after(async () => {
  await site?.close();
});

const day = 86400000;
const saved = (code) => `./file/userdata.txt修改已生效:${code}`;

async function contextWith(storage) {
  const context = await site.browser.createBrowserContext();
  if (storage) await seedStorage(site, context, storage);
  return context;
}

const kept = (code, savedAt = Date.now() - 60000) => [code, { code, savedAt }];

// The page's clock moved by `shift` ms, as a device whose clock is wrong.
function clockMovedBy(shift) {
  const realNow = Date.now;
  Date.now = () => realNow() + shift;
}

async function signedInWith(game, code) {
  await game.waitFor("是否允许游戏访问您的网络");
  assert.match(await game.text(), new RegExp(`^${code}$`, "m"), "the code alone is on the game's line");
  await game.answer("0");
  await game.waitFor("请选择想要游玩的章节");
}

const cases = [
  {
    name: "a letter typed at the sign-in, then the offered code: the code replaces the letter",
    async run() {
      const game = await Game.open(site, { context: await contextWith({ codes: [kept("ma00")] }) });
      await game.waitFor("初始存档码:Q000");
      await game.page.waitForSelector("#use-newest", { visible: true });
      await game.type("kx");
      await game.press("Backspace");
      await game.type("y");
      await game.page.waitForFunction(() => window.liguang.screen().some((row) => row.text === "ky"));
      await game.page.click("#use-newest");
      await signedInWith(game, "ma00");
      assert.equal(await game.status(), "running");
    },
  },
  {
    name: "a letter typed into the phone's field, then 用这个码登录 in the list: the code replaces it",
    async run() {
      const game = await Game.openPhone(site, { context: await contextWith({ codes: [kept("ma00"), kept("Kb00", 1000)] }) });
      await game.waitFor("初始存档码:Q000");
      await game.typeOnPhone("q");
      await game.page.waitForFunction(() => window.liguang.screen().some((row) => row.text === "q"));
      await game.tap("#codes summary");
      await game.page.waitForSelector("#code-list .use", { visible: true });
      await game.tap("#code-list li:nth-child(2) .use");
      await signedInWith(game, "Kb00");
      assert.equal(await game.page.$eval("#answer", (field) => field.value), "", "the field holds nothing left over");
    },
  },
  {
    name: "the codes list clicked at the sign-in: typed keys and Enter go to the game",
    async run() {
      const game = await Game.open(site, { context: await contextWith({ codes: [kept("ma00")] }) });
      await game.waitFor("初始存档码:Q000");
      await game.page.click("#codes summary");
      assert.equal(await game.page.$eval("#codes", (list) => list.open), true, "the list opens");
      await game.answer("Kb00");
      await signedInWith(game, "Kb00");
      assert.equal(await game.page.$eval("#codes", (list) => list.open), true, "Enter went to the game, not the list");
    },
  },
  {
    name: "a visit with the clock two days behind, then one with it right: the codes stay, newest first",
    async run() {
      const context = await contextWith({ codes: [kept("ma00", Date.now() - 1000)] });
      const behind = await Game.open(site, { context, beforeLoad: `(${clockMovedBy})(${-2 * day})` });
      await behind.waitFor("初始存档码:Q000");
      await behind.page.waitForSelector("#use-newest", { visible: true });
      assert.equal(await behind.isShown("#note"), false, "no record is taken for damaged");
      await behind.page.click("#use-newest");
      await signedInWith(behind, "ma00");
      await behind.press("Digit0");
      await behind.waitFor(saved("ma00"));
      await behind.page.close();
      const right = await Game.open(site, { context });
      await right.waitFor("初始存档码:Q000");
      await right.page.waitForSelector("#use-newest", { visible: true });
      assert.equal(await right.isShown("#note"), false);
      assert.deepEqual(await right.codes(), ["ma00"]);
      const stored = await right.storedRecords();
      assert.deepEqual(Object.keys(stored.codes), ["ma00"]);
      assert.deepEqual(stored.setAside, []);
    },
  },
  {
    name: "a save made while the clock is behind is still the newest",
    async run() {
      const context = await contextWith({ codes: [kept("ma00", Date.now() - 1000)] });
      const behind = await Game.open(site, { context, beforeLoad: `(${clockMovedBy})(${-2 * day})` });
      await behind.signIn("Kb00");
      await behind.press("Digit0");
      await behind.waitFor(saved("Kb00"));
      assert.deepEqual(await behind.codes(), ["Kb00", "ma00"]);
      await behind.page.close();
      const right = await Game.open(site, { context });
      await right.page.waitForSelector("#use-newest", { visible: true });
      assert.match(await right.pageText("#use-newest"), /Kb00/);
    },
  },
  {
    name: "a code an earlier page set aside for its time comes back",
    async run() {
      const setAsideAt = Date.now() - day;
      const context = await contextWith({ aside: [{ why: "its time is damaged", setAsideAt, key: "ma00" }, { why: "it is not a save record", setAsideAt, key: "zz" }] });
      const game = await Game.open(site, { context });
      await game.page.waitForSelector("#use-newest", { visible: true });
      assert.match(await game.pageText("#use-newest"), /ma00/);
      const stored = await game.storedRecords();
      assert.deepEqual(stored.codes, { ma00: { code: "ma00", savedAt: setAsideAt } });
      assert.deepEqual(stored.setAside.map((record) => record.key), ["zz"], "what is truly damaged stays aside");
    },
  },
  {
    name: "reading indexedDB, the locks or the service worker throws: the game plays and says no save is kept",
    async run() {
      const game = await Game.open(site, { beforeLoad: storageThrows });
      assert.equal(await game.page.evaluate(() => {
        try {
          return Boolean(window.indexedDB);
        } catch {
          return "throws";
        }
      }), "throws");
      await game.waitFor("初始存档码:Q000");
      await game.page.waitForSelector("#note", { visible: true });
      assert.match(await game.pageText("#note"), /不保存存档/);
      await game.signIn("ma00");
      await game.press("Digit0");
      await game.waitFor("存档失败:浏览器的存储写不进去(浏览器不允许本网站保存数据)");
      await game.waitFor("请记下你的存档码:ma00");
      assert.equal((await game.rowWith("存档失败")).attrs[0], 12, "in the game's bright red");
      assert.deepEqual(await game.codes(), []);
      assert.equal(await game.status(), "running");
    },
  },
  {
    name: "a full store: the failed save names the browser's storage, not a file or a folder",
    async run() {
      const game = await Game.open(site, { context: await contextWith() });
      await game.signIn("ma00");
      await game.page.evaluate(() => {
        IDBObjectStore.prototype.put = () => {
          throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
        };
      });
      await game.press("Digit0");
      await game.waitFor("存档失败:浏览器的存储写不进去(浏览器给本网站的存储空间已满)");
      assert.ok(!(await game.text()).includes("userdata.txt写不进去"));
    },
  },
  {
    name: "a database of another version, without the store of set-aside records: usable, its codes kept",
    async run() {
      const context = await contextWith({ version: 7, stores: ["codes"], codes: [kept("ma00")] });
      const game = await Game.open(site, { context });
      await game.page.waitForSelector("#use-newest", { visible: true });
      assert.equal(await game.isShown("#note"), false);
      await game.signIn("Kb00");
      await game.press("Digit0");
      await game.waitFor(saved("Kb00"));
      assert.deepEqual(Object.keys((await game.storedRecords()).codes).sort(), ["Kb00", "ma00"]);
    },
  },
  {
    name: "a database with no stores at all: usable",
    async run() {
      const game = await Game.open(site, { context: await contextWith({ version: 3, stores: [] }) });
      await game.signIn("ma00");
      await game.press("Digit0");
      await game.waitFor(saved("ma00"));
      assert.deepEqual(Object.keys((await game.storedRecords()).codes), ["ma00"]);
    },
  },
  {
    name: "30,000 damaged records beside a code: the code is offered, a part is set aside at each visit",
    async run() {
      const junk = Array.from({ length: 30000 }, (_, n) => [`junk ${n}`, { junk: n }]);
      const context = await contextWith({ codes: [...junk, kept("ma00")] });
      const game = await Game.open(site, { context });
      await game.page.waitForSelector("#use-newest", { visible: true });
      assert.match(await game.pageText("#use-newest"), /ma00/);
      assert.match(await game.pageText("#note"), /500 条存档记录已损坏/);
      const stored = await game.storedRecords();
      assert.equal(Object.keys(stored.codes).length, 30001 - 500);
      assert.equal(stored.setAside.length, 500);
    },
  },
  {
    name: "more codes than the store keeps: the page holds the newest 100",
    async run() {
      const letters = "Qm7#Kd2Z!xP9a@Lr4W$nT6e%Bh";
      const many = Array.from({ length: 150 }, (_, n) => kept(`${letters[n % 26]}${"0abcdefg"[Math.floor(n / 26) % 8]}00`, 1000 + n));
      const game = await Game.open(site, { context: await contextWith({ codes: many }) });
      await game.page.waitForSelector("#use-newest", { visible: true });
      const codes = await game.codes();
      assert.equal(codes.length, 100);
      assert.equal(codes[0], many[149][0]);
      assert.equal(Object.keys((await game.storedRecords()).codes).length, 100);
    },
  },
  {
    name: "the browser check says what it found of the storage, the lock and the worker, and changes nothing",
    async run() {
      const game = await Game.open(site, { context: await contextWith({ codes: [kept("ma00")] }) });
      await game.page.waitForSelector("#use-newest", { visible: true });
      const everything = () => game.page.evaluate(async () => ({
        databases: (await indexedDB.databases()).map((entry) => `${entry.name} ${entry.version}`).sort(),
        caches: await caches.keys(),
        locks: (await navigator.locks.query()).held.map((entry) => entry.name),
      }));
      const before = { ...(await everything()), records: await game.storedRecords() };
      const found = await game.page.evaluate(() => window.liguang.check());
      assert.deepEqual(found.map((entry) => entry.what), ["存储", "一个标签页玩", "离线游玩"]);
      assert.match(found[0].found, /^可用,有本网站的存档库.*本页记得 1 个存档码/);
      assert.match(found[1].found, /本网站有一个标签页在玩/);
      for (const entry of found) assert.ok(entry.meaning.length > 4, `${entry.what} says what it means`);
      await game.page.click("#check summary");
      await game.page.waitForFunction(() => document.querySelectorAll("#check-list li").length === 3);
      assert.match(await game.pageText("#check-list"), /存储:可用/);
      assert.deepEqual({ ...(await everything()), records: await game.storedRecords() }, before);
    },
  },
  {
    name: "the browser check where reading the storage throws: refused, with what to do",
    async run() {
      const game = await Game.open(site, { beforeLoad: storageThrows });
      await game.waitFor("初始存档码:Q000");
      const found = await game.page.evaluate(() => window.liguang.check());
      assert.equal(found[0].found, "被拒绝");
      assert.match(found[0].meaning, /请每次记下/);
      assert.match(found[2].found, /不支持或被拒绝/);
    },
  },
];

describe("what no player should meet", () => {
  for (const { name, run } of cases) test(name, run);
});
