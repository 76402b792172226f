#!/usr/bin/env bash
# Cross-builds liguang.exe and the test suites with MinGW-w64 and runs them
# under Wine, in a fresh Wine prefix and without a display.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/deps scripts/packages/optional-windows.txt

cmake --preset windows
cmake --build --preset windows -j "$(nproc)"

wine_loader=$(command -v wine64 || echo /usr/lib/wine/wine64)
wine_server=$(command -v wineserver || echo "$(dirname "$wine_loader")/wineserver")
prefix=$(mktemp -d)
trap '"$wine_server" -k >/dev/null 2>&1 || true; rm -rf "$prefix"' EXIT
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=
"$wine_loader" wineboot --init >/dev/null 2>&1

ctest --preset windows

# The program itself, its input and output redirected: sign in, decline the
# network, save with key 0; the end of the input ends the game.
play=$(mktemp -d -p "$prefix")
cp -r build-windows/liguang.exe build-windows/strings "$play"
(cd "$play" && printf 'Qc43\n0\n0' | timeout 120 "$wine_loader" liguang.exe >screen.gbk)
[ "$(cat "$play/userdata.txt")" = "Qc43" ] || { echo "liguang.exe did not save the code" >&2; exit 1; }
grep -qF "$(printf '当前版本:v1.0.1' | iconv -f UTF-8 -t GBK)" "$play/screen.gbk" ||
  { echo "liguang.exe did not show its GBK text" >&2; exit 1; }
echo "liguang.exe ran under Wine"
