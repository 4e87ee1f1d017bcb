#!/bin/sh
# Makes sure the Debian packages the build and the tests need are installed:
# installs the missing ones when running as root, otherwise prints the one
# apt-get line that is needed.
set -e
packages="cmake make g++ pkg-config googletest libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libx11-dev libpng-dev zlib1g-dev clang clang-format libclang-rt-14-dev xvfb xdotool x11-apps strace
  emscripten chromium man-db bash-completion lintian dpkg-dev file"
missing=""
for p in $packages; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
  echo "Installing:$missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q >/dev/null || true
  # shellcheck disable=SC2086
  apt-get install -y -q --no-install-recommends $missing >/dev/null
else
  echo "Some packages the build needs are missing. Please run:"
  echo "  sudo apt-get install$missing"
  exit 1
fi
