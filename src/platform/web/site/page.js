// The page around the game: keeps the keys held and the presses not yet
// taken, tells a screen reader what changed, shows the message box and the
// closing screen, keeps the save (saves.js), lets one tab play at a time and
// tells the player what state the page is in. The screen is drawn by
// screen.js, the touch keys are touch.js's. The game (game.js) calls
// LiguangPage.
"use strict";

const announcementFiles = ["notice1.qmz", "notice2.qmz"];
// Room for a stored code used at the sign-in: the longest line erased,
// the code typed and Enter.
const longestAnswer = 64;
const longestQueue = 2 * longestAnswer + 1;
const longestFetch = 65536;
const longestSaveFile = 64;

// ---- the page's state: "loading", "running", "elsewhere", "ended", "failed" ----

// What the browser has of the storage, the locks and the service worker,
// or null where reading it throws (storage refused, in some browsers).
function guarded(read) {
  try {
    return read() || null;
  } catch {
    return null;
  }
}

const state = { status: "loading", frozen: false };

function setStatus(status) {
  state.status = status;
  document.body.dataset.status = status;
}

function showTrouble(text) {
  setStatus("failed");
  const line = $("loading-line");
  line.textContent = text;
  line.classList.add("trouble");
  $("title").classList.remove("reader-only");
  $("loading").prepend($("title"));
  $("loading").hidden = false;
  canvas.hidden = true;
}

function note(text) {
  const line = $("note");
  line.textContent = line.textContent ? `${line.textContent} ${text}` : text;
  line.hidden = false;
}

// ---- what a screen reader is told: the rows that changed, not the screen ----

// Pending: the newest text of each changed row, and typed answers.
// framesAtPress: the frames drawn when the last press was given, until the
// game waits again.
const spoken = { rows: [], pending: new Map(), lastAt: -Infinity, pressedSince: false, timer: null, framesAtPress: -1 };

function speak() {
  spoken.timer = null;
  if (!spoken.pending.size) return;
  $("screen-text").textContent = [...spoken.pending.values()].join("\n");
  spoken.pending.clear();
  spoken.lastAt = performance.now();
  spoken.pressedSince = false;
}

// At most one announcement a second, and one more for each key press.
function speakSoon() {
  if (spoken.timer !== null || !spoken.pending.size) return;
  const wait = spoken.pressedSince ? 0 : Math.max(0, spoken.lastAt + 1000 - performance.now());
  spoken.timer = setTimeout(speak, wait);
}

// In a level the map's rows are told by what stands beside 我 and what
// changed (map_words.js), the rows around it as they are.
function noteChangedRows() {
  const rows = screenRows().map((row) => row.text);
  const typingRow = typing.active && screen.cursor ? screen.cursor.row : -1;
  const map = mapWords.find(rows);
  const onMap = (row) => map && row >= map.top && row <= map.bottom;
  rows.forEach((text, row) => {
    if (row !== typingRow && !onMap(row) && text.trim() && text !== spoken.rows[row]) spoken.pending.set(row, text);
  });
  spoken.rows = rows;
  if (typingRow >= 0) spoken.rows[typingRow] = undefined;
  if (!map) mapWords.forget();
  if (map) keepInView(map.row, map.col);
  const told = map ? mapWords.news(map) : "";
  if (told) {
    spoken.pending.delete("map");
    spoken.pending.set("map", told);
  }
  $("read-map").hidden = !map;
  speakSoon();
}

// A press the game took in a level that changed nothing on the screen.
function tellUnmovedStep() {
  const pressed = spoken.framesAtPress;
  spoken.framesAtPress = -1;
  if (pressed !== page.frames) return;
  const map = mapWords.find(screenRows().map((row) => row.text));
  if (!map) return;
  spoken.pending.set("map", mapWords.unmoved(map));
  speakSoon();
}

// The whole map, told at once (the 读出整张地图 button, or Alt+M).
function tellWholeMap() {
  const map = mapWords.find(screenRows().map((row) => row.text));
  if (!map) return;
  spoken.pending.set("whole map", mapWords.whole(map));
  clearTimeout(spoken.timer);
  speak();
}

// ---- the keys ----

const namedKeys = {
  ControlLeft: 17, ControlRight: 17, ShiftLeft: 16, ShiftRight: 16, AltLeft: 18, AltRight: 18,
  Enter: 13, NumpadEnter: 13, Backspace: 8, Escape: 27, Space: 32,
};
const modifierVks = new Set([16, 17, 18]);
const modifierNames = new Set(["Control", "Shift", "Alt", "AltGraph", "Meta", "OS", "CapsLock", "NumLock", "ScrollLock", "Fn"]);
const vkEnter = 13;

function vkOfCode(code) {
  if (/^Key[A-Z]$/.test(code)) return code.charCodeAt(3);
  if (/^Digit[0-9]$/.test(code)) return code.charCodeAt(5);
  return namedKeys[code] || 0;
}

const keys = { held: new Map(), presses: [], waiter: null };

function isHeld(vk) {
  for (const held of keys.held.values()) if (held === vk) return true;
  return false;
}

// A press for the game: its key code, bit 8 for Ctrl, its typed ASCII
// character from bit 16.
function givePress(vk, ctrl, typedChar) {
  if (state.frozen) return;
  const press = vk | (ctrl ? 0x100 : 0) | ((typedChar ? typedChar.charCodeAt(0) : 0) << 16);
  spoken.pressedSince = true;
  spoken.framesAtPress = page.frames;
  if (leavesProgress()) progress.unsaved = true;
  if (typing.active) followTypedLine(vk, typedChar);
  if (keys.waiter) {
    const waiter = keys.waiter;
    keys.waiter = null;
    waiter(press);
  } else if (keys.presses.length < longestQueue) {
    keys.presses.push(press);
  }
}

// A press may change progress anywhere but at the sign-in, on the home
// screen and on the screen where the game has just saved.
function leavesProgress() {
  if (screen.clears === progress.savedOnClear) return false;
  return !screenShows("初始存档码") && !screenShows("请选择想要游玩的章节");
}

// Every key the game reads goes to the game, wherever the focus is, but
// for what a text field types and the Enter or Space that works a control
// reached by the keyboard; Tab moves between the screen and the controls
// (the game reads no Tab).
function forTheGame(event) {
  if (event.code === "Tab" || /^F\d+$/.test(event.code)) return false;
  const target = event.target;
  if (!(target instanceof Element)) return true;
  if (target.closest("input, textarea, select, [contenteditable], dialog")) return false;
  const works = event.key === "Enter" || event.key === " ";
  return !(works && target.closest("button, summary, a"));
}

function onKeyDown(event) {
  if ($("box").open) return;
  if (event.altKey && event.code === "KeyM" && state.status === "running") {
    event.preventDefault();
    return tellWholeMap();
  }
  if (window.LiguangRecording && LiguangRecording.takeKey(event)) return;
  if (state.status !== "running" || !forTheGame(event)) return;
  event.preventDefault();
  const vk = vkOfCode(event.code);
  if (vk) keys.held.set(event.code, vk);
  if (modifierVks.has(vk) || modifierNames.has(event.key)) return;
  const printable = event.key.length === 1 && event.key >= " " && event.key <= "~" && !event.ctrlKey;
  givePress(vk, event.ctrlKey, printable ? event.key : "");
}

function onKeyUp(event) {
  keys.held.delete(event.code);
}

function releaseAll() {
  keys.held.clear();
}

// ---- typed answers, and the stored code at the sign-in ----

// The game's answer line as the presses given have left it: its length,
// so that a stored code replaces what is on it.
const typing = { active: false, length: 0 };

function followTypedLine(vk, typedChar) {
  if (vk === vkEnter) typing.length = 0;
  else if (vk === namedKeys.Backspace) typing.length = Math.max(0, typing.length - 1);
  else if (typedChar) typing.length = Math.min(longestAnswer, typing.length + 1);
}

// The sign-in's prompt: the stored codes can be used there.
function atSignIn() {
  if (!typing.active || !screen.cursor) return false;
  const rows = screenRows();
  for (let row = screen.cursor.row - 1; row >= 0; --row) {
    if (rows[row].text.trim()) return rows[row].text.includes("初始存档码");
  }
  return false;
}

// Types a code into the game's line and ends it, as the player would.
// The key that types a character: a letter's or a digit's, else none.
function vkOfCharacter(character) {
  if (/^[a-z]$/i.test(character)) return character.toUpperCase().charCodeAt(0);
  if (/^[0-9]$/.test(character)) return character.charCodeAt(0);
  return 0;
}

function typeAnswer(text) {
  touch.clearField();
  while (typing.length > 0) givePress(namedKeys.Backspace, false, "");
  for (const character of text) givePress(vkOfCharacter(character), false, character);
  givePress(vkEnter, false, "");
  canvas.focus();
}

function showStoredCodeOffer() {
  const newest = progress.codes[0];
  const offered = atSignIn() && newest && state.status === "running";
  $("stored").hidden = !offered;
  if (offered) $("newest-code").textContent = newest.code;
  for (const use of document.querySelectorAll("#code-list .use")) use.disabled = !atSignIn();
}

// ---- the save ----

const progress = { codes: [], storage: true, lastSaveFailed: false, unsaved: false, savedOnClear: -1 };

function showCodes() {
  const newest = progress.codes[0];
  $("code").value = newest ? newest.code : "无";
  const list = $("code-list");
  list.replaceChildren(
    ...progress.codes.map(({ code, savedAt }) => {
      const item = document.createElement("li");
      const shown = document.createElement("code");
      shown.textContent = code;
      const when = document.createElement("time");
      if (savedAt > 0) {
        when.dateTime = new Date(savedAt).toISOString();
        when.textContent = new Date(savedAt).toLocaleString("zh-CN");
      } else {
        when.textContent = "时间不明";
      }
      const use = document.createElement("button");
      use.type = "button";
      use.className = "use";
      use.textContent = "用这个码登录";
      use.addEventListener("click", () => atSignIn() && typeAnswer(code));
      const copy = document.createElement("button");
      copy.type = "button";
      copy.textContent = "复制";
      copy.addEventListener("click", () => copyCode(code, copy, shown));
      item.append(shown, " ", when, " ", use, " ", copy);
      return item;
    }),
  );
  $("codes").hidden = progress.codes.length === 0;
  showStoredCodeOffer();
}

const storageRefusedNote = "这个浏览器不保存存档(存储被拒绝):每次存档后请记下存档码。";

async function loadCodes() {
  if (!progress.storage) {
    note(storageRefusedNote);
    return showCodes();
  }
  try {
    const { codes, setAside } = await saves.load();
    progress.codes = codes;
    if (setAside) note(`浏览器里有 ${setAside} 条存档记录已损坏,已搁置不用。`);
  } catch {
    progress.storage = false;
    note(storageRefusedNote);
  }
  showCodes();
}

// The game's save, its bytes as the game writes them: kept in IndexedDB and
// only then shown. Answers 0, or why it failed.
async function storeSave(bytes) {
  const code = String.fromCharCode(...bytes.subarray(0, longestSaveFile)).split(/\r?\n/)[0];
  let savedAt;
  try {
    savedAt = await saves.keep(code);
  } catch (error) {
    progress.lastSaveFailed = true;
    if (!progress.storage) return saves.refused;
    return saves.failureOf(error);
  }
  progress.lastSaveFailed = false;
  progress.unsaved = false;
  progress.savedOnClear = screen.clears;
  const others = progress.codes.filter((kept) => kept.code !== code);
  progress.codes = [{ code, savedAt }, ...others].slice(0, saves.codesKept);
  showCodes();
  return 0;
}

// "已复制" once copied; where the clipboard cannot be used, the code is
// selected for the player to copy by hand.
async function copyCode(code, button, shown) {
  const label = button.textContent;
  try {
    if (!navigator.clipboard || !window.isSecureContext) throw new Error("no clipboard");
    await navigator.clipboard.writeText(code);
    button.textContent = "已复制";
  } catch {
    const range = document.createRange();
    range.selectNodeContents(shown);
    getSelection().removeAllRanges();
    getSelection().addRange(range);
    button.textContent = "已选中,请手动复制";
  }
  setTimeout(() => (button.textContent = label), 2000);
}

// The page's files, by their names in the game's folder: the announcement
// files, fetched before the game starts.
const files = new Map();

function loadAnnouncements() {
  return Promise.allSettled(announcementFiles.map(async (name) => {
    const answer = await fetch(`strings/${name}`);
    if (answer.ok) files.set(`strings/${name}`, new Uint8Array(await answer.arrayBuffer()));
  }));
}

// ---- one tab plays ----

const lockName = "liguang-game";

function stopHere() {
  state.frozen = true;
  releaseAll();
  keys.waiter = null;
  setStatus("elsewhere");
  $("elsewhere-text").textContent = "游戏已转到本网站的另一个标签页,这里的游戏已停止。";
  $("elsewhere").hidden = false;
  $("stored").hidden = true;
  touch.showField(false);
}

// Holds the game's lock for the page's life; a tab that takes it over
// (steal) ends the game here. A browser that refuses the lock itself
// (storage refused) lets the game play unclaimed.
function claimGame(steal) {
  return new Promise((granted) => {
    const how = steal ? { steal: true } : { ifAvailable: true };
    let held = false;
    const lost = () => {
      if (!held) return granted(true);
      if (state.status === "running" || state.status === "loading") stopHere();
    };
    try {
      navigator.locks
        .request(lockName, how, (lock) => {
          held = Boolean(lock);
          granted(held);
          return lock ? new Promise(() => {}) : undefined;
        })
        .catch(lost);
    } catch {
      lost();
    }
  });
}

// Without Web Locks (a site not served over HTTPS) the tabs ask each other:
// a tab that holds the game answers every new tab, and stops when one
// takes it over.
const channelClaim = { holding: false, channel: null };

function claimByChannel(steal) {
  if (!channelClaim.channel) {
    channelClaim.channel = new BroadcastChannel(lockName);
    channelClaim.channel.addEventListener("message", ({ data }) => {
      if (!channelClaim.holding) return;
      if (data === "who plays") channelClaim.channel.postMessage("playing");
      if (data === "take over" && (state.status === "running" || state.status === "loading")) {
        channelClaim.holding = false;
        stopHere();
      }
    });
  }
  const channel = channelClaim.channel;
  if (steal) {
    channel.postMessage("take over");
    channelClaim.holding = true;
    return Promise.resolve(true);
  }
  return new Promise((granted) => {
    let answered = false;
    const listen = ({ data }) => data === "playing" && (answered = true);
    channel.addEventListener("message", listen);
    channel.postMessage("who plays");
    setTimeout(() => {
      channel.removeEventListener("message", listen);
      channelClaim.holding = !answered;
      granted(!answered);
    }, 300);
  });
}

// Settles once this tab may play.
// Where the browser refuses storage, reading navigator.locks may throw,
// and so may making a BroadcastChannel: the game then plays unclaimed.
function canAskTheTabs() {
  try {
    new BroadcastChannel(lockName).close();
    return true;
  } catch {
    return false;
  }
}

function claimTheGame() {
  const claim = guarded(() => navigator.locks) ? claimGame : canAskTheTabs() ? claimByChannel : null;
  if (!claim) return Promise.resolve();
  const takeOver = location.hash === "#play-here";
  if (takeOver) history.replaceState(null, "", location.pathname + location.search);
  return new Promise((start) => {
    const startHere = () => {
      $("elsewhere").hidden = true;
      start();
    };
    claim(takeOver).then((granted) => {
      if (granted) return startHere();
      setStatus("elsewhere");
      $("elsewhere").hidden = false;
      $("play-here").onclick = () => claim(true).then(() => {
        setStatus("loading");
        startHere();
      });
    });
  });
}

// ---- what the game calls ----

const page = {
  frames: 0,
  waits: 0,

  show(cells, rows, cols, cursorRow, cursorCol, cursorVisible, clears) {
    if (state.frozen) return;
    if (state.status === "loading") started();
    const resized = rows !== screen.rows || cols !== screen.cols;
    const cleared = clears !== screen.clears;
    screen.cells = cells === screen.cells ? cells : cells.slice();
    screen.rows = rows;
    screen.cols = cols;
    screen.clears = clears;
    screen.cursor = { row: cursorRow, col: cursorCol, visible: cursorVisible };
    followExtent(cleared, resized);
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
    noteChangedRows();
    showStoredCodeOffer();
    if (window.LiguangRecording && LiguangRecording.watching()) LiguangRecording.followStatus(screenRows());
  },

  nextPress() {
    if (state.frozen) return new Promise(() => {});
    tellUnmovedStep();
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

  sleep(ms) {
    if (state.frozen) return new Promise(() => {});
    return new Promise((done) => setTimeout(done, ms));
  },

  typing(active) {
    typing.active = active;
    typing.length = 0;
    showStoredCodeOffer();
    touch.showField(active);
  },

  // The answer is told once: its row, as it stands, is not told again.
  typed(answer) {
    if (answer) spoken.pending.set(`typed ${performance.now()}`, answer);
    if (screen.cursor) spoken.rows[screen.cursor.row] = (screenRows()[screen.cursor.row] || {}).text;
    speakSoon();
  },

  messageBox(caption, text) {
    const box = $("box");
    $("box-caption").textContent = caption;
    $("box-text").textContent = text;
    releaseAll();
    box.showModal();
    return new Promise((done) => box.addEventListener("close", () => done(), { once: true }));
  },

  // The answer from the page's own site, or null: none in time, none at
  // all, or longer than any answer the game reads.
  async fetchStart(path, limitMs) {
    const address = new URL(path, document.baseURI);
    if (!path || address.origin !== location.origin) return null;
    const stop = new AbortController();
    const timer = setTimeout(() => stop.abort(), limitMs);
    try {
      const answer = await fetch(address, { signal: stop.signal, cache: "no-store" });
      if (!answer.ok) return null;
      const body = await answer.arrayBuffer();
      return body.byteLength <= longestFetch ? new Uint8Array(body) : null;
    } catch {
      return null;
    } finally {
      clearTimeout(timer);
    }
  },

  fileSize: (name) => (files.has(name) ? files.get(name).length : -1),
  file: (name) => files.get(name),

  open(url) {
    window.open(url, "_blank", "noopener");
  },

  storeSave,

  // The closing screen keeps the game's last words above its own.
  end(status) {
    setStatus("ended");
    state.frozen = true;
    releaseAll();
    $("last-message").replaceChildren(...lastWords());
    $("status").value = String(status);
    $("stored").hidden = true;
    touch.showField(false);
    $("closing").hidden = false;
    $("again").focus();
    return Promise.resolve();
  },
};
window.LiguangPage = page;

// The last lines on the screen, in their colours.
function lastWords() {
  const rows = screenRows().filter((row) => row.text.trim()).slice(-6);
  return rows.map((row) => {
    const line = document.createElement("div");
    const characters = [...row.text];
    for (let at = 0; at < characters.length; ) {
      let end = at;
      while (end < characters.length && row.attrs[end] === row.attrs[at]) ++end;
      const part = document.createElement("span");
      part.style.color = palette[row.attrs[at] & 15];
      part.textContent = characters.slice(at, end).join("");
      line.append(part);
      at = end;
    }
    return line;
  });
}

function started() {
  setStatus("running");
  // Only now, so that keeping the site never slows its first load.
  keepOffline();
  // The title stays the page's heading, for screen readers only.
  const title = $("title");
  title.classList.add("reader-only");
  $("game").prepend(title);
  $("loading").hidden = true;
  canvas.hidden = false;
  // In another site's frame the keys stay the site's until the player
  // clicks the game.
  const framed = window.top !== window.self;
  if (!framed && (!document.activeElement || document.activeElement === document.body)) canvas.focus();
  if (framed || !document.hasFocus()) {
    $("paused").textContent = "点击开始";
    setFocusNotice(true);
  }
}

// For tests and assistive tools: what the player sees, the keys held, the
// stored codes and the page's state.
window.liguang = {
  screen: screenRows,
  held: () => [...new Set(keys.held.values())].sort((a, b) => a - b),
  codes: () => progress.codes.map(({ code }) => code),
  status: () => state.status,
  // The CSS size of one cell as drawn, the part of the grid on view, and
  // the canvas's lines: `wrapAt` cells to a line, where rows of text wrap
  // (the view's `cols` where none does), `lines` of them.
  view: () => ({
    cellWidth: screen.cssCell, cellHeight: screen.cssCell * 2, ...screen.view,
    wrapAt: screen.lines.wrapAt, lines: screen.lines.total,
  }),
  frames: () => page.frames,
  waits: () => page.waits,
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

// Until the page has had the focus once (in another site's frame it starts
// without it) the notice asks for a click to start; later, to go on.
function setFocusNotice(away) {
  if (!away) $("paused").textContent = "点击继续";
  $("paused").hidden = !away || state.status !== "running";
}

window.addEventListener("keydown", onKeyDown);
window.addEventListener("keyup", onKeyUp);
window.addEventListener("blur", () => {
  releaseAll();
  setFocusNotice(true);
});
window.addEventListener("focus", () => setFocusNotice(false));
$("paused").addEventListener("click", () => {
  setFocusNotice(false);
  canvas.focus();
});
document.addEventListener("visibilitychange", () => document.hidden && releaseAll());
window.addEventListener("resize", refit);
// The page's own parts (the bar, the pad, the text field) change the room
// the screen has: it is fitted again each time.
const room = { width: 0, height: 0 };
if (window.ResizeObserver) {
  new ResizeObserver(() => {
    const area = $("game");
    if (area.clientWidth === room.width && area.clientHeight === room.height) return;
    room.width = area.clientWidth;
    room.height = area.clientHeight;
    refit();
  }).observe($("game"));
}
// Asked only where leaving loses something: a level or a screen left
// unsaved, or a save that failed.
window.addEventListener("beforeunload", (event) => {
  if (state.status !== "running") return;
  const atRest = screenShows("初始存档码") || screenShows("请选择想要游玩的章节");
  if (atRest && !progress.unsaved && !progress.lastSaveFailed) return;
  event.preventDefault();
  event.returnValue = "";
});
const windowedHint = $("hint").textContent;
document.addEventListener("fullscreenchange", () => {
  const locked = document.fullscreenElement && navigator.keyboard && navigator.keyboard.lock;
  $("hint").textContent = locked ? "全屏中:Ctrl+W 向上射击;按住 Esc 退出全屏。" : windowedHint;
  $("hint").hidden = fit.touch;
});
// After a click on one of the bar's controls (the codes list's summary
// too) the keys go back to the game; a control reached by the keyboard
// keeps the focus, and a text field keeps it always.
$("bar").addEventListener("click", (event) => {
  const control = event.target instanceof Element && event.target.closest("button, summary");
  if (control && event.detail > 0 && !fit.touch && state.status === "running") canvas.focus({ preventScroll: true });
});
$("full").addEventListener("click", enterFullScreen);
$("copy").addEventListener("click", () => {
  const newest = progress.codes[0];
  if (newest) copyCode(newest.code, $("copy"), $("code"));
});
$("use-newest").addEventListener("click", () => {
  const newest = progress.codes[0];
  if (newest && atSignIn()) typeAnswer(newest.code);
});
// 再玩一次 is a fresh game, also after a replay (the page without its
// #replay= part).
$("again").addEventListener("click", () => {
  if (location.hash) history.replaceState(null, "", location.pathname + location.search);
  location.reload();
});
$("read-map").addEventListener("click", tellWholeMap);
$("play-here").addEventListener("click", () => {
  if (state.status === "elsewhere" && state.frozen) {
    location.hash = "play-here";
    location.reload();
  }
});

// ---- offline, and the next version ----

function offerNewVersion(worker) {
  $("update").hidden = false;
  $("reload").onclick = () => {
    navigator.serviceWorker.addEventListener("controllerchange", () => location.reload(), { once: true });
    worker.postMessage("take over");
  };
}

// A worker that installs while an older one is active is the next version.
// It may be installing already when the registration is handed over, its
// updatefound gone by, so it is watched from either.
function watchForNewVersion(registration, worker) {
  if (!worker) return;
  const offerWhenInstalled = () => {
    if (worker.state === "installed" && registration.active) offerNewVersion(worker);
  };
  worker.addEventListener("statechange", offerWhenInstalled);
  offerWhenInstalled();
}

function keepOffline() {
  const workers = guarded(() => navigator.serviceWorker);
  if (!workers) return;
  // The worker and the version it imports are asked of the server at each
  // visit, never of the browser's cache, so a new version is always seen.
  workers.register("service-worker.js", { updateViaCache: "none" }).then((registration) => {
    if (registration.waiting && registration.active) offerNewVersion(registration.waiting);
    watchForNewVersion(registration, registration.installing);
    registration.addEventListener("updatefound", () => watchForNewVersion(registration, registration.installing));
    if (registration.active) registration.update().catch(() => {});
  }, () => {});
}

// ---- the start ----

// What the game waits for before it starts: the stored codes, the
// announcement files, this tab's claim on the game and a shared replay. They
// begin as the page's scripts run, while game.js and the .wasm download, not
// after them.
let pageReady = Promise.resolve();

// A page that plays a recording reads no saves and takes no turn of the
// one-tab claim: watching never stops the player's game.
function prepareThePage() {
  const watching = Boolean(window.LiguangRecording && LiguangRecording.watching());
  pageReady = Promise.allSettled([watching ? undefined : loadCodes(), loadAnnouncements(),
    watching ? undefined : claimTheGame(), window.LiguangRecording && LiguangRecording.prepare()]);
}

function waitForThePage() {
  addRunDependency("the page");
  pageReady.then(() => removeRunDependency("the page"));
}

// The game's code, compiled as it downloads, from as soon as the page's
// scripts run; game.js is handed it instead of fetching it once more.
async function compileGame() {
  const answer = await fetch("game.wasm", { credentials: "same-origin" });
  if (!answer.ok) throw new Error(`game.wasm: ${answer.status}`);
  // Compiling while it downloads needs the type some servers do not give.
  const typed = (answer.headers.get("Content-Type") || "").startsWith("application/wasm");
  if (typed && WebAssembly.compileStreaming) return WebAssembly.compileStreaming(answer);
  return WebAssembly.compile(await answer.arrayBuffer());
}

const gameCode = location.protocol === "file:" ? null : compileGame();
gameCode?.catch(() => {});

function instantiateGame(imports, receive) {
  gameCode.then((code) => WebAssembly.instantiate(code, imports)).then(receive, () => showTrouble(notStarted));
  return {};
}

var Module = {
  preRun: [waitForThePage],
  instantiateWasm: instantiateGame,
  printErr: (text) => console.error(text),
  onAbort: () => showTrouble(notStarted),
};

const notStarted = "游戏没能启动:请刷新页面再试;如果一直这样,请换用较新的浏览器。";

function loadGame() {
  document.body.classList.remove("before-scripts");
  // In a frame that does not allow it, full screen cannot be had.
  $("full").hidden = !document.fullscreenEnabled;
  if (location.protocol === "file:") {
    showTrouble("这个页面不能直接从文件打开:请把整个文件夹放到网站上,或在游戏文件夹里运行 scripts/play --web,再用浏览器打开它给出的地址。");
    return;
  }
  progress.storage = saves.available();
  prepareThePage();
  const script = document.createElement("script");
  script.src = "game.js";
  script.onerror = () => showTrouble("游戏文件没能载入:请检查网络连接后刷新页面。");
  document.body.append(script);
}

// The page's scripts all run first (browser_check.js and touch.js after
// this one): deferred and joined into one, they run as one script once the
// page is parsed, and the game is loaded right after it.
if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", loadGame);
else queueMicrotask(loadGame);
