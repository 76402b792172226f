// The page around the game: draws the console's cells, keeps the keys held
// and the presses not yet taken, shows the message box and the closing
// screen, keeps the save in IndexedDB. The game (game.js) calls LiguangPage.
"use strict";

// The Windows console's palette (Campbell), by attribute colour number.
const palette = [
  "#0c0c0c", "#0037da", "#13a10e", "#3a96dd", "#c50f1f", "#881798", "#c19c00", "#cccccc",
  "#767676", "#3b78ff", "#16c60c", "#61d6d6", "#e74856", "#b4009e", "#f9f1a5", "#f2f2f2",
];
const fontFamily = '"Noto Sans Mono CJK SC", "WenQuanYi Zen Hei Mono", "SimSun", monospace';
const announcementFiles = ["notice1.qmz", "notice2.qmz"];
const saveFolder = "/save";
const saveFile = saveFolder + "/userdata.txt";
const longestQueue = 32;
const longestFetch = 65536;

const $ = (id) => document.getElementById(id);
const canvas = $("screen");
const context = canvas.getContext("2d", { alpha: false });

// ---- the screen ----

const screen = { cells: new Uint32Array(0), rows: 0, cols: 0, cursor: null, drawn: [], cellWidth: 0 };

function layout() {
  const area = $("game");
  const ratio = window.devicePixelRatio || 1;
  // Below 6 pixels a Chinese character can no longer be read: the screen
  // then scrolls.
  const cssCell = Math.max(6, Math.min(area.clientWidth / screen.cols, area.clientHeight / (screen.rows * 2)));
  canvas.style.width = `${cssCell * screen.cols}px`;
  canvas.style.height = `${cssCell * 2 * screen.rows}px`;
  canvas.width = Math.round(cssCell * screen.cols * ratio);
  canvas.height = Math.round(cssCell * 2 * screen.rows * ratio);
  screen.cellWidth = canvas.width / screen.cols;
  screen.drawn = [];
}

function drawRow(row) {
  const { cells, cols, cellWidth } = screen;
  const cellHeight = canvas.height / screen.rows;
  const top = row * cellHeight;
  // Whole device pixels, each edge shared with the neighbour: no gaps, and
  // a row drawn again never paints over the next one.
  const rowTop = Math.round(top);
  const rowHeight = Math.round(top + cellHeight) - rowTop;
  context.font = `${Math.floor(cellHeight * 0.8)}px ${fontFamily}`;
  context.textBaseline = "middle";
  for (let col = 0; col < cols; ++col) {
    const at = (row * cols + col) * 2;
    const part = cells[at + 1] >>> 16;
    if (part === 0) continue;
    const attr = cells[at + 1] & 0xff;
    const slot = cellWidth * part;
    const left = col * cellWidth;
    context.fillStyle = palette[attr >> 4];
    context.fillRect(Math.round(left), rowTop, Math.round(left + slot) - Math.round(left), rowHeight);
    const point = cells[at];
    if (point === 32) continue;
    const glyph = String.fromCodePoint(point);
    const width = Math.min(context.measureText(glyph).width, slot);
    context.fillStyle = palette[attr & 15];
    context.fillText(glyph, left + (slot - width) / 2, top + cellHeight / 2, slot);
  }
  const cursor = screen.cursor;
  if (cursor.visible && cursor.row === row) {
    const attr = cells[(row * cols + cursor.col) * 2 + 1] & 0xff;
    context.fillStyle = palette[attr & 15];
    context.fillRect(cursor.col * cellWidth, top + cellHeight * 0.85, cellWidth, Math.max(1, cellHeight * 0.1));
  }
}

function rowKey(row) {
  const { cells, cols, cursor } = screen;
  const part = cells.subarray(row * cols * 2, (row + 1) * cols * 2);
  const mark = cursor.visible && cursor.row === row ? cursor.col : -1;
  return mark + ":" + part.join(",");
}

// What the screen shows, row by row, as the player reads it.
function screenRows() {
  const { cells, rows, cols } = screen;
  const result = [];
  for (let row = 0; row < rows; ++row) {
    let text = "";
    const attrs = [];
    for (let col = 0; col < cols; ++col) {
      const at = (row * cols + col) * 2;
      if (cells[at + 1] >>> 16 === 0) continue;
      text += String.fromCodePoint(cells[at]);
      attrs.push(cells[at + 1] & 0xff);
    }
    const kept = text.replace(/ +$/, "");
    result.push({ text: kept, attrs: attrs.slice(0, kept.length) });
  }
  return result;
}

// ---- the keys ----

const namedKeys = {
  ControlLeft: 17, ControlRight: 17, ShiftLeft: 16, ShiftRight: 16, AltLeft: 18, AltRight: 18,
  Enter: 13, NumpadEnter: 13, Backspace: 8, Tab: 9, Escape: 27, Space: 32,
};
const modifierVks = new Set([16, 17, 18]);
const modifierNames = new Set(["Control", "Shift", "Alt", "AltGraph", "Meta", "OS", "CapsLock", "NumLock", "ScrollLock", "Fn"]);

function vkOfCode(code) {
  if (/^Key[A-Z]$/.test(code)) return code.charCodeAt(3);
  if (/^Digit[0-9]$/.test(code)) return code.charCodeAt(5);
  return namedKeys[code] || 0;
}

const keys = { held: new Map(), presses: [], waiter: null, pressedAt: null };

function isHeld(vk) {
  for (const held of keys.held.values()) if (held === vk) return true;
  return false;
}

function onKeyDown(event) {
  if ($("box").open || page.ended) return;
  if (window.LiguangRecording && LiguangRecording.takeKey(event)) return;
  // The browser's own keys stay the browser's: F1..F12 (reload, full screen,
  // the developer tools).
  if (!/^F\d+$/.test(event.code)) event.preventDefault();
  const vk = vkOfCode(event.code);
  if (vk) keys.held.set(event.code, vk);
  if (modifierVks.has(vk) || modifierNames.has(event.key)) return;
  const printable = event.key.length === 1 && event.key >= " " && event.key <= "~" && !event.ctrlKey;
  const press = vk | (event.ctrlKey ? 0x100 : 0) | ((printable ? event.key.charCodeAt(0) : 0) << 16);
  keys.pressedAt = performance.now();
  if (keys.waiter) {
    const waiter = keys.waiter;
    keys.waiter = null;
    waiter(press);
  } else if (keys.presses.length < longestQueue) {
    keys.presses.push(press);
  }
}

function onKeyUp(event) {
  keys.held.delete(event.code);
}

function releaseAll() {
  keys.held.clear();
}

// ---- the save ----

function currentCode() {
  try {
    return FS.readFile(saveFile, { encoding: "utf8" }).split(/\r?\n/)[0].slice(0, 16);
  } catch {
    return "";
  }
}

function showCode() {
  $("code").value = currentCode() || "无";
}

function writeThrough() {
  return new Promise((done) => FS.syncfs(false, () => done()));
}

function mountSave() {
  FS.mkdir(saveFolder);
  FS.mount(IDBFS, {}, saveFolder);
  addRunDependency("save");
  FS.syncfs(true, () => {
    FS.chdir(saveFolder);
    showCode();
    removeRunDependency("save");
  });
}

function loadAnnouncements() {
  addRunDependency("announcements");
  FS.mkdirTree("/game/strings");
  const loads = announcementFiles.map(async (name) => {
    const answer = await fetch(`strings/${name}`);
    if (answer.ok) FS.writeFile(`/game/strings/${name}`, new Uint8Array(await answer.arrayBuffer()));
  });
  Promise.allSettled(loads).then(() => removeRunDependency("announcements"));
}

// ---- what the game calls ----

const page = {
  ended: false,
  frames: 0,
  waits: 0,
  keyToDrawn: [],
  keyToFrame: [],

  show(cells, rows, cols, cursorRow, cursorCol, cursorVisible) {
    const resized = rows !== screen.rows || cols !== screen.cols;
    screen.cells = cells.slice();
    screen.rows = rows;
    screen.cols = cols;
    screen.cursor = { row: cursorRow, col: cursorCol, visible: cursorVisible };
    if (resized) layout();
    let changed = false;
    for (let row = 0; row < rows; ++row) {
      const key = rowKey(row);
      if (screen.drawn[row] === key) continue;
      drawRow(row);
      screen.drawn[row] = key;
      changed = true;
    }
    if (!changed) return;
    ++page.frames;
    if (keys.pressedAt !== null) {
      // Drawn now; on the screen when the browser next paints.
      const pressedAt = keys.pressedAt;
      page.keyToDrawn.push(performance.now() - pressedAt);
      requestAnimationFrame(() => page.keyToFrame.push(performance.now() - pressedAt));
      keys.pressedAt = null;
    }
    const text = screenRows().map((row) => row.text).join("\n").replace(/\n+$/, "");
    if ($("screen-text").textContent !== text) $("screen-text").textContent = text;
  },

  nextPress() {
    ++page.waits;
    if (keys.presses.length) return Promise.resolve(keys.presses.shift());
    return new Promise((done) => (keys.waiter = done));
  },

  isHeld,

  // A Ctrl+Z waiting among the presses is taken out, so it ends no later
  // wait; else Ctrl and Z held now.
  takeSkip() {
    const at = keys.presses.findIndex((press) => (press & 0xff) === 90 && press & 0x100);
    if (at >= 0) {
      keys.presses.splice(at, 1);
      return true;
    }
    return isHeld(17) && isHeld(90);
  },

  messageBox(caption, text) {
    const box = $("box");
    $("box-caption").textContent = caption;
    $("box-text").textContent = text;
    releaseAll();
    box.showModal();
    return new Promise((done) => box.addEventListener("close", () => done(), { once: true }));
  },

  async fetchToFile(path, file, limitMs) {
    try {
      FS.unlink(file);
    } catch {}
    const address = new URL(path, document.baseURI);
    if (!path || address.origin !== location.origin) return;
    const stop = new AbortController();
    const timer = setTimeout(() => stop.abort(), limitMs);
    try {
      const answer = await fetch(address, { signal: stop.signal, cache: "no-store" });
      if (!answer.ok) return;
      const body = await answer.arrayBuffer();
      if (body.byteLength <= longestFetch) FS.writeFile(file, new Uint8Array(body));
    } catch {
      // No answer in time, or none at all: the file stays missing.
    } finally {
      clearTimeout(timer);
    }
  },

  open(url) {
    window.open(url, "_blank", "noopener");
  },

  saved() {
    showCode();
    writeThrough();
  },

  async end(status) {
    await writeThrough();
    page.ended = true;
    releaseAll();
    $("status").value = String(status);
    $("closing").hidden = false;
    $("again").focus();
  },
};
window.LiguangPage = page;

// For tests and screen readers: what the player sees, and the keys held.
window.liguang = {
  screen: screenRows,
  held: () => [...new Set(keys.held.values())].sort((a, b) => a - b),
  frames: () => page.frames,
  waits: () => page.waits,
  keyToDrawn: () => page.keyToDrawn.slice(),
  keyToFrame: () => page.keyToFrame.slice(),
};

// ---- the page ----

async function enterFullScreen() {
  try {
    await document.documentElement.requestFullscreen({ navigationUI: "hide" });
    if (navigator.keyboard && navigator.keyboard.lock) await navigator.keyboard.lock();
  } catch {
    // The browser refused; the page goes on as it was.
  }
}

window.addEventListener("keydown", onKeyDown);
window.addEventListener("keyup", onKeyUp);
window.addEventListener("blur", releaseAll);
document.addEventListener("visibilitychange", () => document.hidden && releaseAll());
window.addEventListener("resize", () => {
  if (!screen.rows) return;
  layout();
  page.show(screen.cells, screen.rows, screen.cols, screen.cursor.row, screen.cursor.col, screen.cursor.visible);
});
window.addEventListener("beforeunload", (event) => {
  if (page.ended) return;
  event.preventDefault();
  event.returnValue = "";
});
const windowedHint = $("hint").textContent;
document.addEventListener("fullscreenchange", () => {
  const locked = document.fullscreenElement && navigator.keyboard && navigator.keyboard.lock;
  $("hint").textContent = locked ? "全屏中:Ctrl+W 向上射击;按住 Esc 退出全屏。" : windowedHint;
});
$("full").addEventListener("click", () => {
  enterFullScreen();
  $("full").blur();
});
$("copy").addEventListener("click", () => {
  const code = currentCode();
  if (code && navigator.clipboard) navigator.clipboard.writeText(code);
  $("copy").blur();
});
$("again").addEventListener("click", () => location.reload());

var Module = {
  preRun: [mountSave, loadAnnouncements, () => window.LiguangRecording && LiguangRecording.prepare()],
  printErr: (text) => console.error(text),
};
