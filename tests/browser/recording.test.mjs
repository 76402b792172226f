// Recordings in the page, in headless Chromium: a play kept by the page and
// shared as a #replay= link that plays it back with the same screens, the
// watcher's buttons, a link that is no recording, and recordings that cross
// platforms: the page's played by the terminal edition, the terminal's by the
// page.
import assert from "node:assert/strict";
import { spawn, spawnSync } from "node:child_process";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { createDeflateRaw, deflateRawSync } from "node:zlib";
import { after, before, describe, test } from "node:test";
import { Game, openSite } from "./site.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const program = process.env.LIGUANG_PROGRAM || join(here, "..", "..", "build", "liguang");
const cutShort = /第(\d+)帧\(共\1帧\):录像到此为止,游戏还没有结束就断了/;
const endsWhereShared = /第(\d+)帧\(共\1帧\):录像在这里分享,游戏当时还在进行/;

let site;
before(async () => {
  site = await openSite();
});
after(async () => {
  await site?.close();
});

// The game's screen without the replay's status line.
async function gameRows(game) {
  return (await game.screen()).map((row) => row.text).filter((text) => !text.startsWith("回放 ")).join("\n").trimEnd();
}

// Every screen a replay shows until the page closes, polled as it plays.
async function watchToTheEnd(game) {
  const seen = new Set();
  for (const deadline = Date.now() + 60000; Date.now() < deadline; ) {
    seen.add(await gameRows(game));
    if (await game.page.evaluate(() => !document.getElementById("closing").hidden)) return seen;
    await new Promise((next) => setTimeout(next, 10));
  }
  throw new Error(`the replay never ended; the screen:\n${await game.text()}`);
}

async function openReplay(link) {
  const context = await site.browser.createBrowserContext();
  const page = await context.newPage();
  const game = new Game(page);
  await page.goto(link);
  return game;
}

// The status on the closing screen, once it shows.
async function closingStatus(game) {
  await game.page.waitForFunction(() => !document.getElementById("closing").hidden, { timeout: 15000 });
  return game.page.evaluate(() => document.getElementById("status").value);
}

// The terminal edition's replay of a file; what it told at its end. The
// watcher's keys come from a pipe that stays open and silent until then.
async function watchInTheTerminal(folder, name) {
  const watching = spawn(program, ["--replay", name], { cwd: folder, stdio: ["pipe", "ignore", "pipe"] });
  let told = "";
  watching.stderr.on("data", (chunk) => (told += chunk));
  const timer = setTimeout(() => watching.kill(), 30000);
  await new Promise((done) => watching.on("close", done));
  clearTimeout(timer);
  return told;
}

function linkOf(bytes) {
  return site.address + "#replay=" + deflateRawSync(bytes).toString("base64url");
}

// A short play in the page: the home screen, the level select, back, the
// achievements; each screen as the player saw it.
async function playInThePage(keys = ["Digit1", "KeyB", "Digit9"]) {
  const game = await Game.open(site);
  await game.signIn("Q000");
  const screens = [await gameRows(game)];
  for (const key of keys) {
    await game.step(key);
    screens.push(await gameRows(game));
  }
  return { game, screens };
}

describe("recordings", () => {
  test("a play shared as a link replays in the page with the same screens, ends where it was shared with no error, and never saves", async () => {
    const { game, screens } = await playInThePage();
    const link = await game.page.evaluate(() => LiguangRecording.link());
    assert.ok(link.startsWith(site.address + "#replay="), link);

    const replay = await openReplay(link);
    await replay.waitFor("回放");
    const seen = await watchToTheEnd(replay);
    for (const shown of screens) assert.ok(seen.has(shown), `the replay never showed:\n${shown}`);
    assert.match(await replay.text(), endsWhereShared);
    assert.doesNotMatch(await replay.text(), /断了/);
    assert.equal(await closingStatus(replay), "0");
    const codes = await replay.page.evaluate(() => window.liguang.codes());
    assert.deepEqual(codes, [], "watching never saves");
  });

  test("the watcher's buttons pause, step and stop the replay", async () => {
    // Long enough that the watcher's first press comes before its end.
    const { game } = await playInThePage(Array(20).fill(["Digit1", "KeyB"]).flat());
    const replay = await openReplay(await game.page.evaluate(() => LiguangRecording.link()));
    // Paused before the first frame has gone by.
    await replay.page.waitForSelector('#watch [data-keys="Space"]');
    await replay.page.click('#watch [data-keys="Space"]');
    await replay.waitFor("已暂停");
    const paused = (await replay.text()).match(/回放 (\d+)\//)[1];
    await replay.page.click('#watch [data-keys="."]');
    await replay.waitFor(`回放 ${Number(paused) + 1}/`);
    await replay.page.click('#watch [data-keys="+"]');
    await replay.waitFor("2x");
    await replay.page.click('#watch [data-keys="q"]');
    await replay.waitFor("观看者停下了回放");
    assert.equal(await closingStatus(replay), "0");
  });

  test("a link that carries no recording is refused in one line", async () => {
    for (const link of [site.address + "#replay=AAAA", linkOf(Buffer.from("not a recording"))]) {
      const replay = await openReplay(link);
      await replay.waitFor("录像: 不是本游戏的录像");
      assert.equal(await closingStatus(replay), "2");
    }
  });

  test("a recording made in the page plays in the terminal edition, and one made in the terminal in the page", async () => {
    const { game, screens } = await playInThePage();
    const fromPage = Buffer.from(await game.page.evaluate(() => Array.from(LiguangRecording.recorded())));
    const folder = mkdtempSync(join(tmpdir(), "liguang-platforms-"));
    try {
      cpSync(join(dirname(program), "strings"), join(folder, "strings"), { recursive: true });
      writeFileSync(join(folder, "page.lgr"), fromPage);
      const told = await watchInTheTerminal(folder, "page.lgr");
      assert.match(told, cutShort, "every frame of the page's play fitted the terminal's game");

      const recorded = spawnSync(program, ["--record", "terminal.lgr"], { cwd: folder, input: "Q000\n0\n1B9", timeout: 30000 });
      assert.equal(recorded.status, 0, recorded.stderr.toString());
      const replay = await openReplay(linkOf(readFileSync(join(folder, "terminal.lgr"))));
      await watchToTheEnd(replay);
      // Its keys piped in and ended, the terminal's play keeps the game's end.
      assert.match(await replay.text(), /第(\d+)帧\(共\1帧\):游戏结束,退出状态 0/,
                   "every frame of the terminal's play fitted the page's game, to its end");
      assert.equal(await gameRows(replay), screens.at(-1), "the last screen the terminal's play drew");
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  });
});

// A deflate bomb: `size` bytes of zeros, compressed a MiB at a time so the
// test itself never holds them.
async function bombOf(size) {
  const squeeze = createDeflateRaw({ level: 9 });
  const parts = [];
  squeeze.on("data", (part) => parts.push(part));
  const zeros = Buffer.alloc(1 << 20);
  for (let made = 0; made < size; made += zeros.length) {
    if (!squeeze.write(zeros)) await new Promise((drained) => squeeze.once("drain", drained));
  }
  squeeze.end();
  await new Promise((done) => squeeze.on("end", done));
  return Buffer.concat(parts);
}

// The most memory any of the browser's page processes has held, in MiB
// (Linux: each one's VmHWM).
async function peakOfPages(browser) {
  const link = await browser.target().createCDPSession();
  const { processInfo } = await link.send("SystemInfo.getProcessInfo");
  await link.detach();
  let peak = 0;
  for (const { type, id } of processInfo) {
    if (type !== "renderer") continue;
    try {
      const status = readFileSync(`/proc/${id}/status`, "utf8");
      peak = Math.max(peak, Number(/VmHWM:\s+(\d+) kB/.exec(status)[1]) / 1024);
    } catch {
      // Gone already.
    }
  }
  return peak;
}

// The page opened by 打开录像 in the tab that chose the file.
async function openedWithFile(game, bytes) {
  const folder = mkdtempSync(join(tmpdir(), "liguang-file-"));
  try {
    writeFileSync(join(folder, "play.lgr"), bytes);
    await game.page.click("#recording");
    const opened = new Promise((done) => game.page.browserContext().once("targetcreated", done));
    const chooser = await game.page.$("#recording-file");
    await chooser.uploadFile(join(folder, "play.lgr"));
    const tab = await (await opened).page();
    return new Game(tab);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

describe("watching beside playing", () => {
  test("a replay link opened beside a running game takes no turn and touches no save", async () => {
    const { game } = await playInThePage([]);
    await game.press("Digit0");
    await game.waitFor("修改已生效:Q000");
    await game.page.waitForFunction(() => !window.liguang.screen().some((row) => row.text.includes("修改已生效")));
    const link = await game.page.evaluate(() => LiguangRecording.link());
    const before = await game.storedRecords();
    const replay = new Game(await game.page.browserContext().newPage());
    await replay.page.goto(link);
    await replay.waitFor("回放");
    assert.equal(await replay.isShown("#elsewhere"), false, "the replay does not wait behind the player's game");
    assert.notEqual(await replay.status(), "elsewhere");
    await game.page.bringToFront();
    await game.step("Digit1");
    assert.equal(await game.status(), "running", "the player's game goes on");
    assert.deepEqual(await replay.codes(), []);
    assert.deepEqual(await game.storedRecords(), before);
  });

  const files = [
    ["a recording made in the page replays", async (game) => Buffer.from(await game.page.evaluate(() => Array.from(LiguangRecording.recorded()))),
      async (opened) => {
        await opened.waitFor("回放");
        await watchToTheEnd(opened);
        assert.match(await opened.text(), cutShort);
      }],
    ["a 3 MB file, whose link would be too long for a tab, is judged in the tab opened for it", async () => Buffer.from(Array.from({ length: 3 << 20 }, (_, n) => (n * 2654435761) >>> 24)),
      async (opened) => {
        await opened.waitFor("录像: 不是本游戏的录像");
        assert.equal(await closingStatus(opened), "2");
      }],
  ];
  for (const [name, makeFile, check] of files) {
    test(`打开录像: ${name}, never through a link, beside the running game`, async () => {
      const { game } = await playInThePage();
      const opened = await openedWithFile(game, await makeFile(game));
      assert.ok(!opened.page.url().includes("#replay="), opened.page.url());
      await check(opened);
      assert.equal(await game.status(), "running");
    });
  }

  // A file's replay, paused at its last frame by the keyboard: the tab and
  // the frames it has.
  async function fileAtItsEnd() {
    const { game } = await playInThePage(Array(10).fill(["Digit1", "KeyB"]).flat());
    const opened = await openedWithFile(game, Buffer.from(await game.page.evaluate(() => Array.from(LiguangRecording.recorded()))));
    await opened.page.bringToFront();
    await opened.page.waitForSelector('#watch [data-keys="Space"]');
    await opened.press("Space");
    await opened.waitFor("已暂停");
    await opened.press("End");
    await opened.waitFor(/回放 (\d+)\/\1帧/);
    return { game, opened, frames: Number((await opened.text()).match(/回放 (\d+)\//)[1]) };
  }

  test("打开录像: [ and Home go back in a file's replay, the file kept in its tab for the reload", async () => {
    const { game, opened, frames } = await fileAtItsEnd();
    await opened.press("BracketLeft");
    await opened.page.waitForFunction(() => /^#replay-file&frame=\d+/.test(location.hash));
    await opened.waitFor("已暂停");
    const back = Number((await opened.text()).match(/回放 (\d+)\//)[1]);
    assert.ok(back < frames, `back at ${back} of ${frames}`);
    await opened.press("Home");
    await opened.waitFor(`回放 1/${frames}帧`);
    assert.ok((await opened.text()).includes("已暂停"));
    await opened.press("End");
    await opened.waitFor(`回放 ${frames}/${frames}帧`);
    assert.equal(await game.status(), "running");
  });

  test("打开录像: where the tab may keep nothing, going back says so plainly and the replay stays", async () => {
    const { opened, frames } = await fileAtItsEnd();
    await opened.page.evaluate(() => {
      Storage.prototype.setItem = () => {
        throw new DOMException("no room", "QuotaExceededError");
      };
    });
    await opened.press("BracketLeft");
    await opened.page.waitForFunction(() => document.getElementById("note").textContent.startsWith("不能倒回"));
    assert.ok(await opened.isShown("#note"));
    assert.equal(new URL(opened.page.url()).hash, "", "the page was not reloaded");
    assert.match(await opened.text(), new RegExp(`回放 ${frames}/${frames}帧`));
    await opened.press("KeyQ");
    await opened.waitFor("观看者停下了回放");
  });

  test("再玩一次 after a replay, and after a refused link, starts a fresh game", async () => {
    const { game } = await playInThePage(["Digit1"]);
    for (const link of [await game.page.evaluate(() => LiguangRecording.link()), site.address + "#replay=AAAA"]) {
      const replay = await openReplay(link);
      await closingStatus(replay);
      await replay.page.click("#again");
      await replay.waitFor("初始存档码:Q000");
      assert.equal(new URL(replay.page.url()).hash, "");
      assert.ok(!(await replay.text()).includes("回放"));
      assert.equal(await replay.status(), "running");
    }
  });
});

describe("a deflate bomb in a link", () => {
  test("1 GiB of zeros in 1.4 M characters is refused as its stream passes 16 MiB, the page's memory bounded", async () => {
    const own = await openSite();
    try {
      const bomb = await bombOf(1 << 30);
      const link = own.address + "#replay=" + bomb.toString("base64url");
      const replay = new Game(await (await own.browser.createBrowserContext()).newPage());
      await replay.page.goto(link);
      await replay.waitFor("录像: 不是本游戏的录像", 30000);
      const peak = await peakOfPages(own.browser);
      assert.ok(peak > 0, "the page's memory was read");
      assert.ok(peak < 400, `a page held ${peak.toFixed(0)} MiB`);
    } finally {
      await own.close();
    }
  });
});
