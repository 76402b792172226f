// What the game calls (through EM_JS, in src/platform/web/*.cpp): the page
// as window.LiguangPage, set by game_loader.mjs. Its calls and what they
// answer are the page's side of the contract with the game.
import { storeSave } from "./codes.mjs";
import { foreground } from "./cells.mjs";
import { $ } from "./dom.mjs";
import { file, fileSize } from "./files.mjs";
import { showFrame } from "./frame.mjs";
import { isHeld, keys, nextPress, releaseAll, takeSkip } from "./keys.mjs";
import { palette, screen, screenRows } from "./screen.mjs";
import { showStoredCodeOffer } from "./sign_in.mjs";
import { tellTyped } from "./spoken.mjs";
import { setStatus, state } from "./state.mjs";
import { showField } from "./touch.mjs";
import { typing } from "./typed_line.mjs";

const longestFetch = 65536;

// The answer from the page's own site, or null: none in time, none at
// all, or longer than any answer the game reads.
async function fetchStart(path, limitMs) {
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
}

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
      part.style.color = palette[foreground(row.attrs[at])];
      part.textContent = characters.slice(at, end).join("");
      line.append(part);
      at = end;
    }
    return line;
  });
}

// The closing screen keeps the game's last words above its own.
function end(status) {
  setStatus("ended");
  state.frozen = true;
  releaseAll();
  $("last-message").replaceChildren(...lastWords());
  $("status").value = String(status);
  $("stored").hidden = true;
  showField(false);
  $("closing").hidden = false;
  $("again").focus();
  return Promise.resolve();
}

function messageBox(caption, text) {
  const box = $("box");
  $("box-caption").textContent = caption;
  $("box-text").textContent = text;
  releaseAll();
  box.showModal();
  return new Promise((done) => box.addEventListener("close", () => done(), { once: true }));
}

// `frames` and `waits`: the frames drawn and the game's waits for a press.
export const page = {
  get frames() {
    return screen.frames;
  },
  get waits() {
    return keys.waits;
  },
  show: showFrame,
  nextPress,
  isHeld,
  takeSkip,
  sleep(ms) {
    if (state.frozen) return new Promise(() => {});
    return new Promise((done) => setTimeout(done, ms));
  },
  typing(active) {
    typing.active = active;
    typing.length = 0;
    showStoredCodeOffer();
    showField(active);
  },
  typed: tellTyped,
  messageBox,
  fetchStart,
  fileSize,
  file,
  open(url) {
    window.open(url, "_blank", "noopener");
  },
  storeSave,
  end,
};
