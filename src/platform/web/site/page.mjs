// The page around the game, its one entry: it keeps the keys held and the
// presses not yet taken (keys.mjs), draws the screen (screen.mjs, frame.mjs),
// tells a screen reader what changed (spoken.mjs), keeps the save (codes.mjs,
// saves.mjs), lets one tab play at a time (one_tab.mjs), records the play
// and plays recordings back (recording.mjs, replay.mjs), takes the keys by
// touch (touch.mjs), and starts the game (game_loader.mjs), which calls the
// page as game_calls.mjs has it, by the contract of contract.mjs. Each module
// only declares; this one sets the page going, in this order.
import { showCheckPanel } from "./browser_check.mjs";
import { startTheGame } from "./game_loader.mjs";
import { showHooks } from "./hooks.mjs";
import { followThePage } from "./page_events.mjs";
import { showRecordingControl } from "./recording.mjs";
import { buildTouch } from "./touch.mjs";

showRecordingControl();
followThePage();
startTheGame();
showHooks();
showCheckPanel();
buildTouch();
