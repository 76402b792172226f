// The game's screen on the page: the console's cells drawn on a canvas,
// Chinese characters two cells wide; on a touch screen only the part of the
// grid in use, fitted to the window. Read back row by row as the player sees it.
"use strict";

// The Windows console's palette (Campbell), by attribute colour number.
const palette = [
  "#0c0c0c", "#0037da", "#13a10e", "#3a96dd", "#c50f1f", "#881798", "#c19c00", "#cccccc",
  "#767676", "#3b78ff", "#16c60c", "#61d6d6", "#e74856", "#b4009e", "#f9f1a5", "#f2f2f2",
];
const fontFamily = '"Noto Sans Mono CJK SC", "WenQuanYi Zen Hei Mono", "SimSun", monospace';

const $ = (id) => document.getElementById(id);
const canvas = $("screen");
const context = canvas.getContext("2d", { alpha: false });

// ---- the screen ----

const screen = {
  cells: new Uint32Array(0), rows: 0, cols: 0, cursor: null, drawn: [],
  // Device pixels of one cell, and its CSS pixels.
  cellWidth: 0, cellHeight: 0, cssCell: 0,
  // The part of the grid on view, and the cells drawn since the last clear.
  view: { firstRow: 0, firstCol: 0, rows: 0, cols: 0 }, clears: -1, extent: null,
};

// On a touch screen the view is the part of the grid the screen uses
// (touch.js sets it on); elsewhere the whole grid.
const fit = { touch: false, margin: 1, fewestCols: 24, largestCell: 28 };

function layout() {
  const area = $("game");
  const ratio = window.devicePixelRatio || 1;
  const { rows, cols } = screen.view;
  const fitting = Math.min(area.clientWidth / cols, area.clientHeight / (rows * 2));
  // Below 6 pixels a Chinese character can no longer be read: the screen
  // then scrolls. A phone's view is chosen so that it never has to.
  const cssCell = fit.touch ? Math.min(fitting, fit.largestCell) : Math.max(6, fitting);
  canvas.style.width = `${cssCell * cols}px`;
  canvas.style.height = `${cssCell * 2 * rows}px`;
  canvas.width = Math.round(cssCell * cols * ratio);
  canvas.height = Math.round(cssCell * 2 * rows * ratio);
  screen.cellWidth = canvas.width / cols;
  screen.cellHeight = canvas.height / rows;
  screen.cssCell = cssCell;
  screen.drawn = [];
}

// The cells that show something (a character, or a background colour),
// and the cursor: first and last row and column, or null.
function drawnExtent() {
  const { cells, rows, cols, cursor } = screen;
  let top = Infinity, bottom = -1, left = Infinity, right = -1;
  for (let row = 0; row < rows; ++row) {
    for (let col = 0; col < cols; ++col) {
      const at = (row * cols + col) * 2;
      const part = cells[at + 1] >>> 16;
      if (part === 0 || (cells[at] === 32 && (cells[at + 1] & 0xf0) === 0)) continue;
      top = Math.min(top, row);
      bottom = row;
      left = Math.min(left, col);
      right = Math.max(right, col + part - 1);
    }
  }
  if (cursor.visible) {
    top = Math.min(top, cursor.row);
    bottom = Math.max(bottom, cursor.row);
    left = Math.min(left, cursor.col);
    right = Math.max(right, cursor.col);
  }
  return bottom < 0 ? null : { top, bottom, left, right };
}

function joined(a, b) {
  if (!a || !b) return a || b;
  return { top: Math.min(a.top, b.top), bottom: Math.max(a.bottom, b.bottom), left: Math.min(a.left, b.left), right: Math.max(a.right, b.right) };
}

function wantedView() {
  const whole = { firstRow: 0, firstCol: 0, rows: screen.rows, cols: screen.cols };
  const extent = screen.extent;
  if (!fit.touch || !extent) return whole;
  let firstCol = Math.max(0, extent.left - fit.margin);
  let lastCol = Math.min(screen.cols - 1, extent.right + fit.margin);
  while (lastCol - firstCol + 1 < Math.min(fit.fewestCols, screen.cols)) {
    if (lastCol < screen.cols - 1) ++lastCol;
    else --firstCol;
  }
  const firstRow = Math.max(0, extent.top - fit.margin);
  const lastRow = Math.min(screen.rows - 1, extent.bottom + fit.margin);
  return { firstRow, firstCol, rows: lastRow - firstRow + 1, cols: lastCol - firstCol + 1 };
}

function viewHolds(view, extent) {
  return !extent || (extent.top >= view.firstRow && extent.bottom < view.firstRow + view.rows &&
    extent.left >= view.firstCol && extent.right < view.firstCol + view.cols);
}

const sameView = (a, b) => a.firstRow === b.firstRow && a.firstCol === b.firstCol && a.rows === b.rows && a.cols === b.cols;

// The scale changes only when the screen was cleared or has grown past the
// view, never while a level's passes redraw the same cells.
function followExtent(cleared, resized) {
  if (!fit.touch) {
    if (resized) {
      screen.view = wantedView();
      layout();
    }
    return;
  }
  const extent = drawnExtent();
  screen.extent = cleared ? extent : joined(screen.extent, extent);
  const wanted = wantedView();
  if (!resized && sameView(wanted, screen.view)) return;
  if (!resized && !cleared && viewHolds(screen.view, screen.extent)) return;
  screen.view = wanted;
  layout();
}

// Fits the view again (the window turned, or touch was found).
function refit() {
  if (!screen.rows) return;
  screen.extent = fit.touch ? drawnExtent() : null;
  screen.view = wantedView();
  layout();
  page.show(screen.cells, screen.rows, screen.cols, screen.cursor.row, screen.cursor.col, screen.cursor.visible, screen.clears);
}

// Calls visit(point, attr, left, slot) for each cell of a row on view: its
// glyph, attribute, left edge and width on the canvas.
function forEachCellOnView(row, visit) {
  const { cells, cols, cellWidth, view } = screen;
  for (let col = 0; col < cols; ++col) {
    const at = (row * cols + col) * 2;
    const part = cells[at + 1] >>> 16;
    if (part === 0 || col + part <= view.firstCol || col >= view.firstCol + view.cols) continue;
    visit(cells[at], cells[at + 1] & 0xff, (col - view.firstCol) * cellWidth, cellWidth * part);
  }
}

function drawRow(row) {
  const { cells, cols, cellWidth, cellHeight, view } = screen;
  if (row < view.firstRow || row >= view.firstRow + view.rows) return;
  const top = (row - view.firstRow) * cellHeight;
  // Whole device pixels, each edge shared with the neighbour: no gaps, and
  // a row drawn again never paints over the next one.
  const rowTop = Math.round(top);
  const rowHeight = Math.round(top + cellHeight) - rowTop;
  // The backgrounds first, one rectangle for each run of one colour.
  const run = { back: -1, left: 0, right: 0 };
  const fillRun = () => {
    if (run.back < 0) return;
    context.fillStyle = palette[run.back];
    context.fillRect(run.left, rowTop, run.right - run.left, rowHeight);
  };
  forEachCellOnView(row, (point, attr, left, slot) => {
    if (attr >> 4 !== run.back) {
      fillRun();
      run.back = attr >> 4;
      run.left = Math.round(left);
    }
    run.right = Math.round(left + slot);
  });
  fillRun();
  // Each glyph centred in its cells, squeezed into them if wider.
  context.font = `${Math.floor(cellHeight * 0.8)}px ${fontFamily}`;
  context.textBaseline = "middle";
  context.textAlign = "center";
  forEachCellOnView(row, (point, attr, left, slot) => {
    if (point === 32) return;
    context.fillStyle = palette[attr & 15];
    context.fillText(String.fromCodePoint(point), left + slot / 2, top + cellHeight / 2, slot);
  });
  const cursor = screen.cursor;
  if (cursor.visible && cursor.row === row) {
    const attr = cells[(row * cols + cursor.col) * 2 + 1] & 0xff;
    context.fillStyle = palette[attr & 15];
    context.fillRect((cursor.col - view.firstCol) * cellWidth, top + cellHeight * 0.85, cellWidth, Math.max(1, cellHeight * 0.1));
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

function screenShows(text) {
  return screenRows().some((row) => row.text.includes(text));
}
