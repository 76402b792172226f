// For tests and assistive tools: what the player sees, the keys held, the
// stored codes and the page's state, as window.liguang (README.md, "The
// page's interface for tests and assistive tools"). These stay as they are.
import { check } from "./browser_check.mjs";
import { keys } from "./keys.mjs";
import { progress } from "./progress.mjs";
import { screen, screenRows } from "./screen.mjs";
import { state } from "./state.mjs";

export function showHooks() {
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
    frames: () => screen.frames,
    waits: () => keys.waits,
    check,
  };
}
