// The contract between the game (src/platform/web/*.cpp) and the page: how
// a cell of the screen the game hands over is laid out and what its bits
// mean, how a key press is encoded, and the watcher's keys of a replay.
// Declared here once, as numbers only: the page's modules import them, and
// the build writes each one into a C++ header for the game's side
// (page_contract.h, in namespace page_contract, each name in snake_case;
// cmake/page_contract_header.mjs). The calls between the two sides are
// named in README.md ("The page's interface") and checked by the browser
// tests against what the game's EM_JS code calls.

// A cell is two 32-bit words of the grid given to LiguangPage.show, row
// after row: the character's Unicode code point, then its attribute in the
// low 16 bits with the cell's part of its character above them.
export const cellWords = 2;
export const cellPointWord = 0;
export const cellAttrWord = 1;
export const attrMask = 0xffff;
export const partShift = 16;
// The part: the right half of a two-cell character (drawn by its left
// half, it shows nothing of its own), a whole one-cell character, the left
// half of a two-cell character.
export const partRight = 0;
export const partWhole = 1;
export const partLeft = 2;
// The attribute is the Windows console's: the foreground colour in bits
// 0..3 (1 blue, 2 green, 4 red, 8 bright), the background's in bits 4..7;
// bits 8..15 are the console's other bits, which the page does not draw.
export const foregroundMask = 0x0f;
export const backgroundShift = 4;
export const backgroundMask = 0xf0;

// A key press, as LiguangPage.nextPress answers it: the key's Windows
// virtual-key code in the low byte, a bit for Ctrl, and from bit 16 the
// ASCII character the press typed (0 for none) in 7 bits.
export const pressKeyMask = 0xff;
export const pressCtrlBit = 0x100;
export const pressTypedShift = 16;
export const pressTypedMask = 0x7f;
// The virtual keys the page gives besides letters and digits, which are
// their upper-case ASCII codes.
export const vkBackspace = 8;
export const vkEnter = 13;
export const vkShift = 16;
export const vkCtrl = 17;
export const vkAlt = 18;
export const vkEscape = 27;
export const vkSpace = 32;

// The watcher's keys of a replay, as LiguangRecording.nextKey answers
// them: a character's ASCII code (Space + - . [ ] q), or one of these.
export const watchCtrlC = 3;
export const watchHome = 0x101;
export const watchEnd = 0x102;
