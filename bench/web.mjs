// The web edition in headless Chromium: the page's load to the sign-in
// screen, a key event and a tap on the on-screen pad to its frame, drawn and
// painted, over 100 steps in level 1, and the size of the site's files.
// The page keeps no timings of its own: the benchmark puts its watch in
// before the page's scripts run, a press's time from the first listener of
// keydown or pointerdown, its frame from the page's show() (LiguangPage,
// which the game's script calls).
import { readdirSync, statSync } from "node:fs";
import { join } from "node:path";
import { Game, openSite, siteFolder } from "../tests/browser/site.mjs";

const keys = 100;

function sizeOf(folder) {
  let bytes = 0;
  for (const entry of readdirSync(folder, { withFileTypes: true })) {
    const path = join(folder, entry.name);
    bytes += entry.isDirectory() ? sizeOf(path) : statSync(path).size;
  }
  return bytes;
}

// In the page, before its scripts: the times from each press to the frame it
// changed, drawn and on the screen (the next paint).
function watchPressToFrame() {
  const watch = { drawn: [], shown: [], pressedAt: null };
  window.keyToFrame = watch;
  const pressed = () => (watch.pressedAt = performance.now());
  window.addEventListener("keydown", pressed, { capture: true });
  window.addEventListener("pointerdown", pressed, { capture: true });
  let page;
  Object.defineProperty(window, "LiguangPage", {
    configurable: true,
    get: () => page,
    set(value) {
      page = value;
      const show = page.show;
      page.show = function (...frame) {
        const before = window.liguang ? window.liguang.frames() : 0;
        show.apply(this, frame);
        if (watch.pressedAt === null || window.liguang.frames() === before) return;
        const pressedAt = watch.pressedAt;
        watch.drawn.push(performance.now() - pressedAt);
        requestAnimationFrame(() => watch.shown.push(performance.now() - pressedAt));
        watch.pressedAt = null;
      };
    },
  });
}

// Level 1 entered, its first frame painted: then 100 steps (right, left)
// by `step`, each timed from its event in the page to its frame.
async function timeSteps(game, what, step) {
  await game.step("Digit1");
  await game.press("Digit4");
  await game.waitFor("按任意键继续游戏", 30000);
  await game.step("Enter");
  await game.waitFor("我");
  const read = () => game.page.evaluate(() => ({ drawn: [...window.keyToFrame.drawn], shown: [...window.keyToFrame.shown] }));
  const painted = () => window.keyToFrame.shown.length === window.keyToFrame.drawn.length;
  await game.page.waitForFunction(painted);
  const start = await read();
  for (let n = 0; n < keys; ++n) await step(n % 2 ? "KeyA" : "KeyD");
  await game.page.waitForFunction(painted);
  const end = await read();
  for (const [name, part] of [["drawn on the canvas", "drawn"], ["on the screen (next paint)", "shown"]]) {
    const times = end[part].slice(start[part].length).sort((a, b) => a - b);
    if (times.length !== keys) throw new Error(`${keys} steps gave ${times.length} frames`);
    const median = (times[keys / 2 - 1] + times[keys / 2]) / 2;
    console.log(`web: ${what} to frame ${name}: median ${median.toFixed(2)} ms, worst of ${keys} ${times[keys - 1].toFixed(2)} ms`);
  }
}

const site = await openSite();
try {
  const game = await Game.open(site, { beforeLoad: watchPressToFrame });
  await game.waitFor("初始存档码");
  const loadMs = await game.page.evaluate(() => performance.now());
  console.log(`web: load to the sign-in screen: ${loadMs.toFixed(0)} ms`);
  await game.signIn("Q000");
  await timeSteps(game, "key", (code) => game.step(code));

  const phone = await Game.openPhone(site, { beforeLoad: watchPressToFrame });
  await phone.signIn("Q000");
  await timeSteps(phone, "tap on the pad", (code) => phone.tapStep(code));
  console.log(`web: site files: ${(sizeOf(siteFolder) / 1024).toFixed(0)} KiB`);
} finally {
  await site.close();
}
