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
  # solution: cleared after 351 frames, tightest window 1510 frames (30200 ms)
  sed -E -n 's|^rooms/([0-9]+)-[^:]*\.txt: cleared after ([0-9]+) frames with ([0-9]+) keys \(([0-9]+) states searched in ([0-9.]+) s\), tightest window ([0-9]+) frames? \(([0-9]+) ms\)(; its solution: cleared after ([0-9]+) frames(, tightest window ([0-9]+) frames? \(([0-9]+) ms\))?)?$|\1 \2 \3 \4 \5 \6 \7 \9 \11 \12|p' \
    "$work/report" | awk '
      function window(frames, ms) { return frames == "" ? "" : sprintf("%d ms (%d %s)", ms, frames, frames == 1 ? "frame" : "frames") }
      { printf "| %d | %d frames | %d | %d | %s s | %s | %s | %s |\n", $1, $2, $3, $4, $5, window($6, $7),
          ($8 == "" ? "" : $8 " frames"), window($9, $10) }'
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
