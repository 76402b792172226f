// Reading the grid of cells the game hands the page, by the contract
// (contract.mjs): a cell by its index (row * cols + col).
import {
  attrMask, backgroundMask, backgroundShift, cellAttrWord, cellPointWord, cellWords, foregroundMask, partShift,
} from "./contract.mjs";

export const pointAt = (cells, index) => cells[index * cellWords + cellPointWord];
// The cell's 16-bit attribute.
export const attrAt = (cells, index) => cells[index * cellWords + cellAttrWord] & attrMask;
// The cell's part of its character (partRight, partWhole or partLeft), which
// is also the cells it covers.
export const partAt = (cells, index) => cells[index * cellWords + cellAttrWord] >>> partShift;

// An attribute's colours, 0..15 each.
export const foreground = (attr) => attr & foregroundMask;
export const background = (attr) => (attr & backgroundMask) >>> backgroundShift;

// A cell that shows nothing: a space on the black background.
export const showsNothing = (point, attr) => point === 32 && background(attr) === 0;
