// Offline play and the next version: the service worker keeps the site;
// a next version, once installed, is offered with a button to reload.
import { $ } from "./dom.mjs";
import { guarded } from "./state.mjs";

function offerNewVersion(worker) {
  $("update").hidden = false;
  $("reload").onclick = () => {
    navigator.serviceWorker.addEventListener("controllerchange", () => location.reload(), { once: true });
    worker.postMessage("take over");
  };
}

// A worker that installs while an older one is active is the next version.
// It may be installing already when the registration is handed over, its
// updatefound gone by, so it is watched from either.
function watchForNewVersion(registration, worker) {
  if (!worker) return;
  const offerWhenInstalled = () => {
    if (worker.state === "installed" && registration.active) offerNewVersion(worker);
  };
  worker.addEventListener("statechange", offerWhenInstalled);
  offerWhenInstalled();
}

export function keepOffline() {
  const workers = guarded(() => navigator.serviceWorker);
  if (!workers) return;
  // The worker and the version it imports are asked of the server at each
  // visit, never of the browser's cache, so a new version is always seen.
  workers.register("service-worker.js", { updateViaCache: "none" }).then((registration) => {
    if (registration.waiting && registration.active) offerNewVersion(registration.waiting);
    watchForNewVersion(registration, registration.installing);
    registration.addEventListener("updatefound", () => watchForNewVersion(registration, registration.installing));
    if (registration.active) registration.update().catch(() => {});
  }, () => {});
}
