#!/usr/bin/env bash
# Compiles the terminal edition's POSIX sources as macOS and FreeBSD would
# see them, as far as a Linux machine can: with clang, the system's headers
# and a header of each system's differences forced in ahead of them
# (systems/<name>/differences.h: the signals, calls and flags it lacks taken
# away, what only it has declared), and each header that is Linux's alone
# made to stop the build. A Linux-only name in those sources fails the step.
# What it does not show: that the real headers declare things alike, that
# the game links or runs there.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/deps scripts/packages/optional-libcxx.txt
systems=.ci/steps/systems
build="build-systems"
rm -rf "$build"
# Headers neither system has.
linux_only=(pty.h sys/auxv.h sys/epoll.h sys/signalfd.h sys/timerfd.h sys/eventfd.h sys/inotify.h
            sys/prctl.h sys/sysinfo.h sys/sendfile.h malloc.h)
sources=(src/platform/posix/*.cpp src/platform/ansi/*.cpp src/platform/*.cpp src/main.cpp src/command_line.cpp)
flags=(-std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Wshadow -Werror -Isrc
       -U__linux__ -U__linux -Ulinux -U__gnu_linux__
       -DLIGUANG_VERSION='"0"' -DLIGUANG_DATA_FROM_PROGRAM='"../share/liguang"')

# Compiles a file as the named system sees it: the system's name, its
# compiler definitions, then the file.
compile_as() {
  local system=$1 source=$3 defines
  read -ra defines <<<"$2"
  clang++ "${flags[@]}" "${defines[@]}" -I"$build/$system" -I"$systems/$system" \
    -include "$systems/$system/differences.h" "$source"
}

for system in macos freebsd; do
  for header in "${linux_only[@]}"; do
    mkdir -p "$(dirname "$build/$system/$header")"
    echo "#error \"<$header> is Linux's: $system has none\"" >"$build/$system/$header"
  done
done
# The differences must stop a Linux-only name, or the step shows nothing.
mkdir -p "$build/probe"
printf '#include <signal.h>\nint main() { return SIGPWR; }\n' >"$build/probe/linux_only.cpp"
for system in macos freebsd; do
  if compile_as "$system" "" "$build/probe/linux_only.cpp" 2>/dev/null; then
    echo "$system: a Linux-only signal compiled: the differences header stops nothing" >&2
    exit 1
  fi
done

# Every source as each system, side by side.
pids=()
for source in "${sources[@]}"; do
  compile_as macos "-D__APPLE__ -D__MACH__" "$source" &
  pids+=("$!")
  compile_as freebsd "-D__FreeBSD__=14" "$source" &
  pids+=("$!")
  while [ "$(jobs -pr | wc -l)" -ge "$(nproc)" ]; do wait -n || true; done
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
[ "$failed" -eq 0 ] || { echo "the POSIX sources use what macOS or FreeBSD lacks (above)" >&2; exit 1; }
echo "other systems: ${#sources[@]} sources compiled as macOS and as FreeBSD see them"
