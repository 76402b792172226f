// A level's map as a screen reader tells it. Rows of walls read out as they
// are drawn ("墙  墙墙墙") say nothing of where anything is; so in a level
// the player hears, after each step, what stands beside 我 on each side and
// what else changed on the map, and the whole map only when asked for, row
// by row with the runs of one thing counted. The map's things are two
// cells wide, as the game draws them.
import { partAt, pointAt } from "./cells.mjs";
import { partLeft, partRight } from "./contract.mjs";
import { screen } from "./screen.mjs";

const player = "我";
const wall = "墙";
const mostChanges = 4;

// The thing drawn at a row and column of the grid: its glyph, "空" for
// blank cells, null off the grid.
function thingAt(row, col) {
  const { cells, rows, cols } = screen;
  if (row < 0 || row >= rows || col < 0 || col + 1 >= cols) return null;
  const at = row * cols + col;
  const part = partAt(cells, at);
  if (part === partRight) return null;
  const text = String.fromCodePoint(pointAt(cells, at)) + (part === partLeft ? "" : String.fromCodePoint(pointAt(cells, at + 1)));
  return text.trim() || "空";
}

// The map on the screen, given its rows' texts: the rows around 我 that
// hold walls, and where 我 stands; null when no level is on view.
export function find(texts) {
  const { cells, rows, cols } = screen;
  const hasWall = (at) => at >= 0 && at < rows && texts[at].includes(wall);
  for (let row = 0; row < rows; ++row) {
    if (!texts[row].includes(player) || !hasWall(row)) continue;
    for (let col = 0; col < cols; ++col) {
      if (pointAt(cells, row * cols + col) !== player.codePointAt(0)) continue;
      let top = row;
      let bottom = row;
      while (hasWall(top - 1)) --top;
      while (hasWall(bottom + 1)) ++bottom;
      return { top, bottom, row, col, left: leftEdge(texts, top, bottom, col) };
    }
  }
  return null;
}

// The map's first column: its leftmost wall's, in step with 我's things.
function leftEdge(texts, top, bottom, col) {
  let left = screen.cols;
  for (let row = top; row <= bottom; ++row) left = Math.min(left, texts[row].length - texts[row].trimStart().length);
  return Math.max(0, col % 2 === left % 2 ? left : left - 1);
}

// The things of the map by row, from its first column.
function things(map) {
  const rows = [];
  for (let row = map.top; row <= map.bottom; ++row) {
    const line = [];
    for (let col = map.left; col + 1 < screen.cols; col += 2) line.push({ col, thing: thingAt(row, col) });
    while (line.length && line.at(-1).thing === "空") line.pop();
    rows.push(line);
  }
  return rows;
}

function beside(map) {
  const { row, col } = map;
  const side = (name, thing) => `${name} ${thing || "边界"}`;
  const where = `我在第 ${row - map.top + 1} 行第 ${(col - map.left) / 2 + 1} 格`;
  return `${where}:${[side("上", thingAt(row - 1, col)), side("下", thingAt(row + 1, col)),
    side("左", thingAt(row, col - 2)), side("右", thingAt(row, col + 2))].join(",")}`;
}

// Where a cell is from 我, as a player counts it: rows and things.
function fromPlayer(map, row, col) {
  const down = row - map.row;
  const right = (col - map.col) / 2;
  const parts = [];
  if (down) parts.push(`${down < 0 ? "上" : "下"}${Math.abs(down)}`);
  if (right) parts.push(`${right < 0 ? "左" : "右"}${Math.abs(right)}`);
  return parts.join("") || "原地";
}

const last = { things: null, at: null };

// What to tell after a frame of a level: 我's surroundings when 我 moved
// or they changed, and what else on the map changed; "" for nothing new.
export function news(map) {
  const now = things(map);
  const lines = [];
  const moved = !last.at || last.at.row !== map.row || last.at.col !== map.col;
  const around = beside(map);
  if (moved || around !== last.at.around) lines.push(around);
  if (last.things && last.things.length === now.length) {
    const changes = [];
    now.forEach((line, at) => line.forEach(({ col, thing }) => {
      const row = map.top + at;
      const before = last.things[at].find((old) => old.col === col);
      const was = before ? before.thing : "空";
      if (thing === was || thing === player || was === player) return;
      changes.push(`${fromPlayer(map, row, col)} ${was}→${thing}`);
    }));
    if (changes.length) {
      const told = changes.slice(0, mostChanges).join(",");
      lines.push(`变化:${told}${changes.length > mostChanges ? ` 等 ${changes.length} 处` : ""}`);
    }
  }
  last.things = now;
  last.at = { row: map.row, col: map.col, around };
  return lines.join("\n");
}

export function forget() {
  last.things = null;
  last.at = null;
}

// The whole map, row by row, each run of one thing counted.
export function whole(map) {
  const lines = things(map).map((line, at) => {
    const runs = [];
    for (const { thing } of line) {
      if (runs.length && runs.at(-1).thing === thing) ++runs.at(-1).count;
      else runs.push({ thing, count: 1 });
    }
    const told = runs.map(({ thing, count }) => (count > 1 ? `${thing}×${count}` : thing)).join(",");
    return `第${at + 1}行:${told}`;
  });
  return [`地图共 ${lines.length} 行,${beside(map)}。`, ...lines].join("\n");
}

// A step that moved nothing (我 against a wall): told, with what is
// beside 我, so the player knows the key was taken.
export function unmoved(map) {
  return `没有移动。${beside(map)}`;
}

