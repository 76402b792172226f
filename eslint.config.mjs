// ESLint's recommended rules on the page's scripts, its service worker, the
// browser tests and the page's benchmarks.
//
// The page's scripts are ES modules (site/*.mjs): each names what it
// imports, so no-undef and no-unused-vars hold as everywhere. The page's
// `screen` is its own grid of cells, which hides the browser's
// window.screen on purpose. The one outside thing, emscripten's loader, is
// reached only through window (game_loader.mjs).
//
// The tests are Node.js modules whose callbacks for page.evaluate run in the
// page, where they use what the page puts on its window.
import js from "@eslint/js";
import globals from "globals";

export default [
    js.configs.recommended,
    {
        files: ["src/platform/web/site/**/*.mjs"],
        languageOptions: { sourceType: "module", globals: { ...globals.browser } },
        rules: {
            "no-undef": "error",
            "no-unused-vars": "error",
        },
    },
    {
        files: ["src/platform/web/site/service-worker.js"],
        languageOptions: { sourceType: "script", globals: { ...globals.serviceworker } },
    },
    {
        files: ["tests/browser/**/*.mjs", "bench/**/*.mjs", "cmake/**/*.mjs"],
        languageOptions: {
            sourceType: "module",
            globals: { ...globals.node, ...globals.browser, LiguangPage: "readonly", LiguangRecording: "readonly" },
        },
    },
];
