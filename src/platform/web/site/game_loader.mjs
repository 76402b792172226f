// The game's start, and the one place the page meets emscripten's glue
// (game.js, a classic script built with the game): window.Module holds the
// options the loader reads (-sINCOMING_MODULE_JS_API in CMakeLists.txt);
// addRunDependency and removeRunDependency are the loader's globals that
// hold the game back until the page is ready; the game's EM_JS code calls
// window.LiguangPage (game_calls.mjs) and window.LiguangRecording.
import { loadCodes } from "./codes.mjs";
import { $ } from "./dom.mjs";
import { loadAnnouncements } from "./files.mjs";
import { page } from "./game_calls.mjs";
import { claimTheGame } from "./one_tab.mjs";
import { progress } from "./progress.mjs";
import { link, recorded, shared, append } from "./recording.mjs";
import { followStatus, nextKey, prepare, replay, seekBack, takeKey, watching } from "./replay.mjs";
import { saves } from "./saves.mjs";
import { showTrouble } from "./state.mjs";

const notStarted = "游戏没能启动:请刷新页面再试;如果一直这样,请换用较新的浏览器。";

// What the game waits for before it starts: the stored codes, the
// announcement files, this tab's claim on the game and a shared replay. They
// begin as the page's scripts run, while game.js and the .wasm download, not
// after them. A page that plays a recording reads no saves and takes no
// turn of the one-tab claim: watching never stops the player's game.
function prepareThePage() {
  const watches = watching();
  return Promise.allSettled([watches ? undefined : loadCodes(), loadAnnouncements(),
    watches ? undefined : claimTheGame(), prepare()]);
}

// The game's code, compiled as it downloads, from as soon as the page's
// scripts run; game.js is handed it instead of fetching it once more.
async function compileGame() {
  const answer = await fetch("game.wasm", { credentials: "same-origin" });
  if (!answer.ok) throw new Error(`game.wasm: ${answer.status}`);
  // Compiling while it downloads needs the type some servers do not give.
  const typed = (answer.headers.get("Content-Type") || "").startsWith("application/wasm");
  if (typed && WebAssembly.compileStreaming) return WebAssembly.compileStreaming(answer);
  return WebAssembly.compile(await answer.arrayBuffer());
}

function showTheGameItsPage() {
  window.LiguangPage = page;
  window.LiguangRecording = {
    get request() {
      return replay.request;
    },
    get start() {
      return replay.start;
    },
    append, recorded, shared, link, followStatus, seekBack, watching, prepare, takeKey, nextKey,
  };
}

function loadGame() {
  document.body.classList.remove("before-scripts");
  // In a frame that does not allow it, full screen cannot be had.
  $("full").hidden = !document.fullscreenEnabled;
  if (location.protocol === "file:") {
    showTrouble("这个页面不能直接从文件打开:请把整个文件夹放到网站上,或在游戏文件夹里运行 scripts/play --web,再用浏览器打开它给出的地址。");
    return;
  }
  const gameCode = compileGame();
  gameCode.catch(() => {});
  progress.storage = saves.available();
  const pageReady = prepareThePage();
  window.Module = {
    preRun: [() => {
      window.addRunDependency("the page");
      pageReady.then(() => window.removeRunDependency("the page"));
    }],
    instantiateWasm(imports, receive) {
      gameCode.then((code) => WebAssembly.instantiate(code, imports)).then(receive, () => showTrouble(notStarted));
      return {};
    },
    printErr: (text) => console.error(text),
    onAbort: () => showTrouble(notStarted),
  };
  const script = document.createElement("script");
  script.src = "game.js";
  script.onerror = () => showTrouble("游戏文件没能载入:请检查网络连接后刷新页面。");
  document.body.append(script);
}

// Once the page is parsed (the page's script is deferred: it runs then).
export function startTheGame() {
  showTheGameItsPage();
  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", loadGame);
  else queueMicrotask(loadGame);
}
