// The save codes this site has kept, in the browser's IndexedDB: every code
// the player saved, newest first, each with the time it was saved. Nothing
// read back is trusted: a record that is not a code the game writes is set
// aside and never shown. Every wait on the browser is bounded.
"use strict";

const saves = (() => {
  const databaseName = "liguang";
  const codesStore = "codes";
  const asideStore = "set-aside";
  const waitLimitMs = 5000;
  const codesKept = 100;
  const longestRecord = 64;
  // The codes the game writes: coins, level progress, three achievement
  // flags, two purchase flags (the game's own alphabets).
  const saveCode = /^[Qm7#Kd2Z!xP9a@Lr4W$nT6e%Bh][0a-g][0-7][0-3]$/;
  // The page's earlier save: the file kept by emscripten's IDBFS.
  const earlier = { database: "/save", store: "FILE_DATA", key: "/save/userdata.txt" };

  // Why a write failed, as the game is told: 1 storage refused, 2 full, 3 other.
  const refused = 1;
  const full = 2;
  const otherFailure = 3;

  function failureOf(error) {
    if (error && error.name === "QuotaExceededError") return full;
    if (error && (error.name === "SecurityError" || error.name === "InvalidStateError")) return refused;
    return otherFailure;
  }

  function bounded(promise, what) {
    let timer;
    const late = new Promise((_, fail) => {
      timer = setTimeout(() => fail(new Error(`${what}: no answer from the browser's storage in time`)), waitLimitMs);
    });
    return Promise.race([promise, late]).finally(() => clearTimeout(timer));
  }

  function opened(request) {
    return new Promise((done, fail) => {
      request.onsuccess = () => done(request.result);
      request.onerror = () => fail(request.error);
      request.onblocked = () => fail(new Error("the save's database is blocked by another tab"));
    });
  }

  function finished(transaction) {
    return new Promise((done, fail) => {
      transaction.oncomplete = () => done();
      transaction.onerror = () => fail(transaction.error);
      transaction.onabort = () => fail(transaction.error || new Error("the save's transaction was aborted"));
    });
  }

  function answer(request) {
    return new Promise((done, fail) => {
      request.onsuccess = () => done(request.result);
      request.onerror = () => fail(request.error);
    });
  }

  let database = null;

  async function open() {
    if (database) return database;
    const request = indexedDB.open(databaseName, 1);
    request.onupgradeneeded = () => {
      request.result.createObjectStore(codesStore);
      request.result.createObjectStore(asideStore, { autoIncrement: true });
    };
    database = await bounded(opened(request), "opening the save");
    database.onversionchange = () => database.close();
    return database;
  }

  // A record kept under its code: { code, savedAt } with the time in ms.
  function whyUntrusted(key, record) {
    if (typeof key !== "string" || key.length > longestRecord) return "its key is not a save code";
    if (!record || typeof record !== "object" || Object.keys(record).sort().join() !== "code,savedAt") {
      return "it is not a save record";
    }
    if (record.code !== key || !saveCode.test(key)) return "it holds no save code of this game";
    const { savedAt } = record;
    if (typeof savedAt !== "number" || !Number.isFinite(savedAt) || savedAt <= 0 || savedAt > Date.now() + 86400000) {
      return "its time is damaged";
    }
    return "";
  }

  // The first line of the page's earlier save file, when it is a code.
  async function earlierCode() {
    if (!indexedDB.databases) return null;
    const known = await bounded(indexedDB.databases(), "listing the databases");
    if (!known.some((entry) => entry.name === earlier.database)) return null;
    const old = await bounded(opened(indexedDB.open(earlier.database)), "opening the earlier save");
    try {
      if (!old.objectStoreNames.contains(earlier.store)) return null;
      const transaction = old.transaction(earlier.store, "readonly");
      const entry = await bounded(answer(transaction.objectStore(earlier.store).get(earlier.key)), "reading the earlier save");
      const bytes = entry && entry.contents;
      if (!(bytes instanceof Uint8Array) || bytes.length > longestRecord) return null;
      const code = String.fromCharCode(...bytes).split(/\r?\n/)[0];
      const time = entry.timestamp instanceof Date ? entry.timestamp.getTime() : NaN;
      if (!saveCode.test(code)) return null;
      return { code, savedAt: Number.isFinite(time) && time > 0 && time <= Date.now() ? time : Date.now() };
    } finally {
      old.close();
    }
  }

  async function importEarlier() {
    let found = null;
    try {
      found = await earlierCode();
    } catch {
      return;
    }
    if (!found) return;
    const db = await open();
    const transaction = db.transaction(codesStore, "readwrite");
    const store = transaction.objectStore(codesStore);
    const present = await answer(store.getKey(found.code));
    if (present === undefined) store.put(found, found.code);
    await bounded(finished(transaction), "keeping the earlier save");
  }

  // The stored codes, newest first, and how many records were set aside.
  async function load() {
    await importEarlier();
    const db = await open();
    const transaction = db.transaction([codesStore, asideStore], "readwrite");
    const store = transaction.objectStore(codesStore);
    const aside = transaction.objectStore(asideStore);
    const kept = [];
    let setAside = 0;
    await new Promise((done, fail) => {
      const cursor = store.openCursor();
      cursor.onerror = () => fail(cursor.error);
      cursor.onsuccess = () => {
        const at = cursor.result;
        if (!at) return done();
        const why = whyUntrusted(at.key, at.value);
        if (why) {
          aside.add({ why, setAsideAt: Date.now(), key: String(at.key).slice(0, longestRecord) });
          at.delete();
          ++setAside;
        } else {
          kept.push({ code: at.value.code, savedAt: at.value.savedAt });
        }
        at.continue();
      };
    });
    await bounded(finished(transaction), "reading the save");
    kept.sort((a, b) => b.savedAt - a.savedAt);
    return { codes: kept, setAside };
  }

  // Keeps a code as the newest; the oldest beyond the kept number go.
  async function keep(code) {
    const db = await open();
    const transaction = db.transaction(codesStore, "readwrite");
    const store = transaction.objectStore(codesStore);
    store.put({ code, savedAt: Date.now() }, code);
    const all = await answer(store.getAll());
    const keys = await answer(store.getAllKeys());
    const byAge = keys.map((key, at) => ({ key, savedAt: all[at].savedAt })).sort((a, b) => b.savedAt - a.savedAt);
    for (const old of byAge.slice(codesKept)) store.delete(old.key);
    await bounded(finished(transaction), "writing the save");
  }

  return {
    load: () => bounded(load(), "reading the save"),
    keep: (code) => bounded(keep(code), "writing the save"),
    failureOf,
    isSaveCode: (text) => saveCode.test(text),
    refused,
  };
})();
