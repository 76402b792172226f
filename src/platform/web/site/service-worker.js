// Keeps the site's own files for offline play, one cache per version of the
// game: a new version is fetched beside the old one and takes over on the
// next visit (or when the page asks). The version check (qmz/) always goes to
// the network, so offline it has no answer.
"use strict";
importScripts("version.js");

const cacheName = `liguang-${self.liguangVersion}`;
// The page itself once, by the address the player opens ("./"): the
// install confirms what the first visit has just loaded, and downloads
// nothing twice.
const siteFiles = [
  "./", "page-scripts.js", "game.js", "game.wasm",
  "manifest.webmanifest", "icon.svg", "version.js", "strings/notice1.qmz", "strings/notice2.qmz",
];

// Each file is confirmed with the server ("no-cache"), so a version is never
// kept with a stale file from the browser's own cache.
self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(siteFiles.map((file) => new Request(file, { cache: "no-cache" })))));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith("liguang-") && name !== cacheName).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener("message", (event) => {
  if (event.data === "take over") self.skipWaiting();
});

function ownFile(request) {
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  return request.method === "GET" && url.origin === scope.origin && url.pathname.startsWith(scope.pathname) &&
    !url.pathname.startsWith(`${scope.pathname}qmz/`);
}

// The page by either of its addresses.
function asKept(request) {
  const url = new URL(request.url);
  return url.pathname === `${new URL(self.registration.scope).pathname}index.html` ? new URL("./", self.registration.scope).href : request;
}

// The site's files from the cache; any other file of the site is kept as it
// is first fetched.
async function answer(request) {
  const cache = await caches.open(cacheName);
  const kept = await cache.match(asKept(request), { ignoreSearch: true });
  if (kept) return kept;
  const fetched = await fetch(request);
  if (fetched.ok && fetched.type === "basic") cache.put(request, fetched.clone());
  return fetched;
}

self.addEventListener("fetch", (event) => {
  if (ownFile(event.request)) event.respondWith(answer(event.request));
});
