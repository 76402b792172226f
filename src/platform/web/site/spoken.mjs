// What a screen reader is told: the rows that changed, not the screen; in a
// level, the map in words (map_words.mjs).
import { $ } from "./dom.mjs";
import * as mapWords from "./map_words.mjs";
import { keepInView, screen, screenRows } from "./screen.mjs";
import { typing } from "./typed_line.mjs";

// Pending: the newest text of each changed row, and typed answers.
// framesAtPress: the frames drawn when the last press was given, until the
// game waits again.
const spoken = { rows: [], pending: new Map(), lastAt: -Infinity, pressedSince: false, timer: null, framesAtPress: -1 };

function speak() {
  spoken.timer = null;
  if (!spoken.pending.size) return;
  $("screen-text").textContent = [...spoken.pending.values()].join("\n");
  spoken.pending.clear();
  spoken.lastAt = performance.now();
  spoken.pressedSince = false;
}

// At most one announcement a second, and one more for each key press.
function speakSoon() {
  if (spoken.timer !== null || !spoken.pending.size) return;
  const wait = spoken.pressedSince ? 0 : Math.max(0, spoken.lastAt + 1000 - performance.now());
  spoken.timer = setTimeout(speak, wait);
}

// A press was given to the game.
export function notePress() {
  spoken.pressedSince = true;
  spoken.framesAtPress = screen.frames;
}

// In a level the map's rows are told by what stands beside 我 and what
// changed (map_words.mjs), the rows around it as they are.
export function noteChangedRows() {
  const rows = screenRows().map((row) => row.text);
  const typingRow = typing.active && screen.cursor ? screen.cursor.row : -1;
  const map = mapWords.find(rows);
  const onMap = (row) => map && row >= map.top && row <= map.bottom;
  rows.forEach((text, row) => {
    if (row !== typingRow && !onMap(row) && text.trim() && text !== spoken.rows[row]) spoken.pending.set(row, text);
  });
  spoken.rows = rows;
  if (typingRow >= 0) spoken.rows[typingRow] = undefined;
  if (!map) mapWords.forget();
  if (map) keepInView(map.row, map.col);
  const told = map ? mapWords.news(map) : "";
  if (told) {
    spoken.pending.delete("map");
    spoken.pending.set("map", told);
  }
  $("read-map").hidden = !map;
  speakSoon();
}

// A press the game took in a level that changed nothing on the screen.
export function tellUnmovedStep() {
  const pressed = spoken.framesAtPress;
  spoken.framesAtPress = -1;
  if (pressed !== screen.frames) return;
  const map = mapWords.find(screenRows().map((row) => row.text));
  if (!map) return;
  spoken.pending.set("map", mapWords.unmoved(map));
  speakSoon();
}

// The whole map, told at once (the 读出整张地图 button, or Alt+M).
export function tellWholeMap() {
  const map = mapWords.find(screenRows().map((row) => row.text));
  if (!map) return;
  spoken.pending.set("whole map", mapWords.whole(map));
  clearTimeout(spoken.timer);
  speak();
}

// The answer is told once: its row, as it stands, is not told again.
export function tellTyped(answer) {
  if (answer) spoken.pending.set(`typed ${performance.now()}`, answer);
  if (screen.cursor) spoken.rows[screen.cursor.row] = (screenRows()[screen.cursor.row] || {}).text;
  speakSoon();
}
