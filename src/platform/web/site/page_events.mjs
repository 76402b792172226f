// The page around the screen: the window's keys, focus and size, the bar's
// controls, full screen, and what leaving the page would lose.
import { copyCode } from "./codes.mjs";
import { $ } from "./dom.mjs";
import { refit } from "./frame.mjs";
import { onKeyDown, onKeyUp, releaseAll } from "./keys.mjs";
import { progress } from "./progress.mjs";
import { canvas, fit, screenShows } from "./screen.mjs";
import { atSignIn, typeAnswer } from "./sign_in.mjs";
import { tellWholeMap } from "./spoken.mjs";
import { setFocusNotice, state } from "./state.mjs";

async function enterFullScreen() {
  try {
    await document.documentElement.requestFullscreen({ navigationUI: "hide" });
    if (navigator.keyboard && navigator.keyboard.lock) await navigator.keyboard.lock();
  } catch {
    // The browser refused; the page goes on as it was.
  }
}

function followTheWindow() {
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
}

function followTheBar() {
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
}

export function followThePage() {
  followTheWindow();
  followTheBar();
}
