#!/bin/sh
# Builds every libFuzzer target (fuzz/fuzz_*.cpp) with clang in a build
# directory of its own, runs each for a bounded time over its seeds and
# fails on the first fault. The seeds: fuzz/corpus/<target>/, the inputs of
# faults found before (tests/hardening/crashes/<target>/), and for the room
# reader and the script parser the shipped rooms and their solutions. Every
# seed is run first, so a run also replays the whole corpus. What a run
# finds is kept in the build directory: new inputs in corpus/<target>/,
# faults in artifacts/. The targets run side by side, as many at once as
# there are cores (JOBS).
#   FUZZ_BUILD    build directory (default build-fuzz)
#   FUZZ_SECONDS  time per target (default 20)
set -e
cd "$(dirname "$0")/.."
build=${FUZZ_BUILD:-build-fuzz}
seconds=${FUZZ_SECONDS:-20}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
# Undefined behaviour is a fault like any other, not a line in the log.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ is not installed (scripts/deps.sh installs it)" >&2
  exit 1
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DQRK_FUZZ=ON -DQRK_WITH_SDL=OFF -DQRK_WEB_TESTS=OFF >/dev/null
targets=$(for f in fuzz/fuzz_*.cpp; do basename "$f" .cpp; done)
# shellcheck disable=SC2086
cmake --build "$build" -j "$jobs" --target $targets

mkdir -p "$build/artifacts"
# One target on each core, side by side; each writes its status beside its log.
run_target() {
  t=$1
  seeds="fuzz/corpus/$t"
  [ -d "tests/hardening/crashes/$t" ] && seeds="$seeds tests/hardening/crashes/$t"
  case $t in fuzz_room_file | fuzz_room_rewrite | fuzz_play_script) seeds="$seeds rooms" ;; esac
  status=0
  # shellcheck disable=SC2086
  "$build/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=0 -artifact_prefix="$build/artifacts/$t-" \
    "$build/corpus/$t" $seeds 2>"$build/$t.log" || status=$?
  echo "$status" >"$build/$t.status"
}
running=""
for t in $targets; do
  mkdir -p "$build/corpus/$t" "fuzz/corpus/$t"
  rm -f "$build/$t.status"
  echo "fuzz: $t for ${seconds}s"
  run_target "$t" &
  running="$running $!"
  # shellcheck disable=SC2086
  set -- $running
  if [ $# -ge "$jobs" ]; then
    wait "$1"
    shift
    running="$*"
  fi
done
wait
failed=0
for t in $targets; do
  if [ "$(cat "$build/$t.status" 2>/dev/null)" != 0 ]; then
    tail -40 "$build/$t.log" >&2
    echo "fuzz: $t failed; the input is in $build/artifacts/" >&2
    failed=1
  fi
done
[ "$failed" = 0 ] || exit 1
echo "fuzz: every target ran ${seconds}s without a fault"
