#!/bin/sh
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in
# a build directory of its own and runs every test there, the long soak of
# the shipped rooms included; any report fails the run.
#   SANITIZE_BUILD  build directory (default build-asan)
set -e
cd "$(dirname "$0")/.."
build=${SANITIZE_BUILD:-build-asan}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQRK_SANITIZE=ON -DQRK_WEB_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$(pwd)/scripts/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# Run without the leak checker, the rest of the sanitizers still on: the
# programs traced by strace (the leak checker cannot run under a tracer),
# and the window, whose GL driver keeps memory at exit and is unloaded
# before the checker could name it.
untraced='^Archive\.AFailureHalfWayLeavesTheArchiveAsItWas$|^Window\.|^PlayWindow\.|^InstalledTree\.QroomkitFindsItsWindowModule$'
# Cannot run at all: an address-space limit small enough for the memory
# check leaves no room for the sanitizer's shadow memory.
impossible='^Qroomkit\.NotEnoughMemoryUnderALimit$'

ctest --test-dir "$build" --output-on-failure -j "$jobs" -E "$untraced|$impossible"
ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" \
  ctest --test-dir "$build" --output-on-failure -j "$jobs" -R "$untraced"
echo "sanitize: every test passed under AddressSanitizer and UndefinedBehaviorSanitizer"
