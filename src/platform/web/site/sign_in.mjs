// The sign-in's prompt: the stored codes can be used there, typed into the
// game's line as the player would type them.
import { vkBackspace, vkEnter } from "./contract.mjs";
import { $ } from "./dom.mjs";
import { givePress } from "./keys.mjs";
import { vkOfCharacter } from "./presses.mjs";
import { progress } from "./progress.mjs";
import { canvas, screen, screenRows } from "./screen.mjs";
import { state } from "./state.mjs";
import { clearField } from "./touch.mjs";
import { typing } from "./typed_line.mjs";

export function atSignIn() {
  if (!typing.active || !screen.cursor) return false;
  const rows = screenRows();
  for (let row = screen.cursor.row - 1; row >= 0; --row) {
    if (rows[row].text.trim()) return rows[row].text.includes("初始存档码");
  }
  return false;
}

// Types a code into the game's line and ends it.
export function typeAnswer(text) {
  clearField();
  while (typing.length > 0) givePress(vkBackspace, false, "");
  for (const character of text) givePress(vkOfCharacter(character), false, character);
  givePress(vkEnter, false, "");
  canvas.focus();
}

export function showStoredCodeOffer() {
  const newest = progress.codes[0];
  const offered = atSignIn() && newest && state.status === "running";
  $("stored").hidden = !offered;
  if (offered) $("newest-code").textContent = newest.code;
  for (const use of document.querySelectorAll("#code-list .use")) use.disabled = !atSignIn();
}
