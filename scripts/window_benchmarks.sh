#!/bin/sh
# The play-test's window under a virtual X display (Xvfb, whose OpenGL is
# Mesa's software renderer, as on machines without a GPU), for
# scripts/benchmarks.sh. Prints one "name value" line a figure:
#   first_frame_ns     median wall time of `qroomkit -t` from its start to
#                      its first frame shown
#   first_present_ns   the same for bench/window/first_present.c, which only
#                      opens an SDL window and renderer and presents once
#   cpu_PATH_SCENE     processor seconds per second of play, PATH surface
#                      (the program's choice here: it scales the picture
#                      into the window) or renderer (SDL's OpenGL renderer,
#                      asked for by name), SCENE still, moving (the ball
#                      pushed to and fro) or turning (a turn key every 8 ms)
#   pacing_PROGRAM_STAT the intervals between the pictures presented while
#                      the room turns, in milliseconds: their median, sd
#                      (standard deviation), p99 and max; PROGRAM kit
#                      (`qroomkit -t`), tool (`qroomtool play --window`)
#                      or recording (the same with --record)
# Both programs are timed in turn, each run ended at its first present by
# a preloaded library (bench/window/exit_at_present.c).
#   usage: window_benchmarks.sh BUILD_DIR WORK_DIR [RUNS]
set -e
build=$1
work=$2
runs=${3:-21}
play=$(cd "$build/play" && pwd)
exit_at_present=$(cd "$build/bench" && pwd)/qrk_exit_at_present.so
present_times=$(cd "$build/bench" && pwd)/qrk_present_times.so
first_present=$(cd "$build/bench" && pwd)/qrk_first_present

for file in "$exit_at_present" "$present_times" "$first_present" "$play/qroomkit" \
  "$play/qroomtool"; do
  [ -e "$file" ] || { echo "window benchmarks: $file is not built" >&2; exit 1; }
done
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null 2>&1 || { echo "window benchmarks: $tool is missing" >&2; exit 1; }
done
mkdir -p "$work/window"
cd "$work/window"
cp "$play/sprites.csp" .
cp "$play"/rooms/01-*.txt room.txt  # the ball moves along x without meeting a block

rm -f display
: >display
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>display 2>xvfb.log &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
i=0
while [ ! -s display ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i + 1)); done
DISPLAY=:$(cat display)
export DISPLAY

# The median of a file of numbers, one a line.
median() { sort -n "$1" | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'; }

# The start-ups, in turn. The window of 1280 x 960 is the one qroomkit
# opens on this screen.
: >a.times
: >b.times
i=0
while [ $i -lt "$runs" ]; do
  start=$(date +%s%N)
  LD_PRELOAD=$exit_at_present timeout 20 "$play/qroomkit" -t room.txt >/dev/null 2>&1 || true
  end=$(date +%s%N)
  echo $((end - start)) >>a.times
  start=$(date +%s%N)
  LD_PRELOAD=$exit_at_present timeout 20 "$first_present" 1280 960 >/dev/null 2>&1 || true
  end=$(date +%s%N)
  echo $((end - start)) >>b.times
  i=$((i + 1))
done
echo "first_frame_ns $(median a.times)"
echo "first_present_ns $(median b.times)"

# Processor time (user and system, all threads) a second, over 5 seconds
# of play after 1 second to settle.
cpu_per_second() {
  scene=$1
  shift
  env "$@" "$play/qroomkit" -t room.txt -ns >/dev/null 2>&1 &
  game=$!
  window=$(xdotool search --sync --onlyvisible --name . | head -1)
  xdotool windowfocus --sync "$window"
  action=""
  case $scene in
    moving)
      (while :; do
        xdotool key 2
        sleep 0.6
        xdotool key 1
        sleep 0.6
      done) &
      action=$!
      ;;
    turning)
      xdotool key --delay 8 --repeat 2000 Left &
      action=$!
      ;;
  esac
  sleep 1
  before=$(awk '{ print $14 + $15 }' "/proc/$game/stat")
  sleep 5
  after=$(awk '{ print $14 + $15 }' "/proc/$game/stat")
  if [ -n "$action" ]; then
    kill "$action" 2>/dev/null || true
    wait "$action" 2>/dev/null || true
  fi
  xdotool key Escape
  wait "$game" || true
  awk -v a="$before" -v b="$after" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.3f", (b - a) / hz / 5 }'
}

for scene in still moving turning; do
  echo "cpu_surface_$scene $(cpu_per_second $scene)"
  echo "cpu_renderer_$scene $(cpu_per_second $scene SDL_RENDER_DRIVER=opengl)"
done

# Frame pacing: the times of the pictures presented (noted by a preloaded
# library, bench/window/present_times.c) over 5 seconds of play while the
# room turns, so that every frame differs, after 1 second to settle.
pacing() {
  name=$1
  shift
  rm -f "$name.presents"
  QRK_PRESENT_LOG=$PWD/$name.presents LD_PRELOAD=$present_times "$@" >/dev/null 2>&1 &
  game=$!
  window=$(xdotool search --sync --onlyvisible --name . | head -1)
  xdotool windowfocus --sync "$window"
  xdotool key --delay 8 --repeat 2000 Left &
  keys=$!
  sleep 6.5
  kill "$keys" 2>/dev/null || true
  wait "$keys" 2>/dev/null || true
  xdotool key Escape
  wait "$game" || true
  awk 'NR == 1 { first = $1 }
       $1 >= first + 1e9 && $1 <= first + 6e9 {
         if (last) printf "%.3f\n", ($1 - last) / 1e6
         last = $1 }' "$name.presents" | sort -n >"$name.intervals"
  awk -v name="$name" '{ d[NR] = $1; s += $1; s2 += $1 * $1 }
    END {
      mean = s / NR
      printf "pacing_%s_median %.2f\n", name, d[int((NR + 1) / 2)]
      printf "pacing_%s_sd %.2f\n", name, sqrt(s2 / NR - mean * mean)
      printf "pacing_%s_p99 %.2f\n", name, d[int(NR * 0.99 + 0.5)]
      printf "pacing_%s_max %.2f\n", name, d[NR] }' "$name.intervals"
}

pacing kit "$play/qroomkit" -t room.txt -ns
pacing tool "$play/qroomtool" play room.txt --window -ns
pacing recording "$play/qroomtool" play room.txt --window -ns --record recording.script
