// ESLint's recommended rules on the page's scripts, its service worker, the
// browser tests and the page's benchmarks.
//
// The page's scripts are classic scripts of one page: they share its global
// scope, with emscripten's Module, and call what another of them defines.
// ESLint sees one file at a time, so a name from another script would be
// "not defined" and a function for another script "never used": for them
// no-undef is off and no-unused-vars looks only inside functions. The
// page's `screen` is its own grid of cells, which hides the browser's
// window.screen on purpose: only names declared twice in the scripts count.
//
// The tests are Node.js modules whose callbacks for page.evaluate run in the
// page, where they use what the page puts on its window.
import js from "@eslint/js";
import globals from "globals";

export default [
    js.configs.recommended,
    {
        files: ["src/platform/web/site/**/*.js"],
        ignores: ["src/platform/web/site/service-worker.js"],
        languageOptions: { sourceType: "script", globals: { ...globals.browser } },
        rules: {
            "no-undef": "off",
            "no-unused-vars": ["error", { vars: "local" }],
            "no-redeclare": ["error", { builtinGlobals: false }],
        },
    },
    {
        files: ["src/platform/web/site/service-worker.js"],
        languageOptions: { sourceType: "script", globals: { ...globals.serviceworker } },
    },
    {
        files: ["tests/browser/**/*.mjs", "bench/**/*.mjs"],
        languageOptions: {
            sourceType: "module",
            globals: { ...globals.node, ...globals.browser, LiguangPage: "readonly", LiguangRecording: "readonly" },
        },
    },
];
