// The page's state: "loading", "running", "elsewhere", "ended", "failed",
// and whether the game here is frozen (ended, or taken by another tab); the
// lines that tell the player what state the page is in.
import { $ } from "./dom.mjs";

export const state = { status: "loading", frozen: false };

// What the browser has of the storage, the locks and the service worker,
// or null where reading it throws (storage refused, in some browsers).
export function guarded(read) {
  try {
    return read() || null;
  } catch {
    return null;
  }
}

export function setStatus(status) {
  state.status = status;
  document.body.dataset.status = status;
}

export function showTrouble(text) {
  setStatus("failed");
  const line = $("loading-line");
  line.textContent = text;
  line.classList.add("trouble");
  $("title").classList.remove("reader-only");
  $("loading").prepend($("title"));
  $("loading").hidden = false;
  $("screen").hidden = true;
}

export function note(text) {
  const line = $("note");
  line.textContent = line.textContent ? `${line.textContent} ${text}` : text;
  line.hidden = false;
}

// Until the page has had the focus once (in another site's frame it starts
// without it) the notice asks for a click to start; later, to go on.
export function setFocusNotice(away) {
  if (!away) $("paused").textContent = "点击继续";
  $("paused").hidden = !away || state.status !== "running";
}
