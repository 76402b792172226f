// The page's load as a phone on a slow link meets it, beside a desktop's:
// the first text painted, the sign-in on the screen and the bytes
// transferred, each the median of a few loads with no cache, from a server
// that gzips; then the bytes of a first visit with the service worker's
// install. `node bench/web_load.mjs [loads]`.
import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import puppeteer from "puppeteer-core";
import { serveGzipped } from "./gzip_site.mjs";
import { siteFolder } from "../tests/browser/site.mjs";

const loads = Number(process.argv[2] || 3);
const waitLimitMs = 60000;

// Fast 3G: 1.6 Mbit/s down, 750 kbit/s up, 150 ms latency; the CPU 4 times slower.
const profiles = [
  { name: "phone, Fast 3G", network: { latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 }, cpu: 4 },
  { name: "desktop", network: null, cpu: 1 },
];

async function launch() {
  const profile = mkdtempSync(join(tmpdir(), "liguang-chromium-"));
  const args = ["--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
    "--disable-gpu", "--window-size=1280,900"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true, args, userDataDir: profile,
  });
  return { browser, close: async () => { await browser.close(); rmSync(profile, { recursive: true, force: true }); } };
}

// One load in a context of its own (its own IndexedDB): when the first text
// was painted and the sign-in shown, in ms from the start of the
// navigation, and the bytes that came over the wire, by file.
async function loadOnce(browser, address, profile) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    const link = await page.createCDPSession();
    await link.send("Network.enable");
    await link.send("Network.setCacheDisabled", { cacheDisabled: true });
    if (profile.network) await link.send("Network.emulateNetworkConditions", { offline: false, ...profile.network });
    await link.send("Emulation.setCPUThrottlingRate", { rate: profile.cpu });
    const urls = new Map();
    const bytes = new Map();
    link.on("Network.requestWillBeSent", (event) => urls.set(event.requestId, event.request.url));
    link.on("Network.loadingFinished", (event) => {
      const name = (urls.get(event.requestId) || "?").replace(address, "") || "index.html";
      bytes.set(name, (bytes.get(name) || 0) + event.encodedDataLength);
    });
    await page.goto(address);
    const signIn = await page.waitForFunction(
      () => window.liguang && window.liguang.screen().some((row) => row.text.includes("初始存档码")) && performance.now(),
      { timeout: waitLimitMs, polling: "raf" },
    );
    const signInMs = await signIn.jsonValue();
    const firstTextMs = await page.evaluate(
      () => performance.getEntriesByName("first-contentful-paint")[0]?.startTime ?? NaN,
    );
    // Files still arriving after the sign-in count too.
    await page.waitForNetworkIdle({ idleTime: 300, timeout: waitLimitMs });
    return { firstTextMs, signInMs, bytes };
  } finally {
    await context.close();
  }
}

// A first visit as it is (an empty cache, not a disabled one), until the
// service worker has installed and taken over: the bytes of the page's own
// files, and those of the worker's install beside them.
async function firstVisit(browser, address) {
  const context = await browser.createBrowserContext();
  try {
    const counted = { page: 0, worker: 0 };
    const count = async (link, into) => {
      link.on("Network.loadingFinished", (event) => (counted[into] += event.encodedDataLength));
      await link.send("Network.enable");
    };
    context.on("targetcreated", async (target) => {
      if (target.type() === "service_worker") await count(await target.createCDPSession(), "worker");
    });
    const page = await context.newPage();
    await count(await page.createCDPSession(), "page");
    await page.goto(address);
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (navigator.serviceWorker.controller) return;
      await new Promise((done) => navigator.serviceWorker.addEventListener("controllerchange", done, { once: true }));
    });
    await page.waitForNetworkIdle({ idleTime: 300, timeout: waitLimitMs });
    return counted;
  } finally {
    await context.close();
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kib = (count) => `${(count / 1024).toFixed(1)} KiB`;
const total = (bytes) => [...bytes.values()].reduce((sum, count) => sum + count, 0);

function wasmSizes() {
  const file = readdirSync(siteFolder).find((name) => name.endsWith(".wasm"));
  const raw = readFileSync(join(siteFolder, file));
  return { file, raw: statSync(join(siteFolder, file)).size, gzipped: gzipSync(raw).length };
}

const server = await serveGzipped(siteFolder);
const { browser, close } = await launch();
try {
  const wasm = wasmSizes();
  console.log(`web: ${wasm.file}: ${kib(wasm.raw)} raw, ${kib(wasm.gzipped)} gzipped`);
  for (const profile of profiles) {
    const runs = [];
    for (let n = 0; n < loads; ++n) runs.push(await loadOnce(browser, server.address, profile));
    const typical = runs.find((run) => total(run.bytes) === median(runs.map((one) => total(one.bytes))));
    const files = [...typical.bytes].sort((a, b) => b[1] - a[1]).map(([name, count]) => `${name} ${kib(count)}`);
    console.log(`web load, ${profile.name}, median of ${loads}: first text ${median(runs.map((run) => run.firstTextMs)).toFixed(0)} ms, ` +
      `sign-in ${median(runs.map((run) => run.signInMs)).toFixed(0)} ms, transferred ${kib(total(typical.bytes))} (${files.join(", ")})`);
  }
  const first = await firstVisit(browser, server.address);
  console.log(`web first visit, desktop, the worker's install included: ${kib(first.page + first.worker)} ` +
    `(the page's own ${kib(first.page)}, the worker's install ${kib(first.worker)}, ${((first.page + first.worker) / first.page).toFixed(2)} x)`);
} finally {
  await close();
  await server.close();
}
