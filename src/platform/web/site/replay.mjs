// A page that plays a recording back: opened with a link that carries one
// (#replay=…), or as the tab a chosen file was handed to (#replay-file).
// Watched with Space, +, -, ., [, ], Home, End and q, or the buttons for
// them, beside a timeline. Such a page takes no turn of the one-tab claim
// and never touches the saves.
import { watchCtrlC, watchEnd, watchHome } from "./contract.mjs";
import { $, make } from "./dom.mjs";
import { mostBytes, packed, unpacked } from "./packing.mjs";
import { guarded, note } from "./state.mjs";
import { WaitingLine } from "./waiting_line.mjs";

export const replayMark = "#replay=";
export const fileMark = "#replay-file";
// A chosen file waits this long for the tab that chose it to hand it over.
export const handOverMs = 10000;
// A file's recording, kept in this tab's session storage for the reload
// that goes back in it.
const keptFileName = "liguang-replay-file";
const longestWatchQueue = 32;
const notARecording = () => new Uint8Array(1);

const hash = location.hash;
const opened = { link: hash.startsWith(replayMark), file: hash === fileMark || hash.startsWith(`${fileMark}&`) };

// request: the recording the page was opened with, for the game to play;
// start: where to start in it, after going back ({frame, paused, speed}).
export const replay = { request: null, start: null };

// True when this page plays a recording instead of a game.
export const watching = () => opened.link || opened.file;

// ---- the watcher's keys and buttons ----

const code = (character) => character.charCodeAt(0);
const watchKeyOf = {
  " ": code(" "), "+": code("+"), "=": code("+"), "-": code("-"), ".": code("."), q: code("q"), Q: code("q"),
  "[": code("["), "]": code("]"), Home: watchHome, End: watchEnd,
};
const watchButtons = [
  ["Space", code(" "), "空格 暂停/继续"],
  ["+", code("+"), "+ 加快"],
  ["-", code("-"), "− 放慢"],
  [".", code("."), ". 单步"],
  ["Home", watchHome, "⏮ 开头"],
  ["[", code("["), "[ 上一屏"],
  ["]", code("]"), "] 下一屏"],
  ["End", watchEnd, "⏭ 结尾"],
  ["q", code("q"), "q 退出"],
];
const watchKeys = new WaitingLine(longestWatchQueue);

// A key pressed while a replay plays is the watcher's: true when taken.
export function takeKey(event) {
  if (!replay.request) return false;
  if (!/^F\d+$/.test(event.code)) event.preventDefault();
  const key = event.ctrlKey ? (event.code === "KeyC" ? watchCtrlC : 0) : watchKeyOf[event.key] || 0;
  if (key) watchKeys.give(key);
  return true;
}

// The next key of the watcher within timeoutMs, or 0.
export function nextKey(timeoutMs) {
  let timer;
  const timedOut = new Promise((done) => {
    timer = setTimeout(() => {
      watchKeys.forgetWaiter();
      done(0);
    }, timeoutMs);
  });
  return Promise.race([watchKeys.next(), timedOut]).finally(() => clearTimeout(timer));
}

// The replay's status line, shown again beside the watcher's buttons in
// type that stays readable where the screen is scaled down, as on a phone.
export function followStatus(rows) {
  const shown = $("watch-status");
  const line = rows.filter((row) => row.text.startsWith("回放 ")).pop();
  if (!shown || !line || shown.textContent === line.text) return;
  shown.textContent = line.text;
  const at = /^回放 (?:(\d+)\/(\d+)帧|第(\d+)帧\(共(\d+)帧\))/.exec(line.text);
  if (!at) return;
  const frame = Number(at[1] || at[3]);
  const frames = Number(at[2] || at[4]);
  $("watch-frame").textContent = `第 ${frame} 帧 / 共 ${frames} 帧`;
  Object.assign($("watch-progress"), { max: Math.max(frames, 1), value: frame });
}

function showWatchButtons() {
  const timeline = make("span", { id: "watch-timeline" }, make("progress", { id: "watch-progress", max: 1, value: 0 }),
    make("span", { id: "watch-frame" }));
  const row = make("span", { id: "watch" }, make("span", { id: "watch-status" }), timeline);
  for (const [name, key, label] of watchButtons) {
    const button = make("button", { type: "button" }, label);
    button.dataset.keys = name;
    button.addEventListener("click", () => {
      watchKeys.give(key);
      button.blur();
    });
    row.append(button);
  }
  $("bar").prepend(row);
}

// ---- going back ----

// The game cannot start again in place: the page is opened again with the
// same recording, to run unseen to the frame. A link carries its recording;
// a file's is kept in this tab's session storage for the reload.
function reopenAt(mark, frame, paused, speed) {
  location.replace(`${location.pathname}${mark}&frame=${frame}&paused=${paused ? 1 : 0}&speed=${speed}`);
  location.reload();
}

// kept: the file is in this tab's session storage already (this page was
// opened from it).
const goingBack = { busy: false, kept: false, refusalTold: false };

async function keepFile() {
  try {
    window.sessionStorage.setItem(keptFileName, await packed(replay.request));
    return true;
  } catch {
    return false;
  }
}

function tellFileNotKept() {
  if (goingBack.refusalTold) return;
  goingBack.refusalTold = true;
  const english = /^en\b/i.test(navigator.language || "");
  note("不能倒回:浏览器不让本页暂存这个录像文件(存储被拒绝或空间不够),只能向前看。要从头再看,请重新打开录像文件。" +
    (english ? " Cannot go back: the browser does not let the page keep this recording file (storage refused or full); only going forward works. To watch it from the start, open the file again." : ""));
}

export function seekBack(frame, paused, speed) {
  if (opened.link) return reopenAt(replayMark + hash.slice(replayMark.length).split("&")[0], frame, paused, speed);
  if (!opened.file || goingBack.busy) return;
  if (goingBack.kept) return reopenAt(fileMark, frame, paused, speed);
  goingBack.busy = true;
  keepFile().then((kept) => {
    goingBack.busy = false;
    if (kept) reopenAt(fileMark, frame, paused, speed);
    else tellFileNotKept();
  });
}

// ---- the recording the page was opened with ----

// After the recording's mark, where to start: "&frame=N&paused=1&speed=Q".
function askedStart(asked) {
  const wanted = new URLSearchParams(asked);
  if (!wanted.has("frame")) return null;
  return { frame: Number(wanted.get("frame")) || 0, paused: wanted.get("paused") === "1", speed: Number(wanted.get("speed")) || 0 };
}

// The recording handed over by the tab that opened this one, or a byte
// that is no recording when none comes in time.
function receiveFile() {
  const opener = window.opener;
  history.replaceState(null, "", location.pathname + location.search);
  if (!opener) return Promise.resolve(notARecording());
  return new Promise((done) => {
    const timer = setTimeout(() => done(notARecording()), handOverMs);
    window.addEventListener("message", function given(event) {
      if (event.source !== opener || event.origin !== location.origin) return;
      const recording = event.data && event.data.recording;
      if (!(recording instanceof Uint8Array) || recording.length > mostBytes) return;
      window.removeEventListener("message", given);
      clearTimeout(timer);
      window.opener = null;
      done(recording);
    });
    opener.postMessage("the recording, please", location.origin);
  });
}

// A file's recording: after going back, the one this tab kept; else the
// one handed over (a recording kept before, perhaps copied from the tab
// that opened this one, is not this one's).
function fileRecording() {
  const kept = replay.start ? guarded(() => window.sessionStorage.getItem(keptFileName)) : null;
  if (kept) {
    goingBack.kept = true;
    return unpacked(kept).catch(notARecording);
  }
  guarded(() => window.sessionStorage.removeItem(keptFileName));
  return receiveFile();
}

// Before the game starts: the recording is unpacked or received first. One
// that cannot be unpacked is handed on as no recording, for the game to
// refuse. Settles when the game may start.
export function prepare() {
  if (!watching()) return undefined;
  const [mark, ...asked] = hash.split("&");
  replay.start = askedStart(asked.join("&"));
  const recording = opened.file ? fileRecording() : unpacked(mark.slice(replayMark.length)).catch(notARecording);
  return recording.then((bytes) => (replay.request = bytes)).finally(showWatchButtons);
}
