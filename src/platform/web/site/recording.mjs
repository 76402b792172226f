// The play recorded in the page. The game hands the page every record of
// the play as it is made; the "录像" control saves them as a file, or makes
// a link that carries the recording in its fragment (#replay=…, packed by
// packing.mjs, so it never reaches a server), or opens a chosen recording
// file in a new tab, handed over to it (never through a link) once it asks
// (replay.mjs plays it there).
import { make, $ } from "./dom.mjs";
import { joined, mostBytes, packed } from "./packing.mjs";
import { fileMark, handOverMs, replayMark } from "./replay.mjs";

const chunks = [];
let size = 0;

// Keeps the next records of the play; false past the most a recording
// can be.
export function append(bytes) {
  if (size + bytes.length > mostBytes) return false;
  chunks.push(bytes);
  size += bytes.length;
  return true;
}

export function recorded() {
  return joined(chunks);
}

// The play as shared while it goes on: marked as ending where it was
// shared, so a replay stops there plainly and with no error.
export function shared() {
  return joined([...chunks, Uint8Array.of("H".charCodeAt(0))]);
}

async function linkTo(bytes) {
  return location.origin + location.pathname + replayMark + (await packed(bytes));
}

export const link = () => linkTo(shared());

function download(bytes) {
  const address = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
  const anchor = make("a", { href: address, download: "liguang.lgr" });
  document.body.append(anchor);
  anchor.click();
  anchor.remove();
  setTimeout(() => URL.revokeObjectURL(address), 1000);
}

// The chosen file goes to the tab opened for it once that tab asks.
function handOver(tab, file) {
  const bytes = file.arrayBuffer();
  const asked = (event) => {
    if (event.source !== tab || event.origin !== location.origin || event.data !== "the recording, please") return;
    window.removeEventListener("message", asked);
    bytes.then((buffer) => tab.postMessage({ recording: new Uint8Array(buffer) }, location.origin));
  };
  window.addEventListener("message", asked);
  setTimeout(() => window.removeEventListener("message", asked), handOverMs);
}

function openChosen(chooser, linkShown) {
  const file = chooser.files[0];
  chooser.value = "";
  if (!file) return;
  if (file.size > mostBytes) {
    linkShown.value = "这个文件不是录像(太大)";
    return;
  }
  const tab = window.open(location.pathname + location.search + fileMark, "_blank");
  if (!tab) {
    linkShown.value = "浏览器没有让本页打开新标签页:请允许本网站的弹出窗口后再试。";
    return;
  }
  handOver(tab, file);
}

export function showRecordingControl() {
  const linkShown = make("output", { id: "recording-link" });
  const chooser = make("input", { type: "file", id: "recording-file", accept: ".lgr,application/octet-stream" });
  const save = make("button", { type: "button", id: "recording-save" }, "保存录像");
  const share = make("button", { type: "button", id: "recording-share" }, "复制回放链接");
  const panel = make("span", { id: "recording-panel", hidden: true }, save, share, make("label", {}, "打开录像:", chooser), linkShown);
  const toggle = make("button", { type: "button", id: "recording" }, "录像");
  toggle.addEventListener("click", () => {
    panel.hidden = !panel.hidden;
    toggle.blur();
  });
  save.addEventListener("click", () => {
    download(shared());
    save.blur();
  });
  share.addEventListener("click", async () => {
    share.blur();
    const shown = await link();
    linkShown.value = shown;
    if (navigator.clipboard) navigator.clipboard.writeText(shown).catch(() => {});
  });
  chooser.addEventListener("change", () => openChosen(chooser, linkShown));
  $("bar").append(toggle, panel);
}
