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

# The native console's own tests need a console: Wine makes one of a
# terminal, here the pseudo-terminal of script(1). Its input is a FIFO held
# open and never written, so no stray byte or end of input reaches the tests.
rm -f build-windows/console_tests.xml
mkfifo "$prefix/no-keys"
exec 3<>"$prefix/no-keys"
if ! timeout 300 script -qec "'$wine_loader' build-windows/tests/windows/liguang_console_tests.exe \
       --gtest_output=xml:build-windows/console_tests.xml" /dev/null <&3 >/dev/null 2>&1; then
  echo "the Windows console tests failed:" >&2
  grep -A4 '<failure' build-windows/console_tests.xml >&2 || true
  exit 1
fi
exec 3<&-
echo "the Windows console tests passed"

# The program itself, its input and output redirected: sign in, decline the
# network, save with key 0; the end of the input ends the game.
play=$(mktemp -d -p "$prefix")
cp -r build-windows/liguang.exe build-windows/strings "$play"
(cd "$play" && printf 'Qc43\n0\n0' | timeout 120 "$wine_loader" liguang.exe >screen.gbk)
[ "$(cat "$play/userdata.txt")" = "Qc43" ] || { echo "liguang.exe did not save the code" >&2; exit 1; }
grep -qF "$(printf '当前版本:v1.0.1' | iconv -f UTF-8 -t GBK)" "$play/screen.gbk" ||
  { echo "liguang.exe did not show its GBK text" >&2; exit 1; }
echo "liguang.exe ran under Wine"
