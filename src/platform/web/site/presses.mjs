// The key presses the page gives the game, encoded by the contract
// (contract.mjs), and the keys of the keyboard by their virtual-key codes.
import { pressCtrlBit, pressKeyMask, pressTypedMask, pressTypedShift, vkAlt, vkBackspace, vkCtrl, vkEnter, vkEscape, vkShift, vkSpace }
  from "./contract.mjs";

const namedKeys = {
  ControlLeft: vkCtrl, ControlRight: vkCtrl, ShiftLeft: vkShift, ShiftRight: vkShift, AltLeft: vkAlt, AltRight: vkAlt,
  Enter: vkEnter, NumpadEnter: vkEnter, Backspace: vkBackspace, Escape: vkEscape, Space: vkSpace,
};
export const modifierVks = new Set([vkShift, vkCtrl, vkAlt]);

// The virtual key of a KeyboardEvent.code, 0 for a key the game reads not.
export function vkOfCode(code) {
  if (/^Key[A-Z]$/.test(code)) return code.charCodeAt(3);
  if (/^Digit[0-9]$/.test(code)) return code.charCodeAt(5);
  return namedKeys[code] || 0;
}

// The key that types a character: a letter's or a digit's, else none.
export function vkOfCharacter(character) {
  if (/^[a-z]$/i.test(character)) return character.toUpperCase().charCodeAt(0);
  if (/^[0-9]$/.test(character)) return character.charCodeAt(0);
  return 0;
}

// A press: its key, Ctrl, and the ASCII character it typed ("" for none).
export function pressOf(vk, ctrl, typedChar) {
  return vk | (ctrl ? pressCtrlBit : 0) | ((typedChar ? typedChar.charCodeAt(0) : 0) << pressTypedShift);
}

// A press's key, Ctrl and the character it typed ("" for none).
export function pressParts(press) {
  const typed = (press >>> pressTypedShift) & pressTypedMask;
  return { vk: press & pressKeyMask, ctrl: (press & pressCtrlBit) !== 0, typed: typed ? String.fromCharCode(typed) : "" };
}
