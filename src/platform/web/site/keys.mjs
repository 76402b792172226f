// The keys: those held now, by KeyboardEvent.code (or a finger on a touch
// key), and the presses given to the game and not yet taken.
import { vkCtrl } from "./contract.mjs";
import { $ } from "./dom.mjs";
import { progress } from "./progress.mjs";
import { modifierVks, pressOf, pressParts, vkOfCharacter, vkOfCode } from "./presses.mjs";
import { takeKey } from "./replay.mjs";
import { screen, screenShows } from "./screen.mjs";
import { notePress, tellUnmovedStep, tellWholeMap } from "./spoken.mjs";
import { state } from "./state.mjs";
import { followTypedLine, longestAnswer, typing } from "./typed_line.mjs";
import { WaitingLine } from "./waiting_line.mjs";

// Room for a stored code used at the sign-in: the longest line erased,
// the code typed and Enter.
const longestQueue = 2 * longestAnswer + 1;
const modifierNames = new Set(["Control", "Shift", "Alt", "AltGraph", "Meta", "OS", "CapsLock", "NumLock", "ScrollLock", "Fn"]);
const vkZ = vkOfCharacter("Z");

// waits: the game's waits for a press so far.
export const keys = { held: new Map(), presses: new WaitingLine(longestQueue), waits: 0 };

export function isHeld(vk) {
  for (const held of keys.held.values()) if (held === vk) return true;
  return false;
}

// A press for the game (presses.mjs encodes it).
export function givePress(vk, ctrl, typedChar) {
  if (state.frozen) return;
  const press = pressOf(vk, ctrl, typedChar);
  notePress();
  if (leavesProgress()) progress.unsaved = true;
  if (typing.active) followTypedLine(vk, typedChar);
  keys.presses.give(press);
}

// The next press for the game, once there is one.
export function nextPress() {
  if (state.frozen) return new Promise(() => {});
  tellUnmovedStep();
  ++keys.waits;
  return keys.presses.next();
}

// A Ctrl+Z waiting among the presses is taken out, so it ends no later
// wait; else Ctrl and Z held now.
export function takeSkip() {
  const at = keys.presses.items.findIndex((press) => {
    const { vk, ctrl } = pressParts(press);
    return vk === vkZ && ctrl;
  });
  if (at >= 0) {
    keys.presses.items.splice(at, 1);
    return true;
  }
  return isHeld(vkCtrl) && isHeld(vkZ);
}

// A press may change progress anywhere but at the sign-in, on the home
// screen and on the screen where the game has just saved.
function leavesProgress() {
  if (screen.clears === progress.savedOnClear) return false;
  return !screenShows("初始存档码") && !screenShows("请选择想要游玩的章节");
}

// Every key the game reads goes to the game, wherever the focus is, but
// for what a text field types and the Enter or Space that works a control
// reached by the keyboard; Tab moves between the screen and the controls
// (the game reads no Tab).
function forTheGame(event) {
  if (event.code === "Tab" || /^F\d+$/.test(event.code)) return false;
  const target = event.target;
  if (!(target instanceof Element)) return true;
  if (target.closest("input, textarea, select, [contenteditable], dialog")) return false;
  const works = event.key === "Enter" || event.key === " ";
  return !(works && target.closest("button, summary, a"));
}

export function onKeyDown(event) {
  if ($("box").open) return;
  if (event.altKey && event.code === "KeyM" && state.status === "running") {
    event.preventDefault();
    return tellWholeMap();
  }
  if (takeKey(event)) return;
  if (state.status !== "running" || !forTheGame(event)) return;
  event.preventDefault();
  const vk = vkOfCode(event.code);
  if (vk) keys.held.set(event.code, vk);
  if (modifierVks.has(vk) || modifierNames.has(event.key)) return;
  const printable = event.key.length === 1 && event.key >= " " && event.key <= "~" && !event.ctrlKey;
  givePress(vk, event.ctrlKey, printable ? event.key : "");
}

export function onKeyUp(event) {
  keys.held.delete(event.code);
}

export function releaseAll() {
  keys.held.clear();
}
