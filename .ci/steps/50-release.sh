#!/usr/bin/env bash
# Builds the release packages and checks each as its players meet it: the
# Debian package installed on this machine, played from an empty folder,
# then purged; the Windows zip unpacked and run under Wine; the web site's
# archive against the site it was made of.
#
# CI runs as root on a machine it does not own: every package installed
# here, the game's and any it pulls in or the checks need, is purged again
# on every way out.
set -euo pipefail
cd "$(dirname "$0")/../.."
export DEBIAN_FRONTEND=noninteractive

fail() {
  echo "release check: $*" >&2
  exit 1
}

if dpkg-query -W -f='${Status}' liguang 2>/dev/null | grep -q 'installed'; then
  fail "a liguang package is already installed; this check installs and purges its own"
fi

installed_packages() {
  dpkg-query -W -f='${db:Status-Abbrev} ${binary:Package}\n' | awk '$1 ~ /^.i/ { print $2 }' | LC_ALL=C sort
}

scratch=$(mktemp -d)
installed_packages >"$scratch/packages-before"
wine_server=
cleanup() {
  set +e
  [ -z "$wine_server" ] || "$wine_server" -k >/dev/null 2>&1
  dpkg-query -W liguang >/dev/null 2>&1 && dpkg --purge liguang >/dev/null 2>&1
  local added
  added=$(installed_packages | LC_ALL=C comm -13 "$scratch/packages-before" - | tr '\n' ' ')
  if [ -n "$added" ]; then
    echo "release check: purging what it installed: $added" >&2
    # shellcheck disable=SC2086
    apt-get purge -y -qq $added >/dev/null
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

scripts/deps scripts/packages/optional-release.txt
version=$(sed -n 's/^project(liguang VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt)
arch=$(dpkg --print-architecture)
packages=(deb zip)
if cmake --list-presets 2>/dev/null | grep -q '"web"'; then packages+=(web); fi
scripts/release "${packages[@]}"

# -- the Debian package -------------------------------------------------------
deb=dist/liguang_${version}_${arch}.deb
# Warnings too: the two the package must have (its GBK announcements) are
# answered by its own overrides, which say why.
lintian --fail-on error,warning "$deb"
echo "lintian found no error and no warning in $deb"
# The version check runs curl and key G runs xdg-open: without them both
# quietly do nothing, so the package names them.
[ "$(dpkg-deb -f "$deb" Recommends)" = "curl" ] || fail "the package does not recommend curl"
[ "$(dpkg-deb -f "$deb" Suggests)" = "xdg-utils" ] || fail "the package does not suggest xdg-utils"

# What of the package's paths the machine had before (its shared folders).
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's,^\.,,; s,/$,,; s,^$,/,' | while read -r path; do
  [ ! -e "$path" ] || echo "$path"
done | LC_ALL=C sort >"$scratch/paths-before"
dpkg -i "$deb" || true
apt-get -f install -y -qq >/dev/null
dpkg-query -W -f='${Status}' liguang | grep -q 'install ok installed' || fail "the package did not install"
dpkg -L liguang | grep -vx "/\." | LC_ALL=C sort >"$scratch/package-paths"

for path in /usr/games/liguang /usr/share/games/liguang/strings/notice1.qmz \
  /usr/share/games/liguang/strings/notice2.qmz /usr/share/man/man6/liguang.6.gz \
  /usr/share/doc/liguang/copyright /usr/share/doc/liguang/README.md \
  /usr/share/man/zh_CN/man6/liguang.6.gz /usr/share/metainfo/games.liguang.liguang.metainfo.xml \
  /usr/share/lintian/overrides/liguang \
  /usr/share/applications/liguang.desktop /usr/share/icons/hicolor/scalable/apps/liguang.svg; do
  grep -qxF "$path" "$scratch/package-paths" || fail "the package has no $path"
done
grep -qx 'Terminal=true' /usr/share/applications/liguang.desktop || fail "the desktop entry does not start a terminal"
# Each manual page tells how to quit and how to report a fault, in its
# language, and is set without a warning.
for page in "man6/liguang.6.gz:to quit:liguang --check" "zh_CN/man6/liguang.6.gz:即可退出:liguang --check"; do
  IFS=: read -r file quit check <<<"$page"
  shown=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "/usr/share/man/$file" 2>"$scratch/man-warnings")
  [ ! -s "$scratch/man-warnings" ] || fail "the manual page $file is set with warnings: $(cat "$scratch/man-warnings")"
  grep -qF "$quit" <<<"$shown" || fail "the manual page $file does not tell how to quit"
  grep -qF "$check" <<<"$shown" || fail "the manual page $file does not name $check"
done
LC_ALL=C.UTF-8 man -l /usr/share/man/zh_CN/man6/liguang.6.gz 2>/dev/null | grep -qF '砾光迷阵记' ||
  fail "the Chinese manual page is not in Chinese"
# What software centres show: valid, without asking the network, and named
# in both languages.
appstreamcli validate --no-net --pedantic /usr/share/metainfo/games.liguang.liguang.metainfo.xml ||
  fail "the AppStream metainfo is not valid"
grep -qF "<release version=\"$version\" date=\"" /usr/share/metainfo/games.liguang.liguang.metainfo.xml ||
  fail "the AppStream metainfo does not name release $version and its date"
grep -qF '<name xml:lang="zh_CN">砾光迷阵记</name>' /usr/share/metainfo/games.liguang.liguang.metainfo.xml ||
  fail "the AppStream metainfo has no Chinese name"

# Played as a player would, from an empty folder, by Debian's Python (the
# one with pexpect and pyte).
(cd tests/e2e && LIGUANG_PROGRAM=/usr/games/liguang PYTHONDONTWRITEBYTECODE=1 \
  /usr/bin/python3 -m unittest -v installed_package)

# A save that must outlive the package.
player=$scratch/player
mkdir "$player"
(cd "$player" && printf 'Qc43\n0\n0' | timeout 60 /usr/games/liguang >/dev/null 2>&1) ||
  fail "the installed game did not end at the end of its input"
[ "$(cat "$player/userdata.txt")" = "Qc43" ] || fail "the installed game did not save the code"

dpkg --purge liguang
left=$(LC_ALL=C comm -23 "$scratch/package-paths" "$scratch/paths-before" | while read -r path; do
  [ ! -e "$path" ] || echo "$path"
done)
[ -z "$left" ] || fail "the purged package left: $left"
[ "$(cat "$player/userdata.txt")" = "Qc43" ] || fail "purging the package touched the player's save"
echo "the package installed, played, and purged without a trace"

# -- the Windows zip ----------------------------------------------------------
zip=dist/liguang-$version-win64.zip
unpacked=$scratch/zip
mkdir "$unpacked"
unzip -q "$zip" -d "$unpacked"
game=$unpacked/liguang-$version-win64
for path in liguang.exe strings/notice1.qmz strings/notice2.qmz README.txt; do
  [ -f "$game/$path" ] || fail "the zip has no $path"
done
head -c 3 "$game/README.txt" | cmp -s - <(printf '\357\273\277') || fail "README.txt lacks its byte-order mark"
[ "$(grep -c $'\r$' "$game/README.txt")" = "$(wc -l <"$game/README.txt")" ] ||
  fail "README.txt has lines without CR LF"
for words in "W A S D" "Ctrl+Z" "Ctrl+E" "0 存档" "0 saves" "liguang.exe --record bug.lgr" "liguang.exe --check"; do
  grep -qF -- "$words" "$game/README.txt" || fail "README.txt does not tell $words"
done
# One self-contained program: it links only what every Windows has.
libraries=$(x86_64-w64-mingw32-objdump -p "$game/liguang.exe" | sed -n 's/^\s*DLL Name: //p' | tr '[:upper:]' '[:lower:]' | sort)
others=$(grep -vxE 'kernel32\.dll|user32\.dll|shell32\.dll|msvcrt\.dll' <<<"$libraries" || true)
[ -z "$others" ] || fail "liguang.exe needs libraries Windows lacks: $others"

# What Explorer and SmartScreen read of it: the icon at four sizes, the
# version details (the product name and this version) and the manifest.
wrestool -x -t 14 "$game/liguang.exe" >"$scratch/liguang.ico" || fail "liguang.exe has no icon"
for size in 16 32 48 256; do
  icotool -l "$scratch/liguang.ico" | grep -q -- "--width=$size --height=$size " ||
    fail "liguang.exe's icon has no $size-pixel image"
done
details=$(wrestool -x --raw -t 16 "$game/liguang.exe" | iconv -f UTF-16LE -t UTF-8 | tr -d '\0')
for detail in "ProductName砾光迷阵记" "ProductVersion$version" "FileVersion$version" "OriginalFilenameliguang.exe"; do
  grep -qF "$detail" <<<"$details" || fail "liguang.exe's version details lack $detail"
done
manifest=$(wrestool -x --raw -t 24 "$game/liguang.exe")
for setting in 'level="asInvoker"' '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}' 'PerMonitorV2' '>UTF-8</activeCodePage>' \
  "version=\"$version.0\""; do
  grep -qF "$setting" <<<"$manifest" || fail "liguang.exe's manifest lacks $setting"
done
echo "liguang.exe has its icon, version details and manifest"

wine_loader=$(command -v wine64 || echo /usr/lib/wine/wine64)
wine_server=$(command -v wineserver || echo "$(dirname "$wine_loader")/wineserver")
export WINEPREFIX=$scratch/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=
timeout 300 "$wine_loader" wineboot --init </dev/null >/dev/null 2>&1
# Sign in, decline the network, save with key 0; the end of input ends it.
(cd "$game" && printf 'Qc43\n0\n0' | timeout 120 "$wine_loader" liguang.exe >"$scratch/screen.gbk")
[ "$(cat "$game/userdata.txt")" = "Qc43" ] || fail "the zip's liguang.exe did not save the code"
grep -qF "$(printf '当前版本:v%s' "$version" | iconv -f UTF-8 -t GBK)" "$scratch/screen.gbk" ||
  fail "the zip's liguang.exe did not show its GBK text"
echo "the zip unpacked and ran under Wine"

# -- the web site ---------------------------------------------------------------
if [[ " ${packages[*]} " == *" web "* ]]; then
  site=liguang-$version-web
  tar -tzf "dist/$site.tar.gz" | sed 's,/$,,' | LC_ALL=C sort >"$scratch/web-archive"
  (cd build-web && find site | sed "s,^site,$site," | LC_ALL=C sort) >"$scratch/web-site"
  cmp -s "$scratch/web-archive" "$scratch/web-site" || fail "the web archive does not hold build-web/site"
  grep -qxF "$site/index.html" "$scratch/web-archive" || fail "the web archive has no index.html"
  echo "the web archive holds the site"
fi
