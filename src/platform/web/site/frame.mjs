// A frame from the game: the cells drawn on the screen where they changed,
// and then told (spoken.mjs); the first one starts the page.
import { $ } from "./dom.mjs";
import { keepOffline } from "./offline.mjs";
import { followStatus, watching } from "./replay.mjs";
import { canvas, drawRow, followExtent, refitView, rowKey, screen, screenRows } from "./screen.mjs";
import { showStoredCodeOffer } from "./sign_in.mjs";
import { noteChangedRows } from "./spoken.mjs";
import { setFocusNotice, setStatus, state } from "./state.mjs";

export function showFrame(cells, rows, cols, cursorRow, cursorCol, cursorVisible, clears) {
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
  ++screen.frames;
  noteChangedRows();
  showStoredCodeOffer();
  if (watching()) followStatus(screenRows());
}

// Fits the screen again (the window turned, touch was found, the page's
// own parts took or gave room) and draws it anew.
export function refit() {
  if (!refitView()) return;
  const { cells, rows, cols, cursor, clears } = screen;
  showFrame(cells, rows, cols, cursor.row, cursor.col, cursor.visible, clears);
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
