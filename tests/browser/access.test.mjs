// The page as assistive tools meet it: axe-core finds nothing at the
// sign-in, on the home screen and in level 1, on a desktop and on a phone.
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import { after, before, describe, test } from "node:test";
import { Game, openSite } from "./site.mjs";

const axeSource = createRequire(import.meta.url).resolve("axe-core/axe.min.js");

let site;
before(async () => {
  site = await openSite();
});
after(async () => {
  await site?.close();
});

async function violations(game) {
  await game.page.addScriptTag({ path: axeSource });
  return game.page.evaluate(async () => {
    const found = await window.axe.run(document, { resultTypes: ["violations"] });
    return found.violations.map(({ id, help, nodes }) => `${id}: ${help} (${nodes.map((node) => node.target.join(" ")).join(", ")})`);
  });
}

const storyBegun = () => window.liguang.screen()[0].text !== "" && !window.liguang.screen().some((row) => row.text.includes("游戏将在3秒后开始"));

const level1 = async (game, touch) => {
  if (touch) {
    await game.tapStep("Digit1");
    await game.tap(Game.key("Digit4"));
    await game.waitFor("游戏将在3秒后开始");
    await game.page.waitForFunction(storyBegun, { timeout: 15000 });
    await game.tap(Game.key("ControlLeft KeyZ"));
    await game.waitFor("按任意键继续游戏");
    await game.tapStep("Enter");
  } else {
    await game.step("Digit1");
    await game.press("Digit4");
    await game.waitFor("游戏将在3秒后开始");
    await game.page.waitForFunction(storyBegun, { timeout: 15000 });
    await game.press("ControlLeft", "KeyZ");
    await game.waitFor("按任意键继续游戏");
    await game.step("Enter");
  }
  await game.waitFor("我");
};

const places = [
  ["the sign-in", async (game) => game.waitFor("初始存档码")],
  ["the home screen", async () => {}],
  ["level 1", level1],
];

describe("assistive tools find nothing wrong", () => {
  for (const [device, open] of [["a desktop", (s) => Game.open(s)], ["a phone", (s) => Game.openPhone(s)]]) {
    for (const [place, reach] of places) {
      test(`${place} on ${device}`, async () => {
        const game = await open(site);
        const touch = device === "a phone";
        await game.waitFor("初始存档码");
        if (place !== "the sign-in") {
          if (touch) {
            await game.answerOnPhone("Q000");
            await game.waitFor("是否允许游戏访问您的网络");
            await game.answerOnPhone("0");
            await game.waitFor("请选择想要游玩的章节");
          } else {
            await game.signIn("Q000");
          }
        }
        await reach(game, touch);
        assert.deepEqual(await violations(game), []);
      });
    }
  }
});
