// The save: the game's save code kept in the browser (saves.mjs) and only
// then shown, the stored codes listed in the bar, each to copy or to sign
// in with.
import { $ } from "./dom.mjs";
import { progress } from "./progress.mjs";
import { saves } from "./saves.mjs";
import { screen } from "./screen.mjs";
import { atSignIn, showStoredCodeOffer, typeAnswer } from "./sign_in.mjs";
import { note } from "./state.mjs";

const longestSaveFile = 64;
const storageRefusedNote = "这个浏览器不保存存档(存储被拒绝):每次存档后请记下存档码。";

function codeItem({ code, savedAt }) {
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
}

function showCodes() {
  const newest = progress.codes[0];
  $("code").value = newest ? newest.code : "无";
  $("code-list").replaceChildren(...progress.codes.map(codeItem));
  $("codes").hidden = progress.codes.length === 0;
  showStoredCodeOffer();
}

export async function loadCodes() {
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
export async function storeSave(bytes) {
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
export async function copyCode(code, button, shown) {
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
