// The save codes this site has kept, in the browser's IndexedDB: every code
// the player saved, newest first, each with the time it was saved. Nothing
// read back is trusted: a record that is not a code the game writes is set
// aside and never shown. Every wait on the browser is bounded.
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

// Some browsers throw where storage is refused as soon as a script only
// reads indexedDB (Firefox with cookies blocked, or in another site's
// frame): that is storage refused, never a page that cannot start.
function factory() {
  try {
    return window.indexedDB || null;
  } catch {
    return null;
  }
}

function refusal() {
  return new DOMException("this browser keeps no storage for the page", "SecurityError");
}

let database = null;

function withStores(db) {
  return db.objectStoreNames.contains(codesStore) && db.objectStoreNames.contains(asideStore);
}

function addMissingStores(db) {
  if (!db.objectStoreNames.contains(codesStore)) db.createObjectStore(codesStore);
  if (!db.objectStoreNames.contains(asideStore)) db.createObjectStore(asideStore, { autoIncrement: true });
}

function openAt(indexed, version) {
  const request = version ? indexed.open(databaseName, version) : indexed.open(databaseName);
  request.onupgradeneeded = () => addMissingStores(request.result);
  return bounded(opened(request), "opening the save");
}

// The database as it is, whatever version another page or an earlier
// one left; a store it lacks is added in a version of its own, so every
// code it holds stays.
async function open() {
  if (database) return database;
  const indexed = factory();
  if (!indexed) throw refusal();
  let db = await openAt(indexed, 0);
  if (!withStores(db)) {
    const version = db.version + 1;
    db.close();
    db = await openAt(indexed, version);
  }
  db.onversionchange = () => {
    db.close();
    database = null;
  };
  database = db;
  return db;
}

const validTime = (time) => typeof time === "number" && Number.isFinite(time) && time >= 0;

// A record kept under its code: { code, savedAt } with the time in ms (0
// when it is not known). A clock that was wrong is no damage: a time in
// the future is kept as it is, and a code whose time is damaged is kept
// with no time.
function whyUntrusted(key, record) {
  if (typeof key !== "string" || !saveCode.test(key)) return "its key is not a save code";
  if (!record || typeof record !== "object" || Object.keys(record).sort().join() !== "code,savedAt") {
    return "it is not a save record";
  }
  if (record.code !== key) return "it holds no save code of this game";
  return "";
}

// The first line of the page's earlier save file, when it is a code.
async function earlierCode(indexed) {
  if (!indexed.databases) return null;
  const known = await bounded(indexed.databases(), "listing the databases");
  if (!known.some((entry) => entry.name === earlier.database)) return null;
  const old = await bounded(opened(indexed.open(earlier.database)), "opening the earlier save");
  try {
    if (!old.objectStoreNames.contains(earlier.store)) return null;
    const transaction = old.transaction(earlier.store, "readonly");
    const entry = await bounded(answer(transaction.objectStore(earlier.store).get(earlier.key)), "reading the earlier save");
    const bytes = entry && entry.contents;
    if (!(bytes instanceof Uint8Array) || bytes.length > longestRecord) return null;
    const code = String.fromCharCode(...bytes).split(/\r?\n/)[0];
    const time = entry.timestamp instanceof Date ? entry.timestamp.getTime() : NaN;
    if (!saveCode.test(code)) return null;
    return { code, savedAt: validTime(time) ? time : 0 };
  } finally {
    old.close();
  }
}

async function importEarlier() {
  let found;
  try {
    const indexed = factory();
    found = indexed && (await earlierCode(indexed));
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

// At most this many records are set aside in one visit, so a store
// filled with junk costs little time at each visit and never hides a
// code; the rest go at the next visits.
const setAsidePerVisit = 500;

function setAsideRecord(store, aside, key, why) {
  aside.add({ why, setAsideAt: Date.now(), key: String(key).slice(0, longestRecord) });
  store.delete(key);
}

// Records an earlier page set aside only for a time it took for damage
// (a clock that was wrong) come back, timed when they were set aside.
async function takeBackTimes(store, aside) {
  const back = await answer(aside.getAll(null, setAsidePerVisit));
  const backKeys = await answer(aside.getAllKeys(null, setAsidePerVisit));
  const returned = [];
  back.forEach((entry, at) => {
    if (!entry || entry.why !== "its time is damaged" || !saveCode.test(entry.key)) return;
    aside.delete(backKeys[at]);
    returned.push({ code: entry.key, savedAt: validTime(entry.setAsideAt) ? entry.setAsideAt : 0 });
  });
  return returned;
}

// The codes kept, each read by its key: only keys that are save codes
// are read at all.
async function codeRecords(store) {
  const keys = await answer(store.getAllKeys());
  const codeKeys = keys.filter((key) => typeof key === "string" && saveCode.test(key));
  const records = await Promise.all(codeKeys.map((key) => answer(store.get(key))));
  return { keys, codeKeys, records };
}

async function readKept(store, aside) {
  const { keys, codeKeys, records } = await codeRecords(store);
  const kept = [];
  const codeSet = new Set(codeKeys);
  const untrusted = keys.filter((key) => !codeSet.has(key)).map((key) => [key, "its key is not a save code"]);
  codeKeys.forEach((key, at) => {
    const why = whyUntrusted(key, records[at]);
    if (why) return untrusted.push([key, why]);
    const savedAt = validTime(records[at].savedAt) ? records[at].savedAt : 0;
    if (savedAt !== records[at].savedAt) store.put({ code: key, savedAt }, key);
    kept.push({ code: key, savedAt });
  });
  const setAside = untrusted.slice(0, setAsidePerVisit);
  for (const [key, why] of setAside) setAsideRecord(store, aside, key, why);
  return { kept, setAside: setAside.length };
}

// The stored codes, newest first (the kept number of them), and how many
// records were set aside.
async function load() {
  await importEarlier();
  const db = await open();
  const transaction = db.transaction([codesStore, asideStore], "readwrite");
  const store = transaction.objectStore(codesStore);
  const aside = transaction.objectStore(asideStore);
  const { kept, setAside } = await readKept(store, aside);
  for (const back of await takeBackTimes(store, aside)) {
    if (kept.some((code) => code.code === back.code)) continue;
    store.put(back, back.code);
    kept.push(back);
  }
  kept.sort((a, b) => b.savedAt - a.savedAt);
  for (const old of kept.slice(codesKept)) store.delete(old.code);
  await bounded(finished(transaction), "reading the save");
  return { codes: kept.slice(0, codesKept), setAside };
}

// Keeps a code as the newest, even when the clock is behind the last
// save's; the oldest beyond the kept number go.
async function keep(code) {
  const db = await open();
  const transaction = db.transaction(codesStore, "readwrite");
  const store = transaction.objectStore(codesStore);
  const { codeKeys, records } = await codeRecords(store);
  const all = records.filter((record, at) => !whyUntrusted(codeKeys[at], record) && validTime(record.savedAt) && record.code !== code);
  const savedAt = Math.max(Date.now(), ...all.map((record) => record.savedAt + 1));
  store.put({ code, savedAt }, code);
  all.sort((a, b) => b.savedAt - a.savedAt);
  for (const old of all.slice(codesKept - 1)) store.delete(old.code);
  await bounded(finished(transaction), "writing the save");
  return savedAt;
}

export const saves = {
  load: () => bounded(load(), "reading the save"),
  keep: (code) => bounded(keep(code), "writing the save"),
  failureOf,
  available: () => factory() !== null,
  codesKept,
  refused,
};
