// Serves the built site on 127.0.0.1 with Python's http.server and drives
// Debian's Chromium headless over it: the harness of the browser tests and
// the benchmarks.
import { spawn } from "node:child_process";
import { once } from "node:events";
import { mkdtempSync, rmSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

const here = dirname(fileURLToPath(import.meta.url));
export const siteFolder = process.env.LIGUANG_SITE || join(here, "..", "..", "build-web", "site");
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
const waitLimitMs = 15000;
export const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

async function freePort() {
  const probe = createServer();
  probe.listen(0, "127.0.0.1");
  await once(probe, "listening");
  const { port } = probe.address();
  probe.close();
  await once(probe, "close");
  return port;
}

// The server answers once it prints its first request line; until then the
// page is asked again.
async function serve(folder) {
  const port = await freePort();
  const server = spawn("python3", ["-m", "http.server", String(port), "--bind", "127.0.0.1", "--directory", folder], {
    stdio: ["ignore", "ignore", "pipe"],
  });
  server.stderr.resume();
  const address = `http://127.0.0.1:${port}/`;
  const deadline = Date.now() + waitLimitMs;
  for (;;) {
    try {
      const answer = await fetch(address);
      if (answer.ok) break;
    } catch {
      if (Date.now() > deadline) {
        // A server left running would keep the tests' process from ending.
        server.kill();
        throw new Error(`the site server did not answer on ${address}`);
      }
      await new Promise((next) => setTimeout(next, 50));
    }
  }
  return { server, address };
}

// Another site on another port, serving `folder`, by the name "localhost"
// where the game's site is 127.0.0.1: a site of its own for the browser,
// as a game portal that frames the page.
export async function serveOtherSite(folder) {
  const { server, address } = await serve(folder);
  return {
    address: address.replace("127.0.0.1", "localhost"),
    async close() {
      if (server.exitCode !== null || server.signalCode !== null) return;
      server.kill();
      await once(server, "exit");
    },
  };
}

// The built site, or a copy of it in `folder`.
export async function openSite({ folder = siteFolder } = {}) {
  const { server, address } = await serve(folder);
  const profile = mkdtempSync(join(tmpdir(), "liguang-chromium-"));
  const args = [
    "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
    "--disable-gpu", "--window-size=1280,900",
  ];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  let browser;
  try {
    browser = await puppeteer.launch({ executablePath: chromium, headless: true, args, userDataDir: profile });
  } catch (error) {
    server.kill();
    rmSync(profile, { recursive: true, force: true });
    throw error;
  }
  return {
    address,
    browser,
    // The site's server goes away: the network is gone for the page.
    async stopServing() {
      if (server.exitCode !== null || server.signalCode !== null) return;
      server.kill();
      await once(server, "exit");
    },
    async close() {
      try {
        await browser.close();
      } finally {
        server.kill();
        rmSync(profile, { recursive: true, force: true });
      }
    },
  };
}

// A page of the game: its screen read as the player sees it.
export class Game {
  constructor(page) {
    this.page = page;
    page.on("dialog", (dialog) => dialog.accept());
  }

  // A page in a browser context of its own (its own IndexedDB), or in the
  // one given; `beforeLoad` runs in the page before any of its scripts.
  static async open(site, { context, beforeLoad } = {}) {
    const own = context || (await site.browser.createBrowserContext());
    const page = await own.newPage();
    if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
    const game = new Game(page);
    await page.goto(site.address);
    return game;
  }

  // A page as a phone opens it: 390 x 844 unless told, touch, no keyboard.
  static async openPhone(site, { beforeLoad, context, viewport = phone } = {}) {
    const own = context || (await site.browser.createBrowserContext());
    const page = await own.newPage();
    await page.setViewport(viewport);
    if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
    const game = new Game(page);
    await page.goto(site.address);
    return game;
  }

  status() {
    return this.page.evaluate(() => window.liguang.status());
  }

  view() {
    return this.page.evaluate(() => window.liguang.view());
  }

  async touchSession() {
    if (!this.cdp) {
      this.cdp = await this.page.createCDPSession();
      this.fingers = new Map();
    }
    return this.cdp;
  }

  // Where a finger goes on an element: its middle.
  async middleOf(selector) {
    const box = await this.page.$eval(selector, (element) => {
      const { x, y, width, height } = element.getBoundingClientRect();
      return { x: x + width / 2, y: y + height / 2 };
    });
    return box;
  }

  // Touch events as CDP takes them: touchStart with every finger down,
  // touchEnd with the finger lifted.
  static touchPoint([id, at]) {
    return { ...at, id, radiusX: 4, radiusY: 4, force: 1 };
  }

  async fingerDown(selector, finger = 1) {
    const cdp = await this.touchSession();
    this.fingers.set(finger, await this.middleOf(selector));
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [...this.fingers].map(Game.touchPoint) });
  }

  async fingerMove(finger, to) {
    const cdp = await this.touchSession();
    this.fingers.set(finger, to);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [...this.fingers].map(Game.touchPoint) });
  }

  async fingerUp(finger = 1) {
    const cdp = await this.touchSession();
    const lifted = [finger, this.fingers.get(finger)];
    this.fingers.delete(finger);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [Game.touchPoint(lifted)] });
  }

  async tap(selector) {
    await this.fingerDown(selector, 1);
    await this.fingerUp(1);
  }

  // The on-screen key that holds these keys ("KeyD KeyS", "Digit1").
  static key(codes) {
    return `#pad button[data-keys="${codes}"]`;
  }

  // Taps an on-screen key and waits until the game has taken the press.
  async tapStep(codes) {
    const before = await this.waits();
    await this.tap(Game.key(codes));
    await this.page.waitForFunction((count) => window.liguang.waits() > count, { timeout: waitLimitMs }, before);
  }

  async tapSteps(script) {
    for (const token of script.split(" ").filter(Boolean)) {
      const [name, times] = token.split("*");
      for (let n = 0; n < Number(times || 1); ++n) await this.tapStep(name.split("+").map(codeOf).join(" "));
    }
  }

  // Types into the page's text field as the phone's keyboard does, and
  // submits with its 确定 button.
  async typeOnPhone(text) {
    await this.page.waitForSelector("#answer", { visible: true });
    await this.tap("#answer");
    const cdp = await this.touchSession();
    await cdp.send("Input.insertText", { text });
  }

  async submitOnPhone() {
    await this.tap("#typing button[type=submit]");
  }

  async answerOnPhone(text) {
    await this.typeOnPhone(text);
    await this.submitOnPhone();
  }

  codes() {
    return this.page.evaluate(() => window.liguang.codes());
  }

  // The page's text outside the game's screen, as the player reads it.
  pageText(selector) {
    return this.page.$eval(selector, (element) => element.innerText);
  }

  isShown(selector) {
    return this.page.$eval(selector, (element) => element.checkVisibility());
  }

  storedRecords() {
    return storedRecords(this.page);
  }

  screen() {
    return this.page.evaluate(() => window.liguang.screen());
  }

  async text() {
    return (await this.screen()).map((row) => row.text).join("\n");
  }

  // Waits until the screen shows this text (or matches this pattern).
  async waitFor(wanted, limitMs = waitLimitMs) {
    const source = wanted instanceof RegExp ? [wanted.source, wanted.flags] : null;
    try {
      await this.page.waitForFunction(
        (plain, pattern) => {
          const text = window.liguang.screen().map((row) => row.text).join("\n");
          return pattern ? new RegExp(...pattern).test(text) : text.includes(plain);
        },
        { timeout: limitMs, polling: "raf" },
        source ? null : wanted,
        source,
      );
    } catch (error) {
      throw new Error(`the screen never showed ${wanted}; it shows:\n${await this.text()}`, { cause: error });
    }
  }

  // The row that holds this text, and its attributes.
  async rowWith(wanted) {
    const row = (await this.screen()).find((candidate) => candidate.text.includes(wanted));
    if (!row) throw new Error(`no row shows ${wanted}; the screen:\n${await this.text()}`);
    return row;
  }

  frames() {
    return this.page.evaluate(() => window.liguang.frames());
  }

  waits() {
    return this.page.evaluate(() => window.liguang.waits());
  }

  // Presses a key (or chord) and waits until the game has taken it and
  // waits for the next one.
  async step(...codes) {
    const before = await this.waits();
    await this.press(...codes);
    await this.page.waitForFunction((count) => window.liguang.waits() > count, { timeout: waitLimitMs }, before);
  }

  async steps(script) {
    for (const token of script.split(" ").filter(Boolean)) {
      const [codes, times] = token.split("*");
      for (let n = 0; n < Number(times || 1); ++n) await this.step(...codes.split("+").map(codeOf));
    }
  }

  // Signs in with a code, declining the network, and waits for the home screen.
  async signIn(code) {
    await this.waitFor("初始存档码");
    await this.answer(code);
    await this.waitFor("是否允许游戏访问您的网络");
    await this.answer("0");
    await this.waitFor("请选择想要游玩的章节");
  }

  // The same on a phone, with the on-screen keys.
  async signInByTouch(code) {
    await this.waitFor("初始存档码");
    await this.answerOnPhone(code);
    await this.waitFor("是否允许游戏访问您的网络");
    await this.answerOnPhone("0");
    await this.waitFor("请选择想要游玩的章节");
  }

  // From the home screen into level 1, past its banner and its story.
  async enterLevel1() {
    await this.step("Digit1");
    await this.press("Digit4");
    await this.waitFor("游戏将在3秒后开始");
    await this.waitFor("按任意键继续游戏", 30000);
    await this.step("Enter");
    await this.waitFor("我");
  }

  // Where the player (我) stands: the screen row and the cell column.
  async player() {
    const rows = await this.screen();
    for (let row = 0; row < rows.length; ++row) {
      const at = rows[row].text.indexOf("我");
      if (at >= 0) return { row, col: cellsOf(rows[row].text.slice(0, at)) };
    }
    throw new Error(`the player is not on the screen:\n${await this.text()}`);
  }

  // Shows a frame of these rows as the game draws one (each Chinese
  // character two cells wide), the cursor hidden on the row given, and
  // answers the page's scroll of the screen after it.
  drawFrame(rows, { cols = 80, cursorRow = rows.length - 1 } = {}) {
    return this.page.evaluate((texts, width, cursor) => {
      const cells = new Uint32Array(texts.length * width * 2);
      texts.forEach((text, row) => {
        let col = 0;
        for (const character of text) {
          const wide = character.codePointAt(0) > 0x7f;
          cells.set([character.codePointAt(0), 7 | ((wide ? 2 : 1) << 16)], (row * width + col) * 2);
          if (wide) cells.set([32, 7], (row * width + col + 1) * 2);
          col += wide ? 2 : 1;
        }
        for (; col < width; ++col) cells.set([32, 7 | (1 << 16)], (row * width + col) * 2);
      });
      LiguangPage.show(cells, texts.length, width, cursor, 0, false, 99);
      const area = document.getElementById("game");
      return { scrollLeft: area.scrollLeft, clientWidth: area.clientWidth, scrollWidth: area.scrollWidth, page: document.documentElement.scrollWidth };
    }, rows, cols, cursorRow);
  }

  // Presses and lets go of one key ("KeyA", "Digit1", "Enter"), or a chord
  // such as ["ControlLeft", "KeyZ"]: held in order, let go in reverse.
  async press(...codes) {
    for (const code of codes) await this.page.keyboard.down(keyOf(code));
    for (const code of [...codes].reverse()) await this.page.keyboard.up(keyOf(code));
  }

  async down(code) {
    await this.page.keyboard.down(keyOf(code));
  }

  async up(code) {
    await this.page.keyboard.up(keyOf(code));
  }

  async type(text) {
    for (const character of text) await this.page.keyboard.press(character);
  }

  // Types a line into the game's echo line and ends it with Enter.
  async answer(text) {
    await this.type(text);
    await this.press("Enter");
  }
}

// Cells a text fills: a Chinese character two, anything else one.
export function cellsOf(text) {
  let cells = 0;
  for (const character of text) cells += character.codePointAt(0) > 0x7f ? 2 : 1;
  return cells;
}

// "D", "7", "Ctrl", "Enter" as KeyboardEvent codes.
function codeOf(name) {
  if (/^[A-Z]$/.test(name)) return `Key${name}`;
  if (/^[0-9]$/.test(name)) return `Digit${name}`;
  if (name === "Ctrl") return "ControlLeft";
  return name;
}

// puppeteer names keys by their `key`; letters and digits go as the keys
// that type them, so KeyboardEvent.code is KeyX and DigitN.
function keyOf(code) {
  const letter = /^Key([A-Z])$/.exec(code);
  if (letter) return letter[1].toLowerCase();
  const digit = /^Digit([0-9])$/.exec(code);
  if (digit) return digit[1];
  return code;
}

// Storage refused as Firefox refuses it (with cookies blocked, or in
// another site's frame): reading indexedDB throws, and so do the locks, the
// service worker and a new BroadcastChannel. For `beforeLoad`.
export function storageThrows() {
  const refuse = () => {
    throw new DOMException("The operation is insecure.", "SecurityError");
  };
  for (const owner of [window, Window.prototype]) {
    try {
      Object.defineProperty(owner, "indexedDB", { get: refuse, configurable: true });
    } catch {
      // Not defined there in this browser.
    }
  }
  for (const name of ["serviceWorker", "locks"]) Object.defineProperty(Navigator.prototype, name, { get: refuse, configurable: true });
  window.BroadcastChannel = function BroadcastChannel() {
    refuse();
  };
}

// What this site's IndexedDB holds: the kept codes by key, and the records
// set aside.
export function storedRecords(page) {
  return page.evaluate(async () => {
    const database = await new Promise((done, fail) => {
      const request = indexedDB.open("liguang");
      request.onsuccess = () => done(request.result);
      request.onerror = () => fail(request.error);
    });
    const all = (store, what) =>
      new Promise((done, fail) => {
        const request = database.transaction(store).objectStore(store)[what]();
        request.onsuccess = () => done(request.result);
        request.onerror = () => fail(request.error);
      });
    const result = { codes: {}, setAside: [] };
    if (database.objectStoreNames.contains("codes")) {
      const keys = await all("codes", "getAllKeys");
      const values = await all("codes", "getAll");
      keys.forEach((key, at) => (result.codes[key] = values[at]));
      result.setAside = await all("set-aside", "getAll");
    }
    database.close();
    return result;
  });
}

// Puts records into the site's IndexedDB before the game's page opens, on a
// page of the site that is not the game: `codes` into the page's store of
// codes (key and value as given), `aside` into its records set aside,
// `earlier` as the file of the page's earlier save (emscripten's IDBFS).
// The database is made at `version` with only the `stores` named, as
// another version of the page may have left it.
export async function seedStorage(site, context, { codes = [], aside = [], earlier = null, version = 1, stores = ["codes", "set-aside"] }) {
  const page = await context.newPage();
  await page.goto(new URL("version.js", site.address).href);
  await page.evaluate(async (records, asideRecords, earlierFile, version, stores) => {
    const opened = (request, upgrade) =>
      new Promise((done, fail) => {
        request.onupgradeneeded = () => upgrade(request.result);
        request.onsuccess = () => done(request.result);
        request.onerror = () => fail(request.error);
      });
    const written = (transaction) =>
      new Promise((done, fail) => {
        transaction.oncomplete = () => done();
        transaction.onerror = () => fail(transaction.error);
      });
    const database = await opened(indexedDB.open("liguang", version), (db) => {
      if (stores.includes("codes")) db.createObjectStore("codes");
      if (stores.includes("set-aside")) db.createObjectStore("set-aside", { autoIncrement: true });
    });
    if (stores.length) {
      const transaction = database.transaction(stores, "readwrite");
      for (const [key, value] of records) transaction.objectStore("codes").put(value, key);
      for (const record of asideRecords) transaction.objectStore("set-aside").add(record);
      await written(transaction);
    }
    database.close();
    if (!earlierFile) return;
    const old = await opened(indexedDB.open("/save", 21), (db) => db.createObjectStore("FILE_DATA"));
    const oldWrite = old.transaction("FILE_DATA", "readwrite");
    const timestamp = earlierFile.time === null ? "damaged" : new Date(earlierFile.time);
    oldWrite.objectStore("FILE_DATA").put({ timestamp, mode: 33206, contents: new TextEncoder().encode(earlierFile.text) }, "/save/userdata.txt");
    await written(oldWrite);
    old.close();
  }, codes, aside, earlier, version, stores);
  await page.close();
}
