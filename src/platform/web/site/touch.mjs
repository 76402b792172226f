// The game by touch: on-screen keys held while a finger is on them (several
// fingers, several keys: a chord as on a keyboard), a text field for typed
// answers that opens the phone's keyboard, and the screen fitted to the part
// of the grid in use. Each key is a <button> whose data-keys names the keys
// it holds as KeyboardEvent.code values; a button that opens a panel has
// data-opens.
import { vkBackspace, vkCtrl, vkEnter } from "./contract.mjs";
import { $ } from "./dom.mjs";
import { refit } from "./frame.mjs";
import { givePress, isHeld, keys } from "./keys.mjs";
import { vkOfCharacter, vkOfCode } from "./presses.mjs";
import { fit } from "./screen.mjs";
import { state } from "./state.mjs";
// [label, data-keys, what a screen reader calls it: the label's words
// first, so a player who says what they see reaches the key]
const padKeys = [
  ["↖", "KeyW KeyA", "W 加 A"], ["W", "KeyW", "W 上"], ["↗", "KeyW KeyD", "W 加 D"],
  ["A", "KeyA", "A 左"], ["X", "KeyX", "X 任意键"], ["D", "KeyD", "D 右"],
  ["↙", "KeyS KeyA", "S 加 A"], ["S", "KeyS", "S 下"], ["↘", "KeyD KeyS", "D 加 S"],
];
const digitKeys = ["1", "2", "3", "4", "5", "6", "7", "8", "9", "0"].map((digit) => [digit, `Digit${digit}`, digit]);
const sideKeys = [
  ["确定", "Enter", "Enter 确定"],
  ["⌫", "Backspace", "退格"],
  ["Ctrl", "ControlLeft", "按住 Ctrl"],
  ["跳过\nCtrl+Z", "ControlLeft KeyZ", "跳过 Ctrl+Z"],
];
const moreKeys = [
  ["B", "KeyB", "B"], ["G", "KeyG", "G"], ["T", "KeyT", "T"], ["Y", "KeyY", "Y"], ["N", "KeyN", "N"],
  ["控制台\nCtrl+E", "ControlLeft KeyE", "控制台 Ctrl+E"], ["上射\nCtrl+W", "ControlLeft KeyW", "上射 Ctrl+W 向上射击"],
];
const fingers = new Map();

function keyButton([label, codes, name]) {
  const button = document.createElement("button");
  button.type = "button";
  button.className = "key";
  button.textContent = label;
  button.dataset.keys = codes;
  button.setAttribute("aria-label", name);
  button.addEventListener("pointerdown", onFingerDown);
  for (const end of ["pointerup", "pointercancel", "pointerleave"]) button.addEventListener(end, onFingerUp);
  button.addEventListener("contextmenu", (event) => event.preventDefault());
  // A click from the keyboard or an assistive tool (no finger) presses once.
  button.addEventListener("click", (event) => event.detail === 0 && pressOnce(button));
  return button;
}

function group(className, keysOfGroup) {
  const element = document.createElement("div");
  element.className = className;
  element.append(...keysOfGroup.map(keyButton));
  return element;
}

function playing() {
  return state.status === "running" && !$("box").open;
}

// The press a button gives: its last key that is not Ctrl, with Ctrl if
// Ctrl is held (by this button or another finger).
function pressOfButton(codes) {
  const main = codes.filter((code) => vkOfCode(code) !== vkCtrl).at(-1);
  if (!main) return;
  const ctrl = isHeld(vkCtrl);
  const character = /^Key[A-Z]$/.test(main) ? main[3].toLowerCase() : /^Digit[0-9]$/.test(main) ? main[5] : "";
  givePress(vkOfCode(main), ctrl, ctrl ? "" : character);
}

function onFingerDown(event) {
  event.preventDefault();
  if (!playing()) return;
  const button = event.currentTarget;
  // A finger that slides off the key lets it go.
  if (button.hasPointerCapture(event.pointerId)) button.releasePointerCapture(event.pointerId);
  letGo(event.pointerId);
  const codes = button.dataset.keys.split(" ");
  for (const code of codes) keys.held.set(`finger ${event.pointerId} ${code}`, vkOfCode(code));
  fingers.set(event.pointerId, button);
  button.classList.add("held");
  pressOfButton(codes);
  if (navigator.vibrate) navigator.vibrate(8);
}

function letGo(pointerId) {
  const button = fingers.get(pointerId);
  if (!button) return;
  fingers.delete(pointerId);
  for (const key of [...keys.held.keys()]) if (key.startsWith(`finger ${pointerId} `)) keys.held.delete(key);
  if (![...fingers.values()].includes(button)) button.classList.remove("held");
}

function onFingerUp(event) {
  letGo(event.pointerId);
}

function pressOnce(button) {
  if (!playing()) return;
  const codes = button.dataset.keys.split(" ");
  for (const code of codes) keys.held.set(`click ${code}`, vkOfCode(code));
  pressOfButton(codes);
  setTimeout(() => codes.forEach((code) => keys.held.delete(`click ${code}`)), 100);
}

function releaseFingers() {
  fingers.clear();
  for (const held of document.querySelectorAll(".key.held")) held.classList.remove("held");
}

// ---- the text field: what is typed goes to the game's line at once ----

const answer = { sent: "" };

// The printable ASCII of the field, as far as the game's line takes it.
const asTyped = (text) => text.replace(/[^ -~]/g, "").slice(0, 64);

function onInput() {
  const now = asTyped($("answer").value);
  let same = 0;
  while (same < now.length && same < answer.sent.length && now[same] === answer.sent[same]) ++same;
  for (let n = answer.sent.length; n > same; --n) givePress(vkBackspace, false, "");
  for (const character of now.slice(same)) givePress(vkOfCharacter(character), false, character);
  answer.sent = now;
}

function onSubmit(event) {
  event.preventDefault();
  onInput();
  givePress(vkEnter, false, "");
  $("answer").value = "";
  answer.sent = "";
}

// The field goes empty when the page types a whole answer itself.
export function clearField() {
  $("answer").value = "";
  answer.sent = "";
}

export function showField(typingNow) {
  const form = $("typing");
  const shown = Boolean(fit.touch && typingNow && !state.frozen);
  if (form.hidden === !shown) return;
  form.hidden = !shown;
  if (!shown) {
    clearField();
    if (document.activeElement === $("answer")) $("answer").blur();
  }
  refit();
}

// ---- touch found: the keys, the field, the fitted screen ----

function turnOn() {
  if (fit.touch) return;
  fit.touch = true;
  document.body.classList.add("touch");
  $("pad").hidden = false;
  $("full").textContent = "全屏";
  refit();
}

export function buildTouch() {
  const pad = $("pad");
  const more = group("more", moreKeys);
  more.id = "more-keys";
  more.hidden = true;
  const opener = document.createElement("button");
  opener.type = "button";
  opener.className = "key opener";
  opener.textContent = "更多键";
  opener.dataset.opens = "more-keys";
  opener.setAttribute("aria-expanded", "false");
  opener.addEventListener("click", () => {
    more.hidden = !more.hidden;
    opener.setAttribute("aria-expanded", String(!more.hidden));
    refit();
  });
  const side = group("side", sideKeys);
  side.append(opener);
  pad.append(group("digits", digitKeys), group("directions", padKeys), side, more);
  $("answer").addEventListener("input", onInput);
  $("typing").addEventListener("submit", onSubmit);
  // No scrolling or zooming of the page while a finger is on the keys.
  pad.addEventListener("touchmove", (event) => event.preventDefault(), { passive: false });
  window.addEventListener("blur", releaseFingers);
  const coarse = window.matchMedia("(pointer: coarse)");
  if (coarse.matches || navigator.maxTouchPoints > 0) turnOn();
  coarse.addEventListener("change", () => coarse.matches && turnOn());
  window.addEventListener("pointerdown", (event) => event.pointerType === "touch" && turnOn(), true);
  window.addEventListener("orientationchange", refit);
}

