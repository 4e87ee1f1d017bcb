#!/bin/sh
# Runs `qroomtool solve --report` over the built-in rooms on one core and
# writes the table of how hard each is for the search into docs/rooms.md
# (between its "solve report" markers; the rest of the file is left as it
# is).
#   SOLVE_BUILD   build directory (default build)
set -e
cd "$(dirname "$0")/.."
build=${SOLVE_BUILD:-build}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
doc=docs/rooms.md

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs" --target qroomtool rooms sprites >/dev/null
work=$(mktemp -d "${TMPDIR:-/tmp}/qrk-solve-XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "solve report: the built-in rooms, one core" >&2
(cd "$build/play" && ./qroomtool solve --report --jobs 1 rooms/[0-9]*.txt) >"$work/report" || true

{
  echo "<!-- solve report: begin (written by scripts/solve_report.sh) -->"
  echo "| Room | Cleared after | Keys | States searched | Time | Tightest window | Its solution | Its tightest window |"
  echo "|---|---:|---:|---:|---:|---:|---:|---:|"
  # rooms/01-first-drop.txt: cleared after 217 frames with 3 keys (23226
  # states searched in 0.3 s), tightest window 2 frames (40 ms); its
  # solution: cleared after 351 frames, tightest window 101 frames or more
  # (2020 ms or more): the numbers after the room's, in that order.
  awk '
    function window(frames, ms, more) {
      return frames == "" ? "" : sprintf("%s ms%s (%s %s)", ms, more, frames, frames == 1 ? "frame" : "frames") }
    /^rooms\/[0-9]+-[^:]*\.txt: cleared after / {
      room = $0; sub(/^rooms\//, "", room); sub(/-.*/, "", room)
      rest = $0; sub(/^[^:]*: /, "", rest)
      n = 0
      while (match(rest, /[0-9]+(\.[0-9]+)?/)) {
        v[++n] = substr(rest, RSTART, RLENGTH); rest = substr(rest, RSTART + RLENGTH) }
      for (i = n + 1; i <= 9; ++i) v[i] = ""
      split($0, part, "; its solution: ")
      more = part[1] ~ / or more/ ? " or more" : ""
      solutionMore = part[2] ~ / or more/ ? " or more" : ""
      printf "| %d | %s frames | %s | %s | %s s | %s | %s | %s |\n", room, v[1], v[2], v[3], v[4],
        window(v[5], v[6], more), (v[7] == "" ? "" : v[7] " frames"), window(v[8], v[9], solutionMore) }' "$work/report"
  sed -E -n 's|^rooms/([0-9]+)-[^:]*\.txt: no clearing script found in ([0-9.]+) s.*$|\| \1 \| not found \| \| \| \2 s \| \| \| \||p' "$work/report"
  echo
  echo "Measured $(date -u '+%Y-%m-%d'), $(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo 2>/dev/null)."
  echo "<!-- solve report: end -->"
} >"$work/table.md"

awk -v new="$work/table.md" '
  /^<!-- solve report: begin/ { while ((getline line < new) > 0) print line; skip = 1; next }
  /^<!-- solve report: end/ { skip = 0; next }
  !skip { print }' "$doc" >"$work/doc.md"
cp "$work/doc.md" "$doc"
echo "solve report: the table is in $doc" >&2
