// The page's side of the contract with the game (site/contract.mjs): the
// page reads a cell and a press as the contract lays them out, and has
// every call the game's EM_JS code makes of it.
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { after, before, describe, test } from "node:test";
import { attrAt, background, foreground, partAt, pointAt } from "../../src/platform/web/site/cells.mjs";
import * as contract from "../../src/platform/web/site/contract.mjs";
import { pressOf, pressParts } from "../../src/platform/web/site/presses.mjs";
import { Game, openSite } from "./site.mjs";

const webSources = join(dirname(fileURLToPath(import.meta.url)), "..", "..", "src", "platform", "web");

// A grid of cells laid out as the contract says, by its words.
function grid(cells) {
  const words = new Uint32Array(cells.length * contract.cellWords);
  cells.forEach(({ point, attr, part }, at) => {
    words[at * contract.cellWords + contract.cellPointWord] = point;
    words[at * contract.cellWords + contract.cellAttrWord] = attr | (part << contract.partShift);
  });
  return words;
}

describe("the page reads a cell by the contract", () => {
  test("every bit of the attribute, both halves of a wide character, a narrow one", () => {
    const cells = grid([
      { point: 0x5899, attr: 0xffff, part: contract.partLeft },
      { point: 32, attr: 0xffff, part: contract.partRight },
      { point: 0x61, attr: 0x8001, part: contract.partWhole },
    ]);
    assert.deepEqual([0, 1, 2].map((at) => [pointAt(cells, at), attrAt(cells, at), partAt(cells, at)]),
      [[0x5899, 0xffff, 2], [32, 0xffff, 0], [0x61, 0x8001, 1]]);
    assert.deepEqual([foreground(0xffff), background(0xffff)], [15, 15]);
  });

  test("every foreground colour on every background", () => {
    const attrs = Array.from({ length: 256 }, (_, at) => (at % 16) | ((at >> 4) << 4));
    const cells = grid(attrs.map((attr) => ({ point: 0x78, attr, part: contract.partWhole })));
    attrs.forEach((attr, at) => {
      assert.equal(foreground(attrAt(cells, at)), at % 16, `cell ${at}`);
      assert.equal(background(attrAt(cells, at)), at >> 4, `cell ${at}`);
    });
  });
});

test("the page encodes a press as the contract lays it out, and reads it back", () => {
  const presses = [
    ["a", [0x41, false, "a"], 0x41 | (0x61 << 16)],
    ["Ctrl+Z", [0x5a, true, ""], 0x5a | 0x100],
    ["Enter", [contract.vkEnter, false, ""], 13],
    ["~ (no key of the game)", [0, false, "~"], 0x7e << 16],
  ];
  for (const [name, [vk, ctrl, typed], encoded] of presses) {
    assert.equal(pressOf(vk, ctrl, typed), encoded, name);
    assert.deepEqual(pressParts(encoded), { vk, ctrl, typed }, name);
  }
});

describe("in the page", () => {
  let site;
  before(async () => {
    site = await openSite();
  });
  after(async () => {
    await site?.close();
  });

  test("every call of the page that the game's EM_JS code makes is there", async () => {
    const called = { LiguangPage: new Set(), LiguangRecording: new Set() };
    for (const name of readdirSync(webSources).filter((file) => file.endsWith(".cpp"))) {
      const text = readFileSync(join(webSources, name), "utf8");
      for (const [, object, member] of text.matchAll(/\b(LiguangPage|LiguangRecording)\.(\w+)/g)) called[object].add(member);
    }
    assert.ok(called.LiguangPage.has("show") && called.LiguangRecording.has("nextKey"), JSON.stringify([...called.LiguangPage]));
    const game = await Game.open(site);
    try {
      await game.waitFor("初始存档码");
      const missing = await game.page.evaluate((asked) => Object.entries(asked).flatMap(([object, members]) =>
        members.filter((member) => !(member in window[object])).map((member) => `${object}.${member}`)),
      { LiguangPage: [...called.LiguangPage], LiguangRecording: [...called.LiguangRecording] });
      assert.deepEqual(missing, []);
    } finally {
      await game.page.browserContext().close();
    }
  });

  test("a frame's 16-bit attributes and wide characters reach window.liguang.screen() as the game drew them", async () => {
    const game = await Game.open(site);
    try {
      await game.waitFor("初始存档码");
      const rows = await game.page.evaluate(() => {
        const cells = new Uint32Array(80 * 2 * 2);
        const put = (at, point, attr, part) => cells.set([point, attr | (part << 16)], at * 2);
        for (let at = 0; at < 160; ++at) put(at, 32, 7, 1);
        put(0, "墙".codePointAt(0), 0xffff, 2);
        put(1, 32, 0xffff, 0);
        put(2, "a".codePointAt(0), 0x1f4c, 1);
        window.LiguangPage.show(cells, 2, 80, 1, 0, false, 1000);
        return window.liguang.screen();
      });
      assert.deepEqual(rows[0], { text: "墙a", attrs: [0xffff, 0x1f4c] });
    } finally {
      await game.page.browserContext().close();
    }
  });
});
