// Recordings in the page, in headless Chromium: a play kept by the page and
// shared as a #replay= link that plays it back with the same screens, the
// watcher's buttons, a link that is no recording, and recordings that cross
// homes: the page's played by the terminal edition, the terminal's by the
// page.
import assert from "node:assert/strict";
import { spawn, spawnSync } from "node:child_process";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { deflateRawSync } from "node:zlib";
import { after, before, describe, test } from "node:test";
import { Game, openSite } from "./site.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const program = process.env.LIGUANG_PROGRAM || join(here, "..", "..", "build", "liguang");
const cutShort = /第(\d+)帧\(共\1帧\):录像到此为止,游戏还没有结束就断了/;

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
  test("a play shared as a link replays in the page with the same screens, and never saves", async () => {
    const { game, screens } = await playInThePage();
    const link = await game.page.evaluate(() => LiguangRecording.link());
    assert.ok(link.startsWith(site.address + "#replay="), link);

    const replay = await openReplay(link);
    await replay.waitFor("回放");
    const seen = await watchToTheEnd(replay);
    for (const shown of screens) assert.ok(seen.has(shown), `the replay never showed:\n${shown}`);
    assert.match(await replay.text(), cutShort);
    assert.equal(await closingStatus(replay), "1");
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
    const folder = mkdtempSync(join(tmpdir(), "liguang-homes-"));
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
