// The page's layout on a phone held upright, in landscape and on a desktop:
// every menu screen's text readable (12 CSS px or more) and all of it on
// view, on-screen keys of a finger's size and every other control of a
// pointer's, and the screen fitted again when the page's own parts grow.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { Game, cellsOf, openSite } from "./site.mjs";

let site;
before(async () => {
  site = await openSite();
});
after(async () => {
  await site?.close();
});

// The page draws a character at 0.8 of the cell's height.
const glyphOfCell = 0.8;
const upright = { "390 x 844": { width: 390, height: 844 }, "360 x 640": { width: 360, height: 640 } };
const onPhone = (size) => ({ ...size, deviceScaleFactor: 2, isMobile: true, hasTouch: true });



// What the page shows: the canvas, the room it has, the window.
function boxes(game) {
  return game.page.evaluate(() => {
    const canvas = document.getElementById("screen").getBoundingClientRect();
    const area = document.getElementById("game");
    return {
      canvas: { left: canvas.left, right: canvas.right, top: canvas.top, bottom: canvas.bottom, width: canvas.width, height: canvas.height },
      room: { width: area.clientWidth, height: area.clientHeight, scrollHeight: area.scrollHeight },
      window: { width: innerWidth, height: innerHeight, scrollWidth: document.documentElement.scrollWidth },
    };
  });
}

// Readable, all of it reachable, nothing sideways: each row of the game's
// grid on view, within the view's columns where it does not wrap.
async function readable(game, when) {
  const view = await game.view();
  const rows = await game.screen();
  assert.ok(view.cellHeight * glyphOfCell >= 12, `${when}: characters are ${view.cellHeight * glyphOfCell} px high`);
  rows.forEach((row, at) => {
    if (!row.text.trim()) return;
    assert.ok(at >= view.firstRow && at < view.firstRow + view.rows, `${when}: row ${at} "${row.text}" is off the view`);
    const first = cellsOf(row.text.slice(0, row.text.length - row.text.trimStart().length));
    assert.ok(first >= view.firstCol, `${when}: "${row.text}" starts left of the view`);
    if (view.wrapAt === view.cols) assert.ok(cellsOf(row.text) <= view.firstCol + view.cols, `${when}: "${row.text}" runs off the view`);
  });
  const { canvas, room, window } = await boxes(game);
  assert.ok(window.scrollWidth <= window.width, `${when}: the page scrolls sideways (${window.scrollWidth} > ${window.width})`);
  assert.ok(canvas.width <= room.width + 1, `${when}: the screen (${canvas.width} px) is wider than its room (${room.width} px)`);
}

// Each menu screen, reached from the home screen by the on-screen keys.
const menuScreens = [
  ["the sign-in", null, "初始存档码"],
  ["the home screen", [], "请选择想要游玩的章节"],
  ["the level select", ["Digit1"], "挑战关卡I"],
  ["the achievements", ["Digit9"], "成就"],
  ["the shop", ["KeyS"], "商品1"],
  ["the announcements", ["ControlLeft KeyZ"], "公告"],
  ["the control console", ["ControlLeft KeyE"], "控制台"],
];

// The keys of the "更多键" panel are reached through it.
async function tapKey(game, codes) {
  if (!(await game.isShown(Game.key(codes)))) await game.tap("#pad [data-opens]");
  await game.tap(Game.key(codes));
}

describe("text a phone can read", () => {
  for (const [sizeName, size] of Object.entries(upright)) {
    for (const [screenName, keys, shown] of menuScreens) {
      test(`${screenName} at ${sizeName} upright`, async () => {
        const game = await Game.openPhone(site, { viewport: onPhone(size) });
        if (keys) {
          await game.signInByTouch("ma00");
          for (const codes of keys) await tapKey(game, codes);
        }
        await game.waitFor(shown);
        await readable(game, `${screenName} at ${sizeName}`);
      });
    }
  }
});

// Every control on view: its kind, its size, whether it is an on-screen key.
function controls(game) {
  return game.page.$$eval("button, summary, input, select, a[href]", (all) => all.filter((element) => element.checkVisibility()).map((element) => {
    const { width, height } = element.getBoundingClientRect();
    return { what: element.dataset.keys || element.id || element.textContent.trim().slice(0, 12), key: Boolean(element.closest("#pad")), width, height };
  }));
}

describe("keys of a finger's size", () => {
  const ways = [
    ["at the sign-in, the text field on view", async () => {}],
    ["with the more keys, the codes list and the recording panel open", async (game) => {
      await game.answerOnPhone("ma00");
      await game.waitFor("是否允许游戏访问您的网络");
      await game.answerOnPhone("0");
      await game.waitFor("请选择想要游玩的章节");
      await game.tapStep("Digit0");
      await game.tap("#pad [data-opens]");
      await game.tap("#codes summary");
      await game.tap("#recording");
    }],
  ];
  for (const [sizeName, size] of Object.entries({ ...upright, "844 x 390 landscape": { width: 844, height: 390 } })) {
    for (const [how, open] of ways) {
      test(`${sizeName}, ${how}: on-screen keys 44 px each way, every other control 24`, async () => {
        const game = await Game.openPhone(site, { viewport: onPhone(size) });
        await game.waitFor("初始存档码");
        await game.page.waitForSelector("#answer", { visible: true });
        await open(game);
        const all = await controls(game);
        assert.ok(all.some((control) => control.key) && all.some((control) => !control.key));
        for (const control of all) {
          const least = control.key ? 44 : 24;
          assert.ok(control.width >= least && control.height >= least, `${control.what}: ${control.width} x ${control.height}, below ${least} x ${least}`);
        }
      });
    }
  }
});

describe("the page's own parts grow", () => {
  const where = [
    ["a phone held upright", async () => Game.openPhone(site, { viewport: onPhone(upright["390 x 844"]) })],
    ["a phone in landscape", async () => Game.openPhone(site, { viewport: onPhone({ width: 844, height: 390 }) })],
    ["a desktop", async () => {
      const game = await Game.open(site);
      await game.page.setViewport({ width: 1280, height: 800 });
      return game;
    }],
  ];
  for (const [name, open] of where) {
    test(`copying a replay link on ${name}: nothing sideways, the screen fitted again, the pad kept`, async () => {
      const game = await open();
      const touch = await game.page.evaluate(() => document.body.classList.contains("touch"));
      if (touch) await game.signInByTouch("ma00");
      else await game.signIn("ma00");
      const before = await boxes(game);
      for (const control of ["#recording", "#recording-share"]) {
        if (touch) await game.tap(control);
        else await game.page.click(control);
      }
      await game.page.waitForFunction(() => document.getElementById("recording-link").value.includes("#replay="));
      await game.page.waitForFunction((height) => document.getElementById("game").clientHeight < height, {}, before.room.height);
      await game.page.waitForFunction(() => {
        const canvas = document.getElementById("screen").getBoundingClientRect();
        return canvas.bottom <= document.getElementById("game").getBoundingClientRect().bottom + 1;
      });
      const after = await boxes(game);
      assert.ok(after.window.scrollWidth <= after.window.width, `the page scrolls sideways (${after.window.scrollWidth} > ${after.window.width})`);
      assert.equal(after.window.width, before.window.width, "the window keeps its width");
      assert.ok(after.canvas.height <= after.room.height + 1 && after.canvas.width <= after.room.width + 1, `the screen fits its room again: ${JSON.stringify(after)}`);
      assert.ok(after.canvas.bottom <= after.window.height, "the screen's bottom rows are in the window");
      if (touch) {
        const pad = await game.page.$eval("#pad", (element) => {
          const box = element.getBoundingClientRect();
          return { shown: element.checkVisibility(), right: box.right, bottom: box.bottom };
        });
        assert.ok(pad.shown && pad.right <= after.window.width + 1 && pad.bottom <= after.window.height + 1, `the pad stays in the window: ${JSON.stringify(pad)}`);
      }
      await readable(game, `the home screen on ${name} after the link`);
    });
  }
});

describe("a map wider than a phone shows at a readable size", () => {
  test("it keeps its grid at 12 px and the view pans with the player, the page never sideways", async () => {
    const game = await Game.openPhone(site, { viewport: onPhone(upright["360 x 640"]) });
    await game.waitFor("初始存档码");
    // A level's frame as the game draws it: 36 things of two cells a row.
    const where = await game.drawFrame(["墙".repeat(36), `墙${"  ".repeat(32)}我墙墙`, "墙".repeat(36), ""]);
    const view = await game.view();
    assert.ok(view.cellHeight * glyphOfCell >= 12, `characters are ${view.cellHeight * glyphOfCell} px high`);
    assert.equal(view.lines, view.rows, "no row of the map wraps");
    assert.ok(where.scrollWidth > where.clientWidth, "the map is wider than the view");
    const player = (66 - view.firstCol) * view.cellWidth;
    assert.ok(player >= where.scrollLeft && player + 2 * view.cellWidth <= where.scrollLeft + where.clientWidth, `我 at ${player} px is in view: ${JSON.stringify(where)}`);
    assert.ok(where.page <= 360, "the page does not scroll sideways");
  });
});
