// What the page's .wasm holds: its sections, and its code by where each
// function came from (a folder of the game's sources or a library of the
// toolchain), from the names in the same program built with them kept
// (named/ in the build) and the symbols llvm-nm finds in the objects and
// libraries it was linked from. `node bench/wasm_breakdown.mjs BUILD_FOLDER`.
import { execFileSync } from "node:child_process";
import { readdirSync, readFileSync } from "node:fs";
import { basename, join, relative } from "node:path";
import { gzipSync } from "node:zlib";

const build = process.argv[2] || "build-web";
const site = join(build, "site");
const wasmFile = readdirSync(site).find((name) => name.endsWith(".wasm"));
const wasm = readFileSync(join(site, wasmFile));
const named = readFileSync(join(build, "named", wasmFile));
const libraryFolder = "/usr/share/emscripten/cache/sysroot/lib/wasm32-emscripten";
const llvmNm = process.env.LLVM_NM || "/usr/bin/llvm-nm";
// The libraries emcc links a program of ours with (as `emcc -v` lists them).
const linked = /^lib(c|c\+\+-noexcept|c\+\+abi-noexcept|compiler_rt|emmalloc|html5|stubs|noexit|sockets|GL|al)\.a$/;
// The C and C++ libraries' functions that serve iostreams and their locales.
const streams = /locale|facet|stream|ios_base|basic_ios|num_get|num_put|money|time_get|time_put|ctype|codecvt|collate|messages|numpunct|__num|scanf|printf|fmt_|floatscan|intscan|strto|wcs|wctomb|mbrtowc|mbsrtowcs|__stdio|__fwritex|__towrite|__toread|f(read|write|flush|seek|tell|close|open)/;
const sectionNames = ["custom", "type", "import", "function", "table", "memory", "global", "export", "start", "element", "code", "data", "data count"];

function leb(bytes, at) {
  let value = 0;
  let shift = 0;
  for (;;) {
    const byte = bytes[at.at++];
    value += (byte & 0x7f) * 2 ** shift;
    shift += 7;
    if (byte < 0x80) return value;
  }
}

const text = (bytes, at) => {
  const length = leb(bytes, at);
  at.at += length;
  return new TextDecoder().decode(bytes.subarray(at.at - length, at.at));
};

// Each section's size, the number of imported functions, each defined
// function's body size in order, and the functions' names where the
// name section has them.
function sectionsOf(bytes) {
  const sections = [];
  const bodies = [];
  const names = new Map();
  let importedFunctions = 0;
  const at = { at: 8 };
  while (at.at < bytes.length) {
    const id = bytes[at.at++];
    const size = leb(bytes, at);
    const end = at.at + size;
    const reader = { at: at.at };
    const custom = id === 0 ? text(bytes, reader) : "";
    sections.push({ name: custom || sectionNames[id] || `section ${id}`, size, gzipped: gzipSync(bytes.subarray(at.at, end)).length });
    if (id === 2) {
      for (let count = leb(bytes, reader); count > 0; --count) {
        text(bytes, reader);
        text(bytes, reader);
        const kind = bytes[reader.at++];
        if (kind === 0) {
          leb(bytes, reader);
          ++importedFunctions;
        } else if (kind === 1 || kind === 2) {
          if (kind === 1) reader.at += 1;
          const flags = leb(bytes, reader);
          leb(bytes, reader);
          if (flags & 1) leb(bytes, reader);
        } else {
          reader.at += 2;
        }
      }
    }
    if (id === 10) {
      for (let count = leb(bytes, reader); count > 0; --count) {
        const body = leb(bytes, reader);
        bodies.push(body);
        reader.at += body;
      }
    }
    if (custom === "name") {
      while (reader.at < end) {
        const kind = bytes[reader.at++];
        const length = leb(bytes, reader);
        const next = reader.at + length;
        if (kind === 1)
          for (let count = leb(bytes, reader); count > 0; --count) {
            const index = leb(bytes, reader);
            names.set(index, text(bytes, reader));
          }
        reader.at = next;
      }
    }
    at.at = end;
  }
  return { sections, bodies, names, importedFunctions };
}

// Where each defined symbol comes from: "src/levels", "libc++", ...
function originsOf() {
  const origins = new Map();
  const objects = execFileSync("find", [build, "-name", "*.o"], { encoding: "utf8" }).split("\n").filter(Boolean);
  const libraries = readdirSync(libraryFolder).filter((name) => linked.test(name)).map((name) => join(libraryFolder, name));
  const add = (file, origin) => {
    const listing = execFileSync(llvmNm, ["--defined-only", "--demangle", file], { encoding: "utf8", maxBuffer: 1 << 28, stdio: ["ignore", "pipe", "ignore"] });
    for (const line of listing.split("\n")) {
      const symbol = /^(?:[0-9a-f-]+ )?[A-Za-z] (.+)$/.exec(line.trim());
      if (symbol && !origins.has(symbol[1])) origins.set(symbol[1], origin);
    }
  };
  for (const object of objects) {
    const source = relative(join(build, "CMakeFiles"), object).replace(/^[^/]+\.dir\//, "").replace(/\.o$/, "");
    const folder = source.startsWith("src/") ? source.split("/").slice(0, source.startsWith("src/platform/") ? 3 : 2).join("/") : basename(source, ".cpp.o");
    add(object, folder);
  }
  for (const library of libraries) add(library, basename(library, ".a").replace(/^lib/, "").replace(/-.*$/, ""));
  return origins;
}

const kib = (count) => `${(count / 1024).toFixed(1)} KiB`;
const { sections, bodies, importedFunctions } = sectionsOf(wasm);
console.log(`${wasmFile}: ${kib(wasm.length)} raw, ${kib(gzipSync(wasm).length)} gzipped`);
for (const section of sections.filter((one) => one.size > 512))
  console.log(`  section ${section.name}: ${kib(section.size)} (${kib(section.gzipped)} gzipped alone)`);

const { names } = sectionsOf(named);
const origins = originsOf();
const groups = new Map();
const biggest = [];
bodies.forEach((size, index) => {
  const name = (names.get(importedFunctions + index) || "?").replace(/\\([0-9a-f]{2})/g, (_, hex) => String.fromCharCode(parseInt(hex, 16)));
  const library = origins.get(name) || (name.startsWith("asyncify_") ? "asyncify" : "the linker and emscripten");
  const origin = library === "c++" || library === "c" ? `${library}${streams.test(name) ? ", iostreams and locales" : ", the rest"}` : library;
  const group = groups.get(origin) || { size: 0, count: 0 };
  group.size += size;
  group.count += 1;
  groups.set(origin, group);
  biggest.push({ name, size, origin });
});
console.log("  code by origin:");
for (const [origin, group] of [...groups].sort((a, b) => b[1].size - a[1].size))
  console.log(`    ${origin}: ${kib(group.size)} in ${group.count} functions`);
console.log("  the largest functions:");
for (const one of biggest.sort((a, b) => b.size - a.size).slice(0, 15))
  console.log(`    ${kib(one.size)} ${one.origin}: ${one.name.slice(0, 110)}`);
