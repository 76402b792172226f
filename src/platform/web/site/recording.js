// Recordings in the page. The game hands the page every record of the play
// as it is made; the "录像" control saves them as a file, or makes a link
// that carries the recording in its fragment (#replay=…, deflate-compressed
// and base64url-encoded, so it never reaches a server). A page opened with
// such a link, or a tab opened with a chosen recording file (handed over
// by the tab that chose it, never through a link), plays the recording
// back, watched with Space, +, -, . and q, or the buttons for them. A page
// that plays a recording takes no turn of the one-tab claim and never
// touches the saves.
"use strict";

const LiguangRecording = (() => {
  const mostBytes = 16 << 20;
  const replayMark = "#replay=";
  const fileMark = "#replay-file";
  // A chosen file waits this long for the tab that chose it to hand it over.
  const handOverMs = 10000;
  // The compressed bytes go into the stream this many at a time: each piece
  // inflates to at most about a thousand times its size, so a hostile link
  // is stopped soon after the limit, never after inflating all it holds.
  const inflatePiece = 4096;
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

  // The bytes through a compression stream, fed a piece at a time and
  // stopped as soon as the output passes the most a recording can be, so a
  // hostile link cannot fill the memory.
  async function through(transform, bytes) {
    const writer = transform.writable.getWriter();
    const reader = transform.readable.getReader();
    const parts = [];
    let total = 0;
    const reading = (async () => {
      for (;;) {
        const { done, value } = await reader.read();
        if (done) return joined(parts);
        total += value.length;
        if (total > mostBytes) throw new Error("larger than a recording can be");
        parts.push(value);
      }
    })();
    const writing = (async () => {
      for (let at = 0; at < bytes.length; at += inflatePiece) {
        await writer.ready;
        await writer.write(bytes.subarray(at, at + inflatePiece));
      }
      await writer.close();
    })();
    try {
      const [unpacked] = await Promise.all([reading, writing]);
      return unpacked;
    } catch (error) {
      reader.cancel().catch(() => {});
      writer.abort().catch(() => {});
      writing.catch(() => {});
      reading.catch(() => {});
      throw error;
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

  // The play as shared while it goes on: marked as ending where it was
  // shared, so a replay stops there plainly and with no error.
  function shared() {
    return joined([...chunks, Uint8Array.of("H".charCodeAt(0))]);
  }

  async function linkTo(bytes) {
    const packed = await through(new CompressionStream("deflate-raw"), bytes);
    return location.origin + location.pathname + replayMark + toBase64url(packed);
  }

  // ---- watching ----

  // The game's codes of the watcher's keys; Home and End as it names them.
  const watchHome = 0x101;
  const watchEnd = 0x102;
  const watchKeyOf = { " ": 32, "+": 43, "=": 43, "-": 45, ".": 46, q: 113, Q: 113, "[": 91, "]": 93, Home: watchHome, End: watchEnd };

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
    ["Home", watchHome, "⏮ 开头"],
    ["[", 91, "[ 上一屏"],
    ["]", 93, "] 下一屏"],
    ["End", watchEnd, "⏭ 结尾"],
    ["q", 113, "q 退出"],
  ];

  // The replay's status line, shown again beside the watcher's buttons in
  // type that stays readable where the screen is scaled down, as on a phone.
  function followStatus(rows) {
    const shown = $("watch-status");
    const line = rows.filter((row) => row.text.startsWith("回放 ")).pop();
    if (!shown || !line || shown.textContent === line.text) return;
    shown.textContent = line.text;
    const at = /^回放 (?:(\d+)\/(\d+)帧|第(\d+)帧\(共(\d+)帧\))/.exec(line.text);
    if (!at) return;
    const frame = Number(at[1] || at[3]);
    const frames = Number(at[2] || at[4]);
    $("watch-frame").textContent = `第 ${frame} 帧 / 共 ${frames} 帧`;
    Object.assign($("watch-progress"), { max: Math.max(frames, 1), value: frame });
  }

  function showWatchButtons() {
    const timeline = make("span", { id: "watch-timeline" }, make("progress", { id: "watch-progress", max: 1, value: 0 }),
                          make("span", { id: "watch-frame" }));
    const row = make("span", { id: "watch" }, make("span", { id: "watch-status" }), timeline);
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
      download(shared());
      save.blur();
    });
    share.addEventListener("click", async () => {
      share.blur();
      const link = await linkTo(shared());
      linkShown.value = link;
      if (navigator.clipboard) navigator.clipboard.writeText(link).catch(() => {});
    });
    chooser.addEventListener("change", () => {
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
    });
    $("bar").append(toggle, panel);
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

  // The recording handed over by the tab that opened this one, or a byte
  // that is no recording when none comes in time.
  function receiveFile() {
    const opener = window.opener;
    history.replaceState(null, "", location.pathname + location.search);
    if (!opener) return Promise.resolve(new Uint8Array(1));
    return new Promise((done) => {
      const timer = setTimeout(() => done(new Uint8Array(1)), handOverMs);
      window.addEventListener("message", function given(event) {
        if (event.source !== opener || event.origin !== location.origin) return;
        const recording = event.data && event.data.recording;
        if (!(recording instanceof Uint8Array) || recording.length > mostBytes) return;
        window.removeEventListener("message", given);
        clearTimeout(timer);
        window.opener = null;
        done(recording);
      });
      opener.postMessage("the recording, please", location.origin);
    });
  }

  const opened = { link: location.hash.startsWith(replayMark), file: location.hash === fileMark };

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
    shared,
    link: () => linkTo(shared()),
    followStatus,
    // Going back: the game cannot start again in place, so a link's replay
    // is opened again, to run unseen to the frame. A file's stays where it
    // is: its bytes came from the tab that chose it.
    seekBack(frame, paused, speed) {
      if (!opened.link) return;
      const packed = location.hash.slice(replayMark.length).split("&")[0];
      location.replace(`${location.pathname}${replayMark}${packed}&frame=${frame}&paused=${paused ? 1 : 0}&speed=${speed}`);
      location.reload();
    },
    // True when this page plays a recording instead of a game.
    watching: () => opened.link || opened.file,

    // Before the game starts: a link's recording is unpacked first. One
    // that cannot be unpacked is handed on as it is, for the game to refuse.
    // Settles when the game may start.
    prepare() {
      if (opened.file) {
        return receiveFile().then((bytes) => (api.request = bytes)).finally(showWatchButtons);
      }
      if (!opened.link) return undefined;
      // After the recording, where to start: "&frame=N&paused=1&speed=Q".
      const [packed, ...asked] = location.hash.slice(replayMark.length).split("&");
      const wanted = new URLSearchParams(asked.join("&"));
      if (wanted.has("frame")) {
        api.start = { frame: Number(wanted.get("frame")) || 0, paused: wanted.get("paused") === "1", speed: Number(wanted.get("speed")) || 0 };
      }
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
