// The game's answer line as the presses given have left it: whether the
// game waits for a typed answer, and the line's length, so that a stored
// code replaces what is on it.
import { vkBackspace, vkEnter } from "./contract.mjs";

export const longestAnswer = 64;

export const typing = { active: false, length: 0 };

export function followTypedLine(vk, typedChar) {
  if (vk === vkEnter) typing.length = 0;
  else if (vk === vkBackspace) typing.length = Math.max(0, typing.length - 1);
  else if (typedChar) typing.length = Math.min(longestAnswer, typing.length + 1);
}
