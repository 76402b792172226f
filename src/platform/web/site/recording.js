// Recordings in the page. The game hands the page every record of the play
// as it is made; the "录像" control saves them as a file, or makes a link
// that carries the recording in its fragment (#replay=…, deflate-compressed
// and base64url-encoded, so it never reaches a server). A page opened with
// such a link, or with a chosen recording file, plays the recording back,
// watched with Space, +, -, . and q, or the buttons for them.
"use strict";

const LiguangRecording = (() => {
  const mostBytes = 16 << 20;
  const replayMark = "#replay=";
  const longestWatchQueue = 32;
  const chunks = [];
  let size = 0;
  const watch = { keys: [], waiter: null };

  const $ = (id) => document.getElementById(id);

  function make(tag, properties = {}, ...children) {
    const element = Object.assign(document.createElement(tag), properties);
    element.append(...children);
    return element;
  }

  function joined(parts) {
    const all = new Uint8Array(parts.reduce((total, part) => total + part.length, 0));
    let at = 0;
    for (const part of parts) {
      all.set(part, at);
      at += part.length;
    }
    return all;
  }

  // The bytes through a compression stream, stopped past the most a
  // recording can be, so a hostile link cannot fill the memory.
  async function through(transform, bytes) {
    const reader = new Blob([bytes]).stream().pipeThrough(transform).getReader();
    const parts = [];
    let total = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) return joined(parts);
      total += value.length;
      if (total > mostBytes) {
        await reader.cancel();
        throw new Error("larger than a recording can be");
      }
      parts.push(value);
    }
  }

  function toBase64url(bytes) {
    let text = "";
    for (let at = 0; at < bytes.length; at += 0x8000) text += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
    return btoa(text).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
  }

  function fromBase64url(text) {
    const plain = atob(text.replace(/-/g, "+").replace(/_/g, "/"));
    return Uint8Array.from(plain, (character) => character.charCodeAt(0));
  }

  function recorded() {
    return joined(chunks);
  }

  async function linkTo(bytes) {
    const packed = await through(new CompressionStream("deflate-raw"), bytes);
    return location.origin + location.pathname + replayMark + toBase64url(packed);
  }

  // ---- watching ----

  const watchKeyOf = { " ": 32, "+": 43, "=": 43, "-": 45, ".": 46, q: 113, Q: 113 };

  function pushWatchKey(key) {
    if (watch.waiter) {
      const waiter = watch.waiter;
      watch.waiter = null;
      waiter(key);
    } else if (watch.keys.length < longestWatchQueue) {
      watch.keys.push(key);
    }
  }

  const watchButtons = [
    ["Space", 32, "空格 暂停/继续"],
    ["+", 43, "+ 加快"],
    ["-", 45, "− 放慢"],
    [".", 46, ". 单步"],
    ["q", 113, "q 退出"],
  ];

  function showWatchButtons() {
    const row = make("span", { id: "watch" });
    for (const [name, key, label] of watchButtons) {
      const button = make("button", { type: "button" }, label);
      button.dataset.keys = name;
      button.addEventListener("click", () => {
        pushWatchKey(key);
        button.blur();
      });
      row.append(button);
    }
    $("bar").prepend(row);
  }

  // ---- the control ----

  function download(bytes) {
    const address = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    const link = make("a", { href: address, download: "liguang.lgr" });
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(address), 1000);
  }

  function showControl() {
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
      download(recorded());
      save.blur();
    });
    share.addEventListener("click", async () => {
      share.blur();
      const link = await linkTo(recorded());
      linkShown.value = link;
      if (navigator.clipboard) navigator.clipboard.writeText(link).catch(() => {});
    });
    chooser.addEventListener("change", async () => {
      const file = chooser.files[0];
      chooser.value = "";
      if (!file) return;
      if (file.size > mostBytes) {
        linkShown.value = "这个文件不是录像(太大)";
        return;
      }
      window.open(await linkTo(new Uint8Array(await file.arrayBuffer())), "_blank", "noopener");
    });
    $("bar").append(toggle, panel);
  }

  const api = {
    // The recording the page was opened with, for the game to play.
    request: null,

    // Keeps the next records of the play; false past the most a recording
    // can be.
    append(bytes) {
      if (size + bytes.length > mostBytes) return false;
      chunks.push(bytes);
      size += bytes.length;
      return true;
    },

    recorded,
    link: () => linkTo(recorded()),

    // Before the game starts: a link's recording is unpacked first. One
    // that cannot be unpacked is handed on as it is, for the game to refuse.
    // Settles when the game may start.
    prepare() {
      if (!location.hash.startsWith(replayMark)) return undefined;
      const packed = location.hash.slice(replayMark.length);
      let bytes;
      try {
        bytes = fromBase64url(packed);
      } catch {
        bytes = new Uint8Array(1);
      }
      return through(new DecompressionStream("deflate-raw"), bytes)
        .then((unpacked) => (api.request = unpacked), () => (api.request = new Uint8Array(1)))
        .finally(showWatchButtons);
    },

    // A key pressed while a replay plays is the watcher's: true when taken.
    takeKey(event) {
      if (!api.request) return false;
      if (!/^F\d+$/.test(event.code)) event.preventDefault();
      const key = event.ctrlKey ? (event.code === "KeyC" ? 3 : 0) : watchKeyOf[event.key] || 0;
      if (key) pushWatchKey(key);
      return true;
    },

    // The next key of the watcher within timeoutMs, or 0.
    nextKey(timeoutMs) {
      if (watch.keys.length) return Promise.resolve(watch.keys.shift());
      return new Promise((done) => {
        const timer = setTimeout(() => {
          watch.waiter = null;
          done(0);
        }, timeoutMs);
        watch.waiter = (key) => {
          clearTimeout(timer);
          done(key);
        };
      });
    },
  };
  showControl();
  return api;
})();
window.LiguangRecording = LiguangRecording;
