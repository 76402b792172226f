import puppeteer from "puppeteer-core";
import { serveGzipped } from "/work/main/bench/gzip_site.mjs";
const site = process.env.LIGUANG_SITE || "/work/main/build-web/site";
const server = await serveGzipped(site);
const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true, args: ["--no-sandbox","--disable-gpu"] });
for (let n = 0; n < 4; ++n) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const link = await page.createCDPSession();
  await link.send("Network.enable");
  await link.send("Network.setCacheDisabled", { cacheDisabled: true });
  await link.send("Network.emulateNetworkConditions", { offline: false, latency: 150, downloadThroughput: 2e5, uploadThroughput: 9e4 });
  await link.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  await page.evaluateOnNewDocument(() => {
    const original = WebAssembly.instantiateStreaming;
    WebAssembly.instantiateStreaming = (...args) => { performance.mark("compile start"); return original(...args).then((r) => { performance.mark("instantiated"); return r; }); };
    window.__t = {};
    const wrapAll = () => { for (const name of ["layout", "drawRow", "started", "noteChangedRows", "showStoredCodeOffer", "followExtent", "rowKey", "keepOffline"]) { const o = window[name]; if (typeof o !== "function") continue; window[name] = function (...a) { const t0 = performance.now(); try { return o.apply(this, a); } finally { window.__t[name] = (window.__t[name] || 0) + performance.now() - t0; } }; } };
    document.addEventListener("DOMContentLoaded", wrapAll, { once: true, capture: true });
    const raf = () => { if (window.LiguangPage && !window.__shown) { const o = LiguangPage.show; LiguangPage.show = (...a) => { if (!window.__shown) { window.__shown = 1; performance.mark("first show"); const r = o(...a); performance.mark("first show done"); return r; } return o(...a); }; } else if (!window.__shown) requestAnimationFrame(raf); };
    requestAnimationFrame(raf);
    document.addEventListener("DOMContentLoaded", () => performance.mark("dcl"));
  });
  await page.goto(server.address);
  await page.waitForFunction(() => window.liguang && window.liguang.screen().some((r) => r.text.includes("初始存档码")), { polling: "raf", timeout: 60000 });
  const t = await page.evaluate(() => { const tt = JSON.stringify(Object.fromEntries(Object.entries(window.__t).map(([k,v])=>[k,v.toFixed(0)])));
    const nav = performance.getEntriesByType("navigation")[0];
    const res = performance.getEntriesByType("resource").map((r) => `${r.name.split("/").pop()} ${r.startTime.toFixed(0)}-${r.responseEnd.toFixed(0)}`);
    return { reqStart: nav.requestStart.toFixed(0), respStart: nav.responseStart.toFixed(0), respEnd: nav.responseEnd.toFixed(0), domInteractive: nav.domInteractive.toFixed(0), fcp: performance.getEntriesByName("first-contentful-paint")[0]?.startTime.toFixed(0), fp: performance.getEntriesByName("first-paint")[0]?.startTime.toFixed(0), now: performance.now().toFixed(0), res, tt, marks: performance.getEntriesByType("mark").map(m=>m.name+" "+m.startTime.toFixed(0)) };
  });
  console.log(JSON.stringify(t));
  await context.close();
}
await browser.close(); await server.close();
