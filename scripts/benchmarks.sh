#!/bin/sh
# Measures the port and writes the figures, with the machine they came
# from, into docs/performance.md (between its "measured" markers; the rest
# of the file is left as it is):
#   - the benchmark program (bench/): codecs, ball step, ticks, frame
#     composition against a plain page copy, the archive commands in the
#     process, headless play-tests; the median of several repetitions;
#   - the wall time of whole `qroomkit -a` and `qroomkit -d` runs on an
#     archive of 254 rooms, against a plain flushed copy of that archive;
#   - the play-test's window under Xvfb (scripts/window_benchmarks.sh): the
#     time to the first frame shown against a C program that opens an SDL
#     window and renderer and presents once, the processor time a second
#     of play takes on each way of presenting the picture, and the frame
#     pacing of `qroomkit -t` and of `qroomtool play --window`.
#   BENCH_BUILD   build directory (default build)
#   BENCH_RUNS    runs of each whole command (default 21)
set -e
cd "$(dirname "$0")/.."
build=${BENCH_BUILD:-build}
runs=${BENCH_RUNS:-21}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
doc=docs/performance.md

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs" --target qrk_bench qroomkit qroomtool rooms sprites \
  qrk_first_present qrk_exit_at_present qrk_present_times >/dev/null
play=$(cd "$build/play" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/qrk-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "benchmarks: the benchmark program" >&2
"$build/bench/qrk_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_min_time=0.2 --benchmark_out="$work/bench.json" --benchmark_out_format=json \
  >/dev/null 2>"$work/bench.log" || { cat "$work/bench.log" >&2; exit 1; }
# The medians, one a line: name, wall time in nanoseconds, bytes, frames
# and states per second, the debugger's snapshot memory in MB (empty where
# the benchmark has none). The JSON
# writer puts one field on a line.
awk -F': ' '
  /"name":/ {
    name = $2; gsub(/[",]/, "", name); t = ""; u = ""; bytes = ""; frames = ""; states = ""
    mb = ""; agg = "" }
  /"aggregate_name":/ { agg = $2; gsub(/[",]/, "", agg) }
  /"real_time":/ { t = $2; sub(/,$/, "", t) }
  /"time_unit":/ { u = $2; gsub(/[",]/, "", u) }
  /"bytes_per_second":/ { bytes = $2; sub(/,$/, "", bytes) }
  /"frames\/s":/ { frames = $2; sub(/,$/, "", frames) }
  /"states\/s":/ { states = $2; sub(/,$/, "", states) }
  /"snapshot MB":/ { mb = $2; sub(/,$/, "", mb) }
  /^ *}/ && agg == "median" {
    if (u == "us") t *= 1e3; else if (u == "ms") t *= 1e6; else if (u == "s") t *= 1e9
    sub(/_median$/, "", name)
    printf "%s\t%.0f\t%s\t%s\t%s\t%s\n", name, t, bytes, frames, states, mb
    agg = "" }' "$work/bench.json" >"$work/medians"

median_ns() { awk -F'\t' -v name="$1" '$1 == name { print $2 }' "$work/medians"; }
# A median rate: column 4 frames, column 5 states a second; column 6 MB.
median_rate() { awk -F'\t' -v name="$1" -v c="$2" '$1 == name { printf "%.0f", $c }' "$work/medians"; }

# A time in nanoseconds, in the unit that reads best.
readable() {
  awk -v t="$1" 'BEGIN {
    if (t >= 1e6) printf "%.2f ms", t / 1e6
    else if (t >= 1e3) printf "%.2f µs", t / 1e3
    else printf "%.0f ns", t }'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a / b }'; }

# The median wall time, in nanoseconds, of runs of a command; before each
# run, setup (untimed) puts the archive back.
wall_ns() {
  setup=$1
  shift
  i=0
  : >"$work/times"
  while [ "$i" -lt "$runs" ]; do
    (cd "$work/run" && eval "$setup")
    start=$(date +%s%N)
    (cd "$work/run" && "$@" >/dev/null 2>&1)
    end=$(date +%s%N)
    echo $((end - start)) >>"$work/times"
    i=$((i + 1))
  done
  sort -n "$work/times" | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'
}

echo "benchmarks: qroomkit -a and -d on 254 rooms, $runs runs each" >&2
mkdir -p "$work/make" "$work/run"
(
  cd "$work/make"
  "$play/qroomtool" init >/dev/null
  n=0
  while [ "$n" -lt 254 ]; do
    for room in "$play"/rooms/[0-9][0-9]-*.txt; do
      [ "$n" -lt 254 ] || break
      cp "$room" room.txt
      "$play/qroomkit" -a room >/dev/null
      n=$((n + 1))
    done
  done
)
cp "$work/make/rooms.dat" "$work/rooms254.dat"
cp "$play"/rooms/01-*.txt "$work/run/room.txt"
restore="cp ../rooms254.dat rooms.dat"
add_ns=$(wall_ns "$restore" "$play/qroomkit" -a room)
delete_ns=$(wall_ns "$restore" "$play/qroomkit" -d 100)
copy_ns=$(wall_ns "$restore" dd if=rooms.dat of=rooms.tmp bs=1M conv=fsync status=none)
start_ns=$(wall_ns : "$play/qroomkit")
true_ns=$(wall_ns : true)
archive_bytes=$(wc -c <"$work/rooms254.dat")

echo "benchmarks: the play-test's window under Xvfb" >&2
window_figures=$(scripts/window_benchmarks.sh "$build" "$work" "$runs") || window_figures=""
window() { echo "$window_figures" | awk -v name="$1" '$1 == name { print $2 }'; }
first_frame=$(window first_frame_ns)
first_present=$(window first_present_ns)

copy=$(median_ns BM_PageCopyFloor)
dense=$(median_ns BM_ComposeFrameDense)
densest=$(median_ns BM_ComposeFrameDensestBuiltIn)
empty=$(median_ns BM_ComposeFrameEmpty)
copy_once=$(median_ns BM_CopyArchiveOnce)
add=$(median_ns BM_AddRoomTo254)
delete=$(median_ns BM_DeleteRoomFrom254)
# The program's own work in a second of turning: 60 frames, each a view
# update and a frame of room 1.
play_frames=$(median_rate BM_PlayBuiltInSolutions/0 4)
# The same with what --png and --state add, against the plain replay.
play_plain=$(median_ns BM_PlayBuiltInSolutions/0)
play_outputs=$(median_ns BM_PlayBuiltInSolutions/1)
own_turning=$(awk -v v="$(median_ns BM_UpdateView)" -v c="$(median_ns BM_ComposeFrameSparse)" \
  'BEGIN { printf "%.3f", 60 * (v + c) / 1e9 }')
# The search on one thread and on every core (BM_SearchThreads/THREADS/...):
# the threads, time and states a second of each, one a line.
awk -F'\t' 'index($1, "BM_SearchThreads/") == 1 {
  split($1, part, "/"); printf "%s\t%s\t%.0f\n", part[2], $2, $5 }' "$work/medians" |
  sort -n >"$work/threads"
search_one=$(awk -F'\t' '$1 == 1 { print $2 }' "$work/threads")
search_one_states=$(awk -F'\t' '$1 == 1 { print $3 }' "$work/threads")
search_threads=$(awk -F'\t' 'END { print $1 }' "$work/threads")
search_all=$(awk -F'\t' 'END { print $2 }' "$work/threads")
search_all_states=$(awk -F'\t' 'END { print $3 }' "$work/threads")
trig=$(median_ns BM_BallStepTrigonometry)
trig_floor=$(median_ns BM_BallStepTrigonometryCLibrary)

cpu=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo 2>/dev/null)
memory=$(awk '/^MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo 2>/dev/null)
compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
fs=$(df -T "$work" | awk 'NR == 2 { print $2 }')

{
  echo "<!-- measured: begin (written by scripts/benchmarks.sh) -->"
  echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') on:"
  echo
  echo "- processor: ${cpu:-unknown}, $(nproc) usable of $(getconf _NPROCESSORS_ONLN 2>/dev/null || echo '?') logical CPUs"
  echo "- memory: ${memory:-unknown}; load average at the start: $(cut -d' ' -f1-3 /proc/loadavg 2>/dev/null)"
  echo "- system: $(uname -sr), file system of the archive runs: $fs"
  echo "- build: RelWithDebInfo (-O2 -g), $($compiler --version | head -1)"
  echo
  echo "### The benchmark program"
  echo
  echo "The median of 5 repetitions of each benchmark (\`$build/bench/qrk_bench\`)."
  echo
  echo "| benchmark | time | per second |"
  echo "|---|---:|---:|"
  awk -F'\t' '{
    t = $2
    if (t >= 1e6) time = sprintf("%.2f ms", t / 1e6)
    else if (t >= 1e3) time = sprintf("%.2f µs", t / 1e3)
    else time = sprintf("%.0f ns", t)
    rate = ""
    if ($3 != "") rate = sprintf("%.0f MB", $3 / 1e6)
    if ($4 != "") rate = sprintf("%.0f frames", $4)
    if ($5 != "") rate = sprintf("%.0f states, %s", $5, rate)
    printf "| %s | %s | %s |\n", $1, time, rate }' "$work/medians"
  echo
  echo "### Against their floors"
  echo
  echo "| what | time | floor | times the floor |"
  echo "|---|---:|---:|---:|"
  echo "| ComposeFrame, the densest built-in room | $(readable "$densest") | page copy, $(readable "$copy") | $(ratio "$densest" "$copy") |"
  echo "| ComposeFrame, an empty room | $(readable "$empty") | page copy, $(readable "$copy") | $(ratio "$empty" "$copy") |"
  echo "| ComposeFrame, every cell a block | $(readable "$dense") | page copy, $(readable "$copy") | $(ratio "$dense" "$copy") |"
  echo "| the PNG of a page (BM_EncodePagePng) | $(readable "$(median_ns BM_EncodePagePng)") | page copy, $(readable "$copy") | $(ratio "$(median_ns BM_EncodePagePng)" "$copy") |"
  echo "| sin, cos and atan of a ball step | $(readable "$trig") | the C library's, $(readable "$trig_floor") | $(ratio "$trig" "$trig_floor") |"
  echo "| AddRoomToArchive, 254 rooms | $(readable "$add") | copying the archive, $(readable "$copy_once") | $(ratio "$add" "$copy_once") |"
  echo "| DeleteRoomFromArchive, 254 rooms | $(readable "$delete") | copying the archive, $(readable "$copy_once") | $(ratio "$delete" "$copy_once") |"
  echo "| \`qroomkit -a\`, whole run | $(readable "$add_ns") | \`dd conv=fsync\` of the archive, $(readable "$copy_ns") | $(ratio "$add_ns" "$copy_ns") |"
  echo "| \`qroomkit -d 100\`, whole run | $(readable "$delete_ns") | \`dd conv=fsync\` of the archive, $(readable "$copy_ns") | $(ratio "$delete_ns" "$copy_ns") |"
  echo "| \`qroomkit\` alone (the banner and the usage) | $(readable "$start_ns") | \`true\`, $(readable "$true_ns") | $(ratio "$start_ns" "$true_ns") |"
  echo "| the 33 built-in solutions with \`--png\` and \`--state\` (BM_PlayBuiltInSolutions/1) | $(readable "$play_outputs") | a plain replay, $(readable "$play_plain") | $(ratio "$play_outputs" "$play_plain") |"
  if [ -n "$search_all" ]; then
    echo "| the search on $search_threads threads (BM_SearchThreads, room 4) | $(readable "$search_all") | one thread's time over $search_threads, $(readable "$(awk -v t="$search_one" -v n="$search_threads" 'BEGIN { print t / n }')") | $(awk -v a="$search_all" -v t="$search_one" -v n="$search_threads" 'BEGIN { printf "%.1f", a * n / t }') |"
  fi
  if [ -n "$first_frame" ]; then
    echo "| \`qroomkit -t\` to the first frame shown (Xvfb) | $(readable "$first_frame") | a C program that opens an SDL window and renderer and presents once, $(readable "$first_present") | $(ratio "$first_frame" "$first_present") |"
    echo "| play-test while the room turns (Xvfb), processor seconds a second | $(window cpu_surface_turning) | the program's own work, 60 view updates and frames, $own_turning | $(ratio "$(window cpu_surface_turning)" "$own_turning") |"
  fi
  echo
  echo "The archive of 254 rooms holds $archive_bytes bytes; the whole runs are the median of $runs,"
  echo "each timed from before its start to after its end."
  echo
  echo "### Play without pictures"
  echo
  echo "\`qroomtool play\` of the 33 built-in solutions, one after the other in one process, sprites"
  echo "and stars included (BM_PlayBuiltInSolutions/0): $play_frames frames a second, $(awk -v f="$play_frames" 'BEGIN { printf "%.0f", f / 50 }')"
  echo "times as fast as the play-test runs (50 frames a second; the goal is 20000 times). The"
  echo "search of \`qroomtool solve\` on one thread (BM_SearchRoom, room 13): $(median_rate BM_SearchRoom 5)"
  echo "states and $(median_rate BM_SearchRoom 4) frames simulated a second."
  if [ -n "$search_all" ]; then
    echo
    echo "The search on room 4 (BM_SearchThreads, which takes seconds on one thread), the median of 5"
    echo "runs each: on one thread $(readable "$search_one"), $search_one_states states a second; on $search_threads threads"
    echo "$(readable "$search_all"), $search_all_states states a second, $(awk -v a="$search_all_states" -v n="$search_threads" 'BEGIN { printf "%.0f", a / n }') a thread:"
    echo "$(awk -v a="$search_all" -v t="$search_one" 'BEGIN { printf "%.1f", t / a }') times as fast as on one (the floor: $search_threads times, $(awk -v s="$search_one_states" -v n="$search_threads" 'BEGIN { printf "%.0f", s * n }') states a second)."
  fi
  echo
  echo "### The debugger's way back"
  echo
  echo "At the end of a ten-minute live play (BM_GoBackInATenMinutePlay, 30000 frames), taking"
  echo "the play to a frame anywhere in it: $(readable "$(median_ns BM_GoBackInATenMinutePlay)") (the floor: one frame's time, 20 ms);"
  echo "its snapshots take $(median_rate BM_GoBackInATenMinutePlay 6) MB (the goal: within 64 MB)."
  if [ -n "$first_frame" ]; then
    echo
    echo "### The play-test's window"
    echo
    echo "Processor seconds (user and system, every thread) a second of play of room 1 under Xvfb,"
    echo "whose OpenGL is Mesa's software renderer, over 5 seconds; the window is 1280 × 960."
    echo
    echo "| picture presented | still | ball moving | room turning |"
    echo "|---|---:|---:|---:|"
    echo "| scaled by the program into the window's surface (its choice here) | $(window cpu_surface_still) | $(window cpu_surface_moving) | $(window cpu_surface_turning) |"
    echo "| through SDL's OpenGL renderer (\`SDL_RENDER_DRIVER=opengl\`) | $(window cpu_renderer_still) | $(window cpu_renderer_moving) | $(window cpu_renderer_turning) |"
    echo
    echo "Frame pacing under Xvfb while the room turns: the intervals between the pictures presented,"
    echo "in milliseconds, over 5 seconds after 1 to settle."
    echo
    echo "| program | median | standard deviation | 99th percentile | longest |"
    echo "|---|---:|---:|---:|---:|"
    for program in "kit:\`qroomkit -t\`" "tool:\`qroomtool play --window\`" \
      "recording:\`qroomtool play --window --record\`"; do
      p=${program%%:*}
      echo "| ${program#*:} | $(window pacing_${p}_median) | $(window pacing_${p}_sd) | $(window pacing_${p}_p99) | $(window pacing_${p}_max) |"
    done
  fi
  echo "<!-- measured: end -->"
} >"$work/measured.md"

# Put the new figures between the markers, or at the end the first time.
if grep -q '^<!-- measured: begin' "$doc" 2>/dev/null; then
  awk -v new="$work/measured.md" '
    /^<!-- measured: begin/ { while ((getline line < new) > 0) print line; skip = 1; next }
    /^<!-- measured: end/ { skip = 0; next }
    !skip { print }' "$doc" >"$work/doc.md"
  cp "$work/doc.md" "$doc"
else
  mkdir -p "$(dirname "$doc")"
  cat "$work/measured.md" >>"$doc"
fi
echo "benchmarks: the figures are in $doc" >&2
