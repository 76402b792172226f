// The page's own states and access: what the player sees before the game is
// ready or when it cannot start, the focus notice, the keyboard's way to the
// page's controls, what a screen reader is told, copying, and offline play.
import assert from "node:assert/strict";
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, utimesSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { after, before, describe, test } from "node:test";
import { Game, openSite, siteFolder } from "./site.mjs";

let site;
before(async () => {
  site = await openSite();
});
after(async () => {
  await site?.close();
});

async function blankPage() {
  const context = await site.browser.createBrowserContext();
  return context.newPage();
}

describe("states", () => {
  test("the first paint, before any script, has the title and the loading line in the game's colours", async () => {
    const page = await blankPage();
    await page.setJavaScriptEnabled(false);
    await page.goto(site.address);
    const loading = await page.$eval("#loading", (element) => ({
      text: element.innerText,
      title: getComputedStyle(element.querySelector("h1")).color,
      line: getComputedStyle(element.querySelector("p")).color,
      background: getComputedStyle(document.body).backgroundColor,
    }));
    assert.match(loading.text, /砾光迷阵记/);
    assert.match(loading.text, /正在载入…/);
    assert.deepEqual([loading.title, loading.line, loading.background], ["rgb(249, 241, 165)", "rgb(97, 214, 214)", "rgb(12, 12, 12)"]);
  });

  const troubles = [
    ["opened from a file", (page) => page.goto(pathToFileURL(join(siteFolder, "index.html")).href), /不能直接从文件打开[^]*scripts\/play --web/],
    [
      "its .wasm cannot be loaded",
      async (page) => {
        await page.setRequestInterception(true);
        page.on("request", (request) => (request.url().endsWith("game.wasm") ? request.abort() : request.continue()));
        await page.goto(site.address);
      },
      /游戏没能启动:请刷新页面再试/,
    ],
    [
      "its script cannot be loaded",
      async (page) => {
        await page.setRequestInterception(true);
        page.on("request", (request) => (request.url().endsWith("game.js") ? request.abort() : request.continue()));
        await page.goto(site.address);
      },
      /游戏文件没能载入:请检查网络连接后刷新页面/,
    ],
  ];
  for (const [how, open, told] of troubles) {
    test(`a page ${how} says so, with what to do`, async () => {
      const page = await blankPage();
      await open(page);
      await page.waitForFunction(() => window.liguang.status() === "failed", { timeout: 15000 });
      assert.match(await page.$eval("#loading", (element) => element.innerText), told);
    });
  }

  test("a server that sends the .wasm without its type still starts the game", async () => {
    const page = await blankPage();
    await page.setRequestInterception(true);
    page.on("request", (request) => {
      if (!request.url().endsWith("game.wasm")) return request.continue();
      return request.respond({ status: 200, contentType: "application/octet-stream", body: readFileSync(join(siteFolder, "game.wasm")) });
    });
    await page.goto(site.address);
    await new Game(page).waitFor("初始存档码");
  });

  test("when the page loses focus a notice covers the screen until it has focus again", async () => {
    const game = await Game.open(site);
    await game.waitFor("初始存档码");
    assert.equal(await game.isShown("#paused"), false);
    await game.page.evaluate(() => window.dispatchEvent(new Event("blur")));
    assert.equal(await game.isShown("#paused"), true);
    assert.equal(await game.pageText("#paused"), "点击继续");
    await game.page.evaluate(() => window.dispatchEvent(new Event("focus")));
    assert.equal(await game.isShown("#paused"), false);
  });

  test("the question before leaving is asked in a level, not on the home screen after a save", async () => {
    const game = await Game.open(site);
    const asked = [];
    game.page.on("dialog", (dialog) => asked.push(dialog.type()));
    await game.signIn("Q000");
    await game.press("Digit0");
    await game.waitFor("修改已生效");
    await game.page.waitForFunction(() => !window.liguang.screen().some((row) => row.text.includes("修改已生效")));
    await game.page.reload();
    await game.signIn("Q000");
    assert.deepEqual(asked, [], "nothing to lose on the home screen");
    await game.step("Digit1");
    await game.press("Digit4");
    await game.waitFor("游戏将在3秒后开始");
    await game.page.reload();
    await game.waitFor("初始存档码");
    assert.deepEqual(asked, ["beforeunload"]);
  });
});

describe("keyboard and screen readers", () => {
  test("Tab and Shift+Tab move between the screen and the page's buttons; the game reads no Tab", async () => {
    const game = await Game.open(site);
    await game.waitFor("初始存档码");
    const focused = () => game.page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
    assert.equal(await focused(), "screen");
    const waits = await game.waits();
    const reached = [];
    for (let n = 0; n < 3; ++n) {
      await game.press("Tab");
      reached.push(await focused());
    }
    assert.ok(reached.includes("full") && reached.includes("copy"), `Tab reached ${reached}`);
    for (let n = 0; n < 3; ++n) {
      await game.page.keyboard.down("Shift");
      await game.press("Tab");
      await game.page.keyboard.up("Shift");
    }
    assert.equal(await focused(), "screen");
    assert.equal(await game.waits(), waits, "no key reached the game");
    const area = await game.page.$eval("#screen", (element) => ({
      role: element.getAttribute("role"),
      name: element.getAttribute("aria-label"),
      description: document.getElementById(element.getAttribute("aria-describedby")).textContent,
    }));
    assert.equal(area.role, "application");
    assert.match(area.name, /砾光迷阵记/);
    assert.match(area.description, /W、A、S、D/);
  });

  test("over ten steps of level 1 the live region tells only what changed, at most once a step", async () => {
    const game = await Game.open(site);
    await game.signIn("Q000");
    await game.enterLevel1();
    // The level's first screen is told; what follows is counted.
    await game.page.waitForFunction(() => document.getElementById("screen-text").textContent.includes("我"));
    const mapRows = (await game.screen()).filter((row) => row.text.trim()).length;
    await game.page.evaluate(() => {
      window.told = [];
      new MutationObserver(() => window.told.push(document.getElementById("screen-text").textContent)).observe(
        document.getElementById("screen-text"), { childList: true, characterData: true, subtree: true });
    });
    await game.steps("S*3 D*5 S D");
    await game.page.waitForFunction(() => window.told.some((text) => text.includes("我")));
    const told = await game.page.evaluate(() => window.told);
    assert.ok(told.length >= 1 && told.length <= 10, `${told.length} announcements`);
    // A step changes two rows (the one left, the one reached); two steps
    // may be told together.
    for (const text of told) assert.ok(text.split("\n").length <= 4, `the map's unchanged rows were told again:\n${text}`);
    assert.ok(mapRows > 8, `the map has ${mapRows} rows, more than steps change`);
  });

  test("in level 1 the live region tells where 我 stands and what is beside it after each step, a step into a wall too; the whole map on request", async () => {
    const game = await Game.open(site);
    await game.signIn("Q000");
    await game.enterLevel1();
    const told = () => game.page.$eval("#screen-text", (region) => region.textContent);
    const tells = (text) => game.page.waitForFunction((wanted) => document.getElementById("screen-text").textContent.includes(wanted), {}, text);
    await tells("我在第 2 行第 2 格:上 墙,下 空,左 墙,右 空");
    assert.match(await told(), /尝试着使用W,A,S,D控制角色进入大门吧!/, "the header's news is told");
    const afterSteps = [
      ["KeyA", "没有移动。我在第 2 行第 2 格:上 墙,下 空,左 墙,右 空"],
      ["KeyS", "我在第 3 行第 2 格:上 空,下 空,左 墙,右 墙"],
      ["KeyS", "我在第 4 行第 2 格:上 空,下 空,左 墙,右 墙"],
      ["KeyS", "我在第 5 行第 2 格:上 空,下 墙,左 墙,右 空"],
    ];
    for (const [key, wanted] of afterSteps) {
      await game.step(key);
      await tells(wanted);
      assert.ok(!(await told()).includes("墙墙墙"), `the map's rows are not read out raw:\n${await told()}`);
    }
    await game.press("AltLeft", "KeyM");
    await tells("地图共 10 行");
    assert.match(await told(), /第1行:墙×10\n第2行:墙,空×8,墙\n/);
    assert.match(await told(), /第5行:墙,我,空×5,墙,空,墙/);
    assert.match(await told(), /第9行:墙,门,空×4,墙×4/);
    await game.step("KeyD");
    await game.page.focus("#read-map");
    await game.page.keyboard.press("Enter");
    await tells("第5行:墙,空,我,空×4,墙,空,墙");
    assert.ok(!(await game.text()).includes("m"), "Alt+M typed nothing into the game");
  });

  test("in a level, a thing that changes on the map is told from where 我 stands, and 我's unchanged surroundings are not told again", async () => {
    const game = await Game.open(site);
    await game.waitFor("初始存档码");
    const told = () => game.page.$eval("#screen-text", (region) => region.textContent);
    const tells = (text) => game.page.waitForFunction((wanted) => document.getElementById("screen-text").textContent.includes(wanted), {}, text);
    // Two frames of a small level, the header above the map, the cursor
    // on a blank last row where the sign-in's answer line was.
    await game.drawFrame(["找到钥匙了吗?", "墙墙墙墙墙", "墙我  门墙", "墙墙墙墙墙", ""], { cols: 20 });
    await tells("我在第 2 行第 2 格:上 墙,下 墙,左 墙,右 空");
    await game.drawFrame(["门开了!", "墙墙墙墙墙", "墙我    墙", "墙墙墙墙墙", ""], { cols: 20 });
    await tells("变化:右2 门→空");
    assert.match(await told(), /门开了!/);
    assert.ok(!(await told()).includes("我在第"), `what is beside 我 did not change:\n${await told()}`);
  });

  test("a story told letter by letter is announced at most once a second", async () => {
    const game = await Game.open(site);
    await game.signIn("Q000");
    await game.page.evaluate(() => {
      window.told = [];
      new MutationObserver(() => window.told.push({ at: performance.now(), text: document.getElementById("screen-text").textContent })).observe(
        document.getElementById("screen-text"), { childList: true, characterData: true, subtree: true });
    });
    await game.step("Digit1");
    await game.press("Digit4");
    await game.waitFor("游戏将在3秒后开始");
    await game.waitFor("按任意键继续游戏", 30000);
    const told = await game.page.evaluate(() => window.told);
    const seconds = (told.at(-1).at - told[0].at) / 1000;
    assert.ok(told.length >= 3, `the story was told (${told.length} announcements)`);
    // The two presses may each bring one more.
    assert.ok(told.length <= Math.floor(seconds) + 1 + 2, `${told.length} announcements in ${seconds.toFixed(1)} s`);
    // The story's last line is told too, at the latest a second later.
    await game.page.waitForFunction(() => window.told.some((entry) => entry.text.includes("按任意键继续游戏")));
  });

  test("a typed answer is told once, when it is submitted", async () => {
    const game = await Game.open(site);
    await game.waitFor("初始存档码");
    await game.page.evaluate(() => {
      window.told = [];
      new MutationObserver(() => window.told.push(document.getElementById("screen-text").textContent)).observe(
        document.getElementById("screen-text"), { childList: true, characterData: true, subtree: true });
    });
    await game.answer("Q000");
    await game.waitFor("是否允许游戏访问您的网络");
    await game.page.waitForFunction(() => window.told.some((text) => text.includes("网络")));
    const told = await game.page.evaluate(() => window.told);
    assert.equal(told.filter((text) => /Q/.test(text)).length, 1, `told: ${JSON.stringify(told)}`);
    assert.ok(told.some((text) => text.split("\n").includes("Q000")));
    assert.equal(told.flatMap((text) => text.split("\n")).filter((line) => line === "Q000").length, 1, `told twice in one: ${JSON.stringify(told)}`);
  });
});

describe("copying", () => {
  const cases = [
    ["with a clipboard it says 已复制 and the clipboard holds the code", false, "已复制"],
    ["without a clipboard it selects the code for the player", true, "已选中,请手动复制"],
  ];
  for (const [name, noClipboard, label] of cases) {
    test(name, async () => {
      const context = await site.browser.createBrowserContext();
      await context.overridePermissions(new URL(site.address).origin, ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
      const game = await Game.open(site, {
        context,
        beforeLoad: noClipboard ? () => Object.defineProperty(Navigator.prototype, "clipboard", { get: () => undefined }) : undefined,
      });
      await game.signIn("ma00");
      await game.press("Digit0");
      await game.waitFor("修改已生效:ma00");
      await game.page.click("#copy");
      await game.page.waitForFunction((wanted) => document.getElementById("copy").textContent === wanted, {}, label);
      const copied = noClipboard
        ? await game.page.evaluate(() => getSelection().toString())
        : await game.page.evaluate(() => navigator.clipboard.readText());
      assert.equal(copied, "ma00");
    });
  }
});

describe("offline", () => {
  test("a new version of the site is fetched on the next visit and offered with a reload", async () => {
    const folder = mkdtempSync(join(tmpdir(), "liguang-site-"));
    cpSync(siteFolder, folder, { recursive: true });
    const own = await openSite({ folder });
    try {
      const game = await Game.open(own);
      await game.waitFor("初始存档码");
      await game.page.evaluate(() => navigator.serviceWorker.ready);
      const cached = () => game.page.evaluate(() => caches.keys());
      const version = /"(.*)"/.exec(readFileSync(join(folder, "version.js"), "utf8"))[1];
      assert.deepEqual(await cached(), [`liguang-${version}`], "the site is kept under the game's version");
      writeFileSync(join(folder, "version.js"), 'self.liguangVersion = "99.0.0";\n');
      await game.page.reload();
      await game.waitFor("初始存档码");
      await game.page.waitForSelector("#update", { visible: true, timeout: 15000 });
      assert.match(await game.pageText("#update"), /新版本已就绪/);
      await game.page.click("#reload");
      await game.page.waitForFunction(async () => (await caches.keys()).join() === "liguang-99.0.0", { timeout: 15000 });
      await game.waitFor("初始存档码");
    } finally {
      await own.close();
      rmSync(folder, { recursive: true, force: true });
    }
  });

  // A host that sends no Cache-Control lets the browser keep a month-old
  // file for days without asking: the version must be asked of the server.
  test("a new version is found on the next visit when the files are a month old and come with no Cache-Control", async () => {
    const folder = mkdtempSync(join(tmpdir(), "liguang-site-"));
    cpSync(siteFolder, folder, { recursive: true });
    const monthAgo = new Date(Date.now() - 30 * 86400000);
    for (const name of readdirSync(folder, { recursive: true })) utimesSync(join(folder, name), monthAgo, monthAgo);
    const own = await openSite({ folder });
    try {
      const game = await Game.open(own);
      await game.waitFor("初始存档码");
      await game.page.evaluate(() => navigator.serviceWorker.ready);
      // Put there later, yet long ago for the browser.
      const later = new Date(monthAgo.getTime() + 86400000);
      writeFileSync(join(folder, "version.js"), 'self.liguangVersion = "99.0.0";\n');
      utimesSync(join(folder, "version.js"), later, later);
      await game.page.reload();
      await game.waitFor("初始存档码");
      await game.page.waitForSelector("#update", { visible: true, timeout: 15000 });
      assert.match(await game.pageText("#update"), /新版本已就绪/);
    } finally {
      await own.close();
      rmSync(folder, { recursive: true, force: true });
    }
  });

  test("a first visit with the worker's install costs at most a tenth more than the page's own files", async () => {
    const context = await site.browser.createBrowserContext();
    const counted = { page: 0, worker: 0 };
    const count = async (link, into) => {
      link.on("Network.loadingFinished", (event) => (counted[into] += event.encodedDataLength));
      await link.send("Network.enable");
    };
    const workerCounted = new Promise((done) => context.on("targetcreated", async (target) => {
      if (target.type() !== "service_worker") return;
      await count(await target.createCDPSession(), "worker");
      done();
    }));
    const page = await context.newPage();
    await count(await page.createCDPSession(), "page");
    const game = new Game(page);
    await page.goto(site.address);
    await game.waitFor("初始存档码");
    await workerCounted;
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller) {
        await new Promise((done) => navigator.serviceWorker.addEventListener("controllerchange", done, { once: true }));
      }
    });
    assert.ok(counted.page > 50000, `the page's own files: ${counted.page} bytes`);
    assert.ok(counted.worker > 0, "the worker's install is counted");
    assert.ok(counted.worker <= 0.1 * counted.page, `the worker's install: ${counted.worker} bytes beside the page's ${counted.page}`);
  });

  test("after one visit the page loads and plays with no network, and the version check has no answer", async () => {
    const own = await openSite();
    try {
      const context = await own.browser.createBrowserContext();
      const game = await Game.open(own, { context });
      await game.waitFor("初始存档码");
      await game.page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        if (!navigator.serviceWorker.controller) {
          await new Promise((done) => navigator.serviceWorker.addEventListener("controllerchange", done, { once: true }));
        }
      });
      await own.stopServing();
      await game.page.reload();
      await game.waitFor("初始存档码");
      assert.equal(await game.status(), "running");
      await game.answer("Q000");
      await game.waitFor("是否允许游戏访问您的网络");
      await game.answer("1");
      await game.waitFor("请选择想要游玩的章节");
      assert.ok(!(await game.text()).includes("最新版本"));
      const decoded = new TextDecoder("gbk").decode(readFileSync(join(siteFolder, "strings", "notice1.qmz")));
      const sample = decoded.split(/\r?\n/).map((line) => line.replace(/[DEL ]/g, "").trim()).find((line) => line.length >= 4);
      await game.press("ControlLeft", "KeyZ");
      await game.waitFor(sample.slice(0, 4));
    } finally {
      await own.close();
    }
  });
});
