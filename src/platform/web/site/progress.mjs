// What the page knows of the player's progress: the codes stored, newest
// first; whether the browser keeps storage; whether the last save failed;
// whether a press has changed anything since the last save, and the clear
// of the screen on which the game last saved.
export const progress = { codes: [], storage: true, lastSaveFailed: false, unsaved: false, savedOnClear: -1 };
