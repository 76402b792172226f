#!/usr/bin/env bash
# Cross-builds liguang.exe and the test suites with MinGW-w64 and runs them
# under Wine, in a fresh Wine prefix and without a display. Every Wine run
# has a time limit, writes its output to a file (which this step prints)
# rather than to a pipe that Wine's console host could hold open, and the
# Wine server is stopped at the end.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/deps scripts/packages/optional-windows.txt

cmake --preset windows
cmake --build --preset windows -j "$(nproc)"

wine_loader=$(command -v wine64 || echo /usr/lib/wine/wine64)
wine_server=$(command -v wineserver || echo "$(dirname "$wine_loader")/wineserver")
prefix=$(mktemp -d)
trap 'timeout 30 "$wine_server" -k >/dev/null 2>&1 || true; rm -rf "$prefix"' EXIT
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=
timeout 300 "$wine_loader" wineboot --init </dev/null >"$prefix/wineboot.log" 2>&1

# The suites' output, one file a program (see cmake/run-under-wine).
export LIGUANG_WINE_LOGS=$prefix/logs LIGUANG_WINE_TEST_LIMIT=600
status=0
ctest --preset windows --timeout 660 || status=$?
for log in "$LIGUANG_WINE_LOGS"/*.log; do
  [ -e "$log" ] || continue
  echo "-- $(basename "$log")"
  tail -n 40 "$log"
done
[ "$status" -eq 0 ] || { echo "the Windows suites failed" >&2; exit 1; }

# The native console's own tests need a console: Wine makes one of a
# terminal, here the pseudo-terminal of script(1). Its input is a FIFO held
# open and never written, so no stray byte or end of input reaches the tests.
rm -f build-windows/console_tests.xml
mkfifo "$prefix/no-keys"
exec 3<>"$prefix/no-keys"
if ! timeout 300 script -qec "'$wine_loader' build-windows/tests/windows/liguang_console_tests.exe \
       --gtest_output=xml:build-windows/console_tests.xml" /dev/null <&3 >"$prefix/console-tests.log" 2>&1; then
  echo "the Windows console tests failed:" >&2
  grep -A4 '<failure' build-windows/console_tests.xml >&2 || true
  exit 1
fi
exec 3<&-
grep -o 'tests="[0-9]*" failures="0"' build-windows/console_tests.xml | head -n 1
echo "the Windows console tests passed"

# The program itself, its input and output redirected: sign in, decline the
# network, save with key 0; the end of the input ends the game.
play=$(mktemp -d -p "$prefix")
cp -r build-windows/liguang.exe build-windows/strings "$play"
(cd "$play" && printf 'Qc43\n0\n0' | timeout 120 "$wine_loader" liguang.exe >screen.gbk 2>"$prefix/play.log")
[ "$(cat "$play/userdata.txt")" = "Qc43" ] || { echo "liguang.exe did not save the code" >&2; exit 1; }
grep -qF "$(printf '当前版本:v1.0.1' | iconv -f UTF-8 -t GBK)" "$play/screen.gbk" ||
  { echo "liguang.exe did not show its GBK text" >&2; exit 1; }
echo "liguang.exe ran under Wine"

# The program's own words, by the language the environment asks for, in
# the code page of its redirected output (UTF-8, the manifest's), and
# --check, which only looks.
words() {
  local language=$1 status=$2 words=$3
  shift 3
  local got=0
  (cd "$play" && LANG=$language LC_ALL='' LC_MESSAGES='' timeout 60 "$wine_loader" liguang.exe "$@" \
    </dev/null >"$prefix/words.out" 2>&1) || got=$?
  [ "$got" = "$status" ] || { echo "liguang.exe $* in $language ended with $got, not $status" >&2; exit 1; }
  grep -qF -- "$words" "$prefix/words.out" ||
    { echo "liguang.exe $* in $language does not say: $words" >&2; cat "$prefix/words.out" >&2; exit 1; }
}
words zh_CN.UTF-8 0 "用法:liguang" --help
words zh_CN.UTF-8 0 "关闭游戏窗口或按 Ctrl+C 即可退出" --help
words en_US.UTF-8 0 "Usage: liguang" --help
words en_US.UTF-8 0 "] and [      go to the next / previous change of screen" --help
words zh_CN.UTF-8 2 "liguang: 未知选项 --bogus" --bogus
words en_US.UTF-8 2 "liguang: unknown option --bogus" --bogus
words zh_CN.UTF-8 2 "liguang: --record 需要一个文件名" --record
words en_US.UTF-8 2 "liguang: --replay needs one file name" --replay
words zh_CN.UTF-8 0 "控制台:标准输出不是控制台" --check
words zh_CN.UTF-8 0 "公告 1:" --check
words en_US.UTF-8 0 "save folder: " --check
words en_US.UTF-8 0 "curl.exe: " --check
echo "liguang.exe told its words in Chinese and English"
