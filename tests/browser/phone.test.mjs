// The web edition on a phone: a 390 x 844 touch screen with no keyboard,
// driven only by touch events and the phone keyboard's text input.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { Game, cellsOf, openSite } from "./site.mjs";

const level1Door = "S*3 D*5 S D*2 S*2 A*3 S A*4";
const level1Kick = "S A*4";
// The page draws a character at 0.8 of the cell's height.
const glyphOfCell = 0.8;

let site;
before(async () => {
  site = await openSite();
});
after(async () => {
  await site?.close();
});



// Every drawn cell is on view, the view is inside the window, nothing
// scrolls sideways, and a Chinese character is 12 CSS px high or more.
async function legible(game, when) {
  const view = await game.view();
  const rows = await game.screen();
  rows.forEach((row, at) => {
    const text = row.text;
    if (!text.trim()) return;
    const first = cellsOf(text.slice(0, text.length - text.trimStart().length));
    const last = cellsOf(text) - 1;
    assert.ok(at >= view.firstRow && at < view.firstRow + view.rows, `${when}: row ${at} "${text}" is off the view ${JSON.stringify(view)}`);
    assert.ok(first >= view.firstCol && last < view.firstCol + view.cols, `${when}: "${text}" (cells ${first} to ${last}) is off the view ${JSON.stringify(view)}`);
  });
  assert.ok(view.cellHeight * glyphOfCell >= 12, `${when}: characters are ${view.cellHeight * glyphOfCell} px high`);
  const page = await game.page.evaluate(() => {
    const box = document.getElementById("screen").getBoundingClientRect();
    return { left: box.left, right: box.right, top: box.top, bottom: box.bottom, width: innerWidth, height: innerHeight, scroll: document.documentElement.scrollWidth };
  });
  assert.ok(page.scroll <= page.width, `${when}: the page scrolls sideways (${page.scroll} > ${page.width})`);
  assert.ok(page.left >= 0 && page.right <= page.width && page.top >= 0 && page.bottom <= page.height, `${when}: the screen leaves the window ${JSON.stringify(page)}`);
}

// Level 1 by the on-screen keys, its opening story skipped by the Ctrl+Z key.
async function startLevel1ByTouch(game) {
  await game.tapStep("Digit1");
  await game.tap(Game.key("Digit4"));
  await game.waitFor("游戏将在3秒后开始");
  await game.page.waitForFunction(() => window.liguang.screen()[0].text !== "" && !window.liguang.screen().some((row) => row.text.includes("游戏将在3秒后开始")), { timeout: 15000 });
  await game.tap(Game.key("ControlLeft KeyZ"));
  await game.waitFor("按任意键继续游戏");
  assert.ok(!(await game.text()).includes("殊不知"), "the story stops where Ctrl+Z came");
  await game.tapStep("Enter");
  await game.waitFor("我");
}

describe("a phone", () => {
  test("the on-screen keys are buttons naming the keys they hold, off the screen", async () => {
    const game = await Game.openPhone(site);
    await game.waitFor("初始存档码");
    await game.page.waitForSelector("#answer", { visible: true });
    const keys = await game.page.$$eval("#pad [data-keys]", (buttons) => buttons.map((button) => ({
      tag: button.tagName, keys: button.dataset.keys, top: button.getBoundingClientRect().top,
    })));
    const named = keys.map((key) => key.keys);
    for (const wanted of ["KeyW", "KeyA", "KeyS", "KeyD", "KeyW KeyA", "KeyW KeyD", "KeyS KeyA", "KeyD KeyS", "KeyB", "KeyG", "KeyX",
      "Enter", "Backspace", "ControlLeft", "ControlLeft KeyZ", "ControlLeft KeyE", "ControlLeft KeyW",
      ...[..."0123456789"].map((digit) => `Digit${digit}`)]) {
      assert.ok(named.includes(wanted), `no on-screen key holds ${wanted}`);
    }
    assert.ok(keys.every((key) => key.tag === "BUTTON"));
    const screenBottom = await game.page.$eval("#screen", (element) => element.getBoundingClientRect().bottom);
    const padKeys = await game.page.$$eval("#pad .directions [data-keys], #pad .digits [data-keys]", (buttons) => buttons.map((button) => button.getBoundingClientRect().toJSON()));
    assert.ok(padKeys.every((box) => box.top >= screenBottom && box.bottom <= 844), `the pad and the digits are below the screen (${screenBottom}), in view: ${JSON.stringify(padKeys.map((box) => [box.top, box.bottom]))}`);
    assert.equal(await game.isShown("#more-keys"), false);
    await game.tap("#pad [data-opens=more-keys]");
    assert.equal(await game.isShown("#more-keys"), true);
    assert.equal(await game.isShown("#hint"), false, "no keyboard shortcut is named to a touch player");
  });

  test("the sign-in by the text field: typed text goes to the game's line as it is typed", async () => {
    const game = await Game.openPhone(site);
    await game.waitFor("初始存档码:Q000");
    const field = await game.page.$eval("#answer", (input) => ({
      inputmode: input.getAttribute("inputmode"), autocapitalize: input.getAttribute("autocapitalize"),
      autocomplete: input.getAttribute("autocomplete"), enterkeyhint: input.getAttribute("enterkeyhint"),
    }));
    assert.deepEqual(field, { inputmode: "text", autocapitalize: "off", autocomplete: "off", enterkeyhint: "go" });
    await legible(game, "the sign-in");
    await game.typeOnPhone("Qx");
    await game.waitFor(/\nQx$/m);
    const cdp = await game.touchSession();
    await cdp.send("Input.dispatchKeyEvent", { type: "rawKeyDown", key: "Backspace", code: "Backspace", windowsVirtualKeyCode: 8 });
    await cdp.send("Input.dispatchKeyEvent", { type: "keyUp", key: "Backspace", code: "Backspace", windowsVirtualKeyCode: 8 });
    await game.waitFor(/\nQ$/m);
    // What an input method composes goes to the line as it is composed,
    // and is replaced by what it commits.
    await cdp.send("Input.imeSetComposition", { text: "0o", selectionStart: 2, selectionEnd: 2 });
    await game.waitFor(/\nQ0o$/m);
    await cdp.send("Input.insertText", { text: "000" });
    await game.waitFor(/\nQ000$/m);
    await game.submitOnPhone();
    await game.waitFor("是否允许游戏访问您的网络");
    await game.answerOnPhone("0");
    await game.waitFor("请选择想要游玩的章节");
    assert.equal(await game.isShown("#typing"), false, "the field goes when no answer is asked");
    await legible(game, "the home screen");
  });

  test("a reload offers the stored code, and one tap signs in with it", async () => {
    const game = await Game.openPhone(site);
    await game.signInByTouch("ma00");
    await game.tap(Game.key("Digit0"));
    await game.waitFor("修改已生效:ma00");
    await game.page.reload();
    await game.waitFor("初始存档码");
    await game.page.waitForSelector("#use-newest", { visible: true });
    await game.tap("#use-newest");
    await game.waitFor("是否允许游戏访问您的网络");
    assert.match(await game.text(), /^ma00$/m);
  });

  test("level 1 on normal is won by the pad, legible all the way", async () => {
    const game = await Game.openPhone(site);
    await game.signInByTouch("Q000");
    await startLevel1ByTouch(game);
    await legible(game, "level 1");
    await game.tapSteps(`${level1Door} ${level1Kick}`);
    await game.waitFor("恭喜获得:[金币]x10");
    assert.deepEqual(await game.page.evaluate(() => window.liguang.held()), []);
    assert.equal(await game.page.evaluate(() => window.liguang.codes()[0]), "ma00");
  });

  test("D and S held by two fingers move one cell right and one down in one pass", async () => {
    const game = await Game.openPhone(site);
    await game.signInByTouch("Q000");
    await startLevel1ByTouch(game);
    await game.tapSteps("S*3 D*3");
    const corner = await game.player();
    await game.tapStep("KeyD");
    const before = await game.waits();
    await game.fingerDown(Game.key("KeyD"), 1);
    await game.fingerDown(Game.key("KeyS"), 2);
    await game.page.waitForFunction((count) => window.liguang.waits() > count, {}, before);
    assert.deepEqual(await game.page.evaluate(() => window.liguang.held()), [68, 83]);
    await game.fingerUp(2);
    assert.deepEqual(await game.page.evaluate(() => window.liguang.held()), [68], "the finger still down still holds its key");
    await game.fingerUp(1);
    assert.deepEqual(await game.player(), { row: corner.row + 1, col: corner.col + 4 });
    assert.deepEqual(await game.page.evaluate(() => window.liguang.held()), []);
  });

  test("a finger that slides off its key lets it go; one still on its key holds it", async () => {
    const game = await Game.openPhone(site);
    await game.signInByTouch("Q000");
    const held = () => game.page.evaluate(() => window.liguang.held());
    await game.fingerDown(Game.key("KeyW"), 1);
    await game.fingerDown(Game.key("ControlLeft"), 2);
    assert.deepEqual(await held(), [17, 87]);
    const beside = await game.middleOf(Game.key("KeyW"));
    await game.fingerMove(1, { x: beside.x + 4, y: beside.y + 3 });
    assert.deepEqual(await held(), [17, 87], "a finger moving on its key still holds it");
    await game.fingerMove(1, { x: 195, y: 100 });
    assert.deepEqual(await held(), [17], "off the key, W is let go");
    await game.fingerUp(1);
    await game.fingerUp(2);
    assert.deepEqual(await held(), []);
  });

  test("level 6 on normal is walked to the elevator with letters held together by two fingers", async () => {
    const game = await Game.openPhone(site);
    await game.signInByTouch("Qe00");
    await game.tapStep("Digit1");
    await game.tap(Game.key("Digit9"));
    await game.waitFor("游戏将在3秒后开始");
    await game.page.waitForFunction(() => window.liguang.screen()[0].text !== "" && !window.liguang.screen().some((row) => row.text.includes("游戏将在3秒后开始")), { timeout: 15000 });
    await game.tap(Game.key("ControlLeft KeyZ"));
    await game.waitFor("按任意键继续游戏");
    await game.tapStep("Enter");
    await game.waitFor("我");
    // A finger put down while another still holds its key: both keys act
    // in the pass that the new press starts.
    const hold = async (codes, finger) => {
      const before = await game.waits();
      await game.fingerDown(Game.key(codes), finger);
      await game.page.waitForFunction((count) => window.liguang.waits() > count, {}, before);
    };
    const start = await game.player();
    await game.tapSteps("D*2");
    await hold("KeyD", 1);
    await hold("KeyW", 2);
    assert.deepEqual(await game.player(), { row: start.row - 1, col: start.col + 8 }, "D and W together: right, then up into the hidden gap");
    await game.fingerUp(2);
    await game.fingerUp(1);
    await game.tapSteps("D*2");
    await hold("KeyD", 1);
    await hold("KeyS", 2);
    await game.fingerUp(2);
    await game.fingerUp(1);
    await hold("KeyS", 1);
    await hold("KeyA", 2);
    await game.fingerUp(2);
    await game.fingerUp(1);
    await game.waitFor("恭喜获得:[金币]x10", 20000);
    assert.match((await game.codes())[0], /^.f/, "level 6 cleared: the progress is saved");
  });

  test("the message box and the closing screen fit the phone's window and are used by touch", async () => {
    const game = await Game.openPhone(site);
    await game.signInByTouch("Q000");
    await game.tap("#pad [data-opens=more-keys]");
    await game.tap(Game.key("ControlLeft KeyE"));
    await game.waitFor("温馨提示:如果想重新输入存档码,请按下字符T");
    await game.tap(Game.key("Digit4"));
    await game.page.waitForSelector("#box[open]", { timeout: 15000 });
    const inside = (selector) => game.page.$eval(selector, (element) => {
      const box = element.getBoundingClientRect();
      return box.left >= 0 && box.right <= innerWidth && box.top >= 0 && box.bottom <= innerHeight && element.scrollWidth <= element.clientWidth + 1;
    });
    assert.equal(await inside("#box"), true, "the message box fits");
    const before = await game.waits();
    await game.tap("#box-ok");
    await game.page.waitForFunction((count) => !document.getElementById("box").open && window.liguang.waits() > count, { timeout: 15000 }, before);
    await game.fingerDown(Game.key("KeyT"));
    await game.waitFor("请输入读档码");
    await game.fingerUp();
    await game.answerOnPhone("Qz00");
    await game.page.waitForSelector("#closing", { visible: true, timeout: 15000 });
    assert.equal(await inside("#closing"), true, "the closing screen fits");
    assert.equal(await inside("#last-message"), true, "the game's last words fit");
    assert.equal(await game.isShown("#typing"), false);
  });

  test("the window turns to landscape in the middle of a level and the game goes on", async () => {
    const game = await Game.openPhone(site);
    await game.signInByTouch("Q000");
    await startLevel1ByTouch(game);
    await game.tapSteps("S*3");
    const where = await game.player();
    await game.page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await game.page.waitForFunction(() => document.getElementById("screen").getBoundingClientRect().bottom <= innerHeight);
    await legible(game, "level 1 in landscape");
    const beside = await game.page.evaluate(() => ({
      screen: document.getElementById("screen").getBoundingClientRect().right,
      pad: document.querySelector("#pad .directions").getBoundingClientRect().left,
    }));
    assert.ok(beside.pad >= beside.screen, "the pad sits beside the screen");
    assert.deepEqual(await game.player(), where, "nothing was lost");
    await game.tapSteps("D*5");
    assert.deepEqual(await game.player(), { row: where.row, col: where.col + 10 });
  });
});
