#!/bin/sh
# The C++ files of the source tree as .clang-format lays them out. Without
# arguments it names every place that differs and fails if there is one;
# with -i it rewrites the files that differ.
set -e
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null 2>&1; then
  echo "format: clang-format is not installed (scripts/deps.sh installs it)" >&2
  exit 1
fi
# Every top folder but the hidden ones and the build directories.
files=$(for d in */; do
  [ -f "$d/CMakeCache.txt" ] || find "$d" -type f \( -name '*.cpp' -o -name '*.h' \)
done)
if [ "$1" = "-i" ]; then
  # shellcheck disable=SC2086
  clang-format -i $files
  exit 0
fi
# shellcheck disable=SC2086
clang-format --dry-run -Werror $files || {
  echo "format: scripts/format.sh -i lays these files out" >&2
  exit 1
}
