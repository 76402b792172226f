// Writes the contract between the game and the page (site/contract.mjs) as
// a C++ header for the game's side: each exported number as a constant of
// namespace liguang::platform::page_contract, its name in snake_case, in
// the order the module declares them. Anything else the module exports
// fails the build.
// node page_contract_header.mjs site/contract.mjs out/page_contract.h
import { readFileSync, writeFileSync } from "node:fs";
import { resolve } from "node:path";
import { pathToFileURL } from "node:url";

const [source, output] = process.argv.slice(2);
const contract = await import(pathToFileURL(resolve(source)).href);
const declared = [...readFileSync(source, "utf8").matchAll(/^export const (\w+) =/gm)].map((found) => found[1]);
const exported = Object.keys(contract);
if (declared.length !== exported.length) {
  throw new Error(`${source}: exports ${exported.join(", ")}, but declares ${declared.join(", ")} as constants`);
}

const snakeCase = (name) => name.replace(/[A-Z]/g, (letter) => `_${letter.toLowerCase()}`);
const lines = declared.map((name) => {
  const value = contract[name];
  if (!Number.isInteger(value) || value < 0 || value > 0xffffffff) throw new Error(`${source}: ${name} is not a 32-bit number`);
  const shown = /(Mask|Bit)$/.test(name) || value > 0xff ? `0x${value.toString(16)}` : String(value);
  return `inline constexpr std::uint32_t ${snakeCase(name)} = ${shown};`;
});

writeFileSync(output, `// Made by the build from src/platform/web/site/contract.mjs, where each
// constant is explained: the contract between the game and the page.
#pragma once

#include <cstdint>

namespace liguang::platform::page_contract {

${lines.join("\n")}

}  // namespace liguang::platform::page_contract
`);
