// The game's screen on the page: the console's cells drawn on a canvas,
// Chinese characters two cells wide; on a touch screen only the part of the
// grid in use, fitted to the window. Read back row by row as the player sees it.
import { attrAt, background, foreground, partAt, pointAt, showsNothing } from "./cells.mjs";
import { cellWords, partRight } from "./contract.mjs";
import { $ } from "./dom.mjs";

// The Windows console's palette (Campbell), by attribute colour number.
export const palette = [
  "#0c0c0c", "#0037da", "#13a10e", "#3a96dd", "#c50f1f", "#881798", "#c19c00", "#cccccc",
  "#767676", "#3b78ff", "#16c60c", "#61d6d6", "#e74856", "#b4009e", "#f9f1a5", "#f2f2f2",
];
const fontFamily = '"Noto Sans Mono CJK SC", "WenQuanYi Zen Hei Mono", "SimSun", monospace';

export const canvas = $("screen");
const context = canvas.getContext("2d", { alpha: false });

// ---- the screen ----

// `frames`: the frames drawn so far.
export const screen = {
  cells: new Uint32Array(0), rows: 0, cols: 0, cursor: null, drawn: [], frames: 0,
  // Device pixels of one cell, and its CSS pixels.
  cellWidth: 0, cellHeight: 0, cssCell: 0,
  // The part of the grid on view, and the cells drawn since the last clear.
  view: { firstRow: 0, firstCol: 0, rows: 0, cols: 0 }, clears: -1, extent: null,
  // The lines of the canvas: where each row on view starts and how many it
  // takes (more than one where a row of text wraps), and their number.
  lines: { first: [], count: [], total: 0 },
  // True where the canvas is larger than its room and the view scrolls.
  pans: false,
};

// On a touch screen the view is the part of the grid the screen uses
// (touch.mjs sets it on); elsewhere the whole grid. A phone shows its text
// at least `readableCell` wide (a character 12 CSS px high): rows of text
// then wrap within the view, a map keeps its grid and the view pans.
export const fit = { touch: false, margin: 1, fewestCols: 24, largestCell: 28, readableCell: 7.5 };

// A row of text: no background colour and no gap of two spaces between its
// words, so it may wrap; a map's row keeps its columns.
function isTextRow(row) {
  const { cells, cols, view } = screen;
  let gap = 0, seen = false, last = -1;
  for (let col = view.firstCol; col < Math.min(cols, view.firstCol + view.cols); ++col) {
    const at = row * cols + col;
    if (partAt(cells, at) === partRight) continue;
    if (background(attrAt(cells, at)) !== 0) return false;
    if (pointAt(cells, at) === 32) {
      ++gap;
      continue;
    }
    if (seen && gap >= 2) return false;
    seen = true;
    gap = 0;
    last = col;
  }
  return last >= 0;
}

// The cells of a row on view from its first column: where each one goes
// (its line within the row and its column on that line) with `wrapAt`
// columns to a line, or one line for a row that keeps its columns.
function placeRow(row, wrapAt, visit) {
  const { cells, cols, view } = screen;
  const wraps = wrapAt < view.cols && isTextRow(row);
  let line = 0;
  let x = 0;
  for (let col = 0; col < cols; ++col) {
    const at = row * cols + col;
    const part = partAt(cells, at);
    if (part === partRight || col + part <= view.firstCol || col >= view.firstCol + view.cols) continue;
    if (!wraps) {
      visit(pointAt(cells, at), attrAt(cells, at), 0, col - view.firstCol, part, col);
      continue;
    }
    if (x + part > wrapAt) {
      ++line;
      x = 0;
    }
    visit(pointAt(cells, at), attrAt(cells, at), line, x, part, col);
    x += part;
  }
}

// The lines each row on view takes, its trailing blanks left out (but for
// the cursor).
function linesOfRow(row, wrapAt) {
  const cursor = screen.cursor;
  const cursorCol = cursor && cursor.visible && cursor.row === row ? cursor.col : -1;
  let lines = 1;
  placeRow(row, wrapAt, (point, attr, line, x, part, col) => {
    if (!showsNothing(point, attr) || col === cursorCol) lines = Math.max(lines, line + 1);
  });
  return lines;
}

function linesAt(wrapAt) {
  const { firstRow, rows } = screen.view;
  const lines = { first: [], count: [], total: 0, wrapAt };
  for (let row = firstRow; row < firstRow + rows; ++row) {
    const count = linesOfRow(row, wrapAt);
    lines.first[row] = lines.total;
    lines.count[row] = count;
    lines.total += count;
  }
  return lines;
}

// The widest a row that keeps its columns reaches, in cells of the view.
function widestGrid() {
  const { firstRow, rows, cols } = screen.view;
  let widest = Math.min(fit.fewestCols, cols);
  for (let row = firstRow; row < firstRow + rows; ++row) {
    if (isTextRow(row)) continue;
    placeRow(row, cols, (point, attr, line, x, part) => {
      if (!showsNothing(point, attr)) widest = Math.max(widest, x + part);
    });
  }
  return widest;
}

// A phone's cell and lines: the grid whole where it is readable so; else
// the largest cell over the ways to wrap the rows of text, and where none
// is readable, the readable size and the view scrolls.
function phoneFit(width, height) {
  const { cols } = screen.view;
  const whole = linesAt(cols);
  const wholeCell = Math.min(width / cols, height / (whole.total * 2), fit.largestCell);
  if (wholeCell >= fit.readableCell) return { cssCell: wholeCell, lines: whole };
  const narrowest = widestGrid();
  let best = { cssCell: 0, lines: whole };
  for (let wrapAt = narrowest; wrapAt < cols; ++wrapAt) {
    const lines = linesAt(wrapAt);
    const cssCell = Math.min(width / wrapAt, height / (lines.total * 2), fit.largestCell);
    if (cssCell > best.cssCell) best = { cssCell, lines };
  }
  if (best.cssCell >= fit.readableCell) return best;
  const wrapAt = Math.min(cols, Math.max(narrowest, Math.floor(width / fit.readableCell)));
  return { cssCell: fit.readableCell, lines: linesAt(wrapAt) };
}

function layout() {
  const area = $("game");
  const ratio = window.devicePixelRatio || 1;
  const { rows, cols } = screen.view;
  let cssCell;
  if (fit.touch) {
    ({ cssCell, lines: screen.lines } = phoneFit(area.clientWidth, area.clientHeight));
  } else {
    screen.lines = linesAt(cols);
    // Below 6 pixels a Chinese character can no longer be read: the
    // screen then scrolls.
    cssCell = Math.max(6, Math.min(area.clientWidth / cols, area.clientHeight / (rows * 2)));
  }
  const wide = screen.lines.wrapAt;
  const high = screen.lines.total;
  screen.pans = fit.touch && (cssCell * wide > area.clientWidth + 1 || cssCell * 2 * high > area.clientHeight + 1);
  canvas.style.width = `${cssCell * wide}px`;
  canvas.style.height = `${cssCell * 2 * high}px`;
  canvas.width = Math.round(cssCell * wide * ratio);
  canvas.height = Math.round(cssCell * 2 * high * ratio);
  screen.cellWidth = canvas.width / wide;
  screen.cellHeight = canvas.height / high;
  screen.cssCell = cssCell;
  screen.drawn = [];
}

// Where a map is wider than the phone shows at a readable size, the view
// pans with the player: the cell at `row` and `col` is kept in view.
export function keepInView(row, col) {
  if (!screen.pans || row < screen.view.firstRow || row >= screen.view.firstRow + screen.view.rows) return;
  const area = $("game");
  const cell = screen.cssCell;
  const x = (col - screen.view.firstCol) * cell;
  const y = screen.lines.first[row] * cell * 2;
  const margin = 4 * cell;
  if (x < area.scrollLeft + margin) area.scrollLeft = Math.max(0, x - margin);
  else if (x + 2 * cell > area.scrollLeft + area.clientWidth - margin) area.scrollLeft = x + 2 * cell + margin - area.clientWidth;
  if (y < area.scrollTop + margin) area.scrollTop = Math.max(0, y - margin);
  else if (y + 2 * cell > area.scrollTop + area.clientHeight - margin) area.scrollTop = y + 2 * cell + margin - area.clientHeight;
}

// True when a row now takes another number of lines than laid out.
function wrapsChanged() {
  const { firstRow, rows } = screen.view;
  const { count, wrapAt } = screen.lines;
  if (wrapAt === screen.view.cols) return false;
  for (let row = firstRow; row < firstRow + rows; ++row) if (linesOfRow(row, wrapAt) !== count[row]) return true;
  return false;
}

// The cells that show something (a character, or a background colour),
// and the cursor: first and last row and column, or null.
function drawnExtent() {
  const { cells, rows, cols, cursor } = screen;
  let top = Infinity, bottom = -1, left = Infinity, right = -1;
  for (let row = 0; row < rows; ++row) {
    for (let col = 0; col < cols; ++col) {
      const at = row * cols + col;
      const part = partAt(cells, at);
      if (part === partRight || showsNothing(pointAt(cells, at), attrAt(cells, at))) continue;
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
export function followExtent(cleared, resized) {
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
  const keep = !resized && (sameView(wanted, screen.view) || (!cleared && viewHolds(screen.view, screen.extent)));
  if (keep && !wrapsChanged()) return;
  if (!keep) screen.view = wanted;
  layout();
}

// Fits the view again (the window turned, or touch was found); false when
// there is no screen yet. The screen is then drawn anew.
export function refitView() {
  if (!screen.rows) return false;
  screen.extent = fit.touch ? drawnExtent() : null;
  screen.view = wantedView();
  layout();
  return true;
}

// Calls visit(point, attr, left, slot, line) for each cell of a row on
// view: its glyph, attribute, left edge and width on the canvas, and the
// line of the row it is on.
function forEachCellOnLine(row, line, visit) {
  const { cellWidth, lines } = screen;
  placeRow(row, lines.wrapAt, (point, attr, onLine, x, part, col) => {
    if (onLine === line) visit(point, attr, x * cellWidth, cellWidth * part, col);
  });
}

export function drawRow(row) {
  const { cellHeight, view, lines } = screen;
  if (row < view.firstRow || row >= view.firstRow + view.rows) return;
  const top = lines.first[row] * cellHeight;
  // A wrapped line ends short of the canvas's edge.
  if (lines.wrapAt < view.cols) {
    context.fillStyle = palette[0];
    context.fillRect(0, Math.round(top), canvas.width, Math.round(top + cellHeight * lines.count[row]) - Math.round(top));
  }
  for (let line = 0; line < lines.count[row]; ++line) drawLine(row, line, top + line * cellHeight);
}

// One line of a row, at `top` on the canvas.
function drawLine(row, line, top) {
  const { cellWidth, cellHeight } = screen;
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
  const cursor = screen.cursor;
  let cursorAt = null;
  forEachCellOnLine(row, line, (point, attr, left, slot, col) => {
    if (cursor.visible && cursor.row === row && cursor.col === col) cursorAt = { left, attr };
    if (background(attr) !== run.back) {
      fillRun();
      run.back = background(attr);
      run.left = Math.round(left);
    }
    run.right = Math.round(left + slot);
  });
  fillRun();
  // Each glyph centred in its cells, squeezed into them if wider.
  context.font = `${Math.floor(cellHeight * 0.8)}px ${fontFamily}`;
  context.textBaseline = "middle";
  context.textAlign = "center";
  forEachCellOnLine(row, line, (point, attr, left, slot) => {
    if (point === 32) return;
    context.fillStyle = palette[foreground(attr)];
    context.fillText(String.fromCodePoint(point), left + slot / 2, top + cellHeight / 2, slot);
  });
  if (cursorAt) {
    context.fillStyle = palette[foreground(cursorAt.attr)];
    context.fillRect(cursorAt.left, top + cellHeight * 0.85, cellWidth, Math.max(1, cellHeight * 0.1));
  }
}

export function rowKey(row) {
  const { cells, cols, cursor } = screen;
  const part = cells.subarray(row * cols * cellWords, (row + 1) * cols * cellWords);
  const mark = cursor.visible && cursor.row === row ? cursor.col : -1;
  return mark + ":" + part.join(",");
}

// What the screen shows, row by row, as the player reads it: each row's
// text and the 16-bit attribute of each of its characters.
export function screenRows() {
  const { cells, rows, cols } = screen;
  const result = [];
  for (let row = 0; row < rows; ++row) {
    let text = "";
    const attrs = [];
    for (let col = 0; col < cols; ++col) {
      const at = row * cols + col;
      if (partAt(cells, at) === partRight) continue;
      text += String.fromCodePoint(pointAt(cells, at));
      attrs.push(attrAt(cells, at));
    }
    const kept = text.replace(/ +$/, "");
    result.push({ text: kept, attrs: attrs.slice(0, kept.length) });
  }
  return result;
}

export function screenShows(text) {
  return screenRows().some((row) => row.text.includes(text));
}
