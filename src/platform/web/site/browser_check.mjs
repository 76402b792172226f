// A check of the browser the page runs in, for a player who wonders why
// the saves or the offline play do not work, and for a bug report: what
// the page found of the storage, the one-tab lock and the service worker,
// each with what it means for the player. It only reads: it opens no
// database, takes no lock and registers nothing. Shown in the bar's panel
// 「检查浏览器」 and given by window.liguang.check().
import { $ } from "./dom.mjs";
import { canAskTheTabs, lockName } from "./one_tab.mjs";
import { progress } from "./progress.mjs";
import { guarded, state } from "./state.mjs";
const line = (what, found, meaning) => ({ what, found, meaning });

async function storage() {
  const indexed = guarded(() => window.indexedDB);
  if (!indexed) return line("存储", "被拒绝", "这个浏览器不让本网站保存数据:存档码只在屏幕上,请每次记下。");
  let kept = "未知";
  try {
    const known = indexed.databases ? await indexed.databases() : null;
    if (known) kept = known.some((entry) => entry.name === "liguang") ? "有本网站的存档库" : "还没有存档库";
  } catch {
    kept = "读不到";
  }
  const estimate = await guardedAsync(() => navigator.storage.estimate());
  const room = estimate && estimate.quota ? `,可用约 ${Math.round(estimate.quota / 1048576)} MiB` : "";
  const persisted = await guardedAsync(() => navigator.storage.persisted());
  const lasting = persisted ? "浏览器不会自行清除" : "空间紧张时浏览器可能清除";
  const meaning = progress.storage ? `存档码保存在这个浏览器里(${lasting})。` : "本页打开存储时失败:存档码只在屏幕上,请每次记下。";
  return line("存储", `${progress.storage ? "可用" : "打不开"},${kept}${room},本页记得 ${progress.codes.length} 个存档码`, meaning);
}

async function lock() {
  const locks = guarded(() => navigator.locks);
  if (!locks) {
    const asking = canAskTheTabs();
    return line("一个标签页玩", asking ? "没有 Web Locks,各标签页互相询问" : "没有办法",
      asking ? "另开的标签页会问这里是否在玩。" : "两个标签页可能同时在玩,请只开一个。");
  }
  const held = await guardedAsync(() => locks.query());
  const ours = held && (held.held || []).some((entry) => entry.name === lockName);
  return line("一个标签页玩", ours ? "本网站有一个标签页在玩" : "没有标签页占着游戏",
    state.status === "elsewhere" ? "游戏在另一个标签页里;点「在这里玩」可转到这里。" : "另开的标签页会等这个标签页,或接手游戏。");
}

async function worker() {
  const workers = guarded(() => navigator.serviceWorker);
  if (!workers) return line("离线游玩", "不支持或被拒绝", "断网时本页打不开。");
  const registration = await guardedAsync(() => workers.getRegistration());
  const kept = await guardedAsync(() => caches.keys());
  const versions = (kept || []).filter((name) => name.startsWith("liguang-")).map((name) => name.slice("liguang-".length));
  if (!registration) return line("离线游玩", "还没有安装", "游戏开始后会安装;之后断网也能玩。");
  const found = `${workers.controller ? "已在工作" : "已安装,下次打开时工作"},保存的版本:${versions.join("、") || "无"}`;
  return line("离线游玩", found, registration.waiting ? "新版本已就绪:刷新后使用。" : "断网时本页照样能玩,只是查不了新版本。");
}

async function guardedAsync(read) {
  try {
    return await read();
  } catch {
    return null;
  }
}

export async function check() {
  return Promise.all([storage(), lock(), worker()]);
}

async function show() {
  const list = $("check-list");
  list.replaceChildren(...(await check()).map(({ what, found, meaning }) => {
    const item = document.createElement("li");
    const name = document.createElement("b");
    name.textContent = `${what}:`;
    item.append(name, `${found}。${meaning}`);
    return item;
  }));
}

export function showCheckPanel() {
  $("check").addEventListener("toggle", () => $("check").open && show());
}
