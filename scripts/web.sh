#!/bin/sh
# Builds the web page and a qroomtool for node with emscripten, in a build
# directory of its own, from the data files of a native build.
#   WEB_BUILD     build directory (default build-web)
#   NATIVE_BUILD  the native build whose sprites.csp and rooms.dat the page
#                 serves (default build)
set -e
cd "$(dirname "$0")/.."
build=${WEB_BUILD:-build-web}
native=$(cd "${NATIVE_BUILD:-build}" && pwd)
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

if ! command -v emcmake >/dev/null 2>&1; then
  echo "web: emscripten is not installed (scripts/deps.sh installs it)" >&2
  exit 1
fi
# Debian's emcc needs its JavaScript modules found when the node on the
# PATH is not Debian's own.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQRK_NATIVE_BUILD="$native" >/dev/null
cmake --build "$build" -j "$jobs"
