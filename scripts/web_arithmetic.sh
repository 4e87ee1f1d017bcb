#!/bin/sh
# Checks that the web build computes what this machine computes: builds
# the arithmetic digest (tests/math3d/arithmetic_digest.cpp: the 80-bit
# type, the trigonometry and the projection over millions of inputs) and
# math3d's tests with emscripten, runs them under node and compares the
# digest line by line with the native program's.
#   scripts/web_arithmetic.sh [NATIVE_DIGEST [WORK_DIR]]
# Without NATIVE_DIGEST the native digest is built here with c++; without
# WORK_DIR everything is built in a temporary directory. Exits with 77
# (skipped) when em++ is not installed.
set -e
cd "$(dirname "$0")/.."
if ! command -v em++ >/dev/null 2>&1; then
  echo "web arithmetic: em++ not found, nothing checked" >&2
  exit 77
fi
work=$2
if [ -z "$work" ]; then
  work=$(mktemp -d "${TMPDIR:-/tmp}/qrk-web-arithmetic-XXXXXX")
  trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work"
# Debian's emcc finds its JavaScript modules there when the node on the
# PATH is not Debian's; node 18 and later run its output only without
# their experimental fetch.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
node_flags=
if [ "$(node -p 'process.versions.node.split(".")[0]')" -ge 18 ]; then
  node_flags=--no-experimental-fetch
fi
flags="-std=c++20 -O2 -ffp-contract=off -I."
gtest=/usr/src/googletest/googletest
gtest_flags="-DGTEST_HAS_PTHREAD=0 -I$gtest/include"
[ -d "$gtest" ] || gtest=

# Every source to an object of its own, all at once; GoogleTest only once
# per work directory and unoptimised, as only our code's flags matter.
mkdir -p "$work/obj"
pids=
compile() {  # source object flags...
  source=$1 object=$2
  shift 2
  # shellcheck disable=SC2068
  em++ $@ -c "$source" -o "$work/obj/$object" &
  pids="$pids $!"
}
for source in math3d/*.cpp render/projection.cpp tests/math3d/arithmetic_digest.cpp; do
  compile "$source" "$(basename "$source" .cpp).o" $flags
done
if [ -n "$gtest" ]; then
  for source in tests/math3d/*_test.cpp; do
    compile "$source" "$(basename "$source" .cpp).o" $flags $gtest_flags
  done
  [ -f "$work/obj/gtest-all.o" ] ||
    compile "$gtest/src/gtest-all.cc" gtest-all.o -std=c++20 $gtest_flags "-I$gtest"
  [ -f "$work/obj/gtest_main.o" ] ||
    compile "$gtest/src/gtest_main.cc" gtest_main.o -std=c++20 $gtest_flags
fi
for pid in $pids; do wait "$pid"; done

native=$1
if [ -z "$native" ]; then
  native=$work/digest-native
  # shellcheck disable=SC2086
  c++ $flags tests/math3d/arithmetic_digest.cpp math3d/*.cpp render/projection.cpp -o "$native"
fi
objects() { for name in "$@"; do printf '%s ' "$work/obj/$name.o"; done; }
math3d=$(for source in math3d/*.cpp; do basename "$source" .cpp; done)
# shellcheck disable=SC2046,SC2086
em++ $(objects arithmetic_digest projection $math3d) -o "$work/digest.js"
"$native" >"$work/native.txt"
node $node_flags "$work/digest.js" >"$work/web.txt"
if ! diff "$work/native.txt" "$work/web.txt"; then
  echo "web arithmetic: the web build computes otherwise (native <, web >)" >&2
  exit 1
fi
echo "web arithmetic: the same digests" >&2

if [ -z "$gtest" ]; then
  echo "web arithmetic: no GoogleTest sources in /usr/src/googletest, math3d's tests not run" >&2
  exit 0
fi
tests=$(for source in tests/math3d/*_test.cpp; do basename "$source" .cpp; done)
# shellcheck disable=SC2046,SC2086
em++ $(objects $tests $math3d gtest-all gtest_main) -o "$work/math3d_tests.js"
node $node_flags "$work/math3d_tests.js" --gtest_brief=1
