#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (AddressSanitizer and
# UndefinedBehaviorSanitizer on) and runs them.
# Usage: scripts/fuzz.sh [TARGET|all] [SECONDS]   (defaults: all, 60 seconds each)
# Each target grows its corpus in build/fuzz/corpus/TARGET from the seeds in
# tests/fuzz/corpus/TARGET; an input that breaks a target is kept in
# build/fuzz/found/TARGET and the script fails. Copy it into the seeds (and a
# unit test) once mended, so it stays found. FUZZ_JOBS runs that many
# processes per target (default 1).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
which=${1:-all}
seconds=${2:-60}
jobs=${FUZZ_JOBS:-1}
build="$root/build/fuzz"

command -v clang++ >/dev/null || { echo "kestrova: fuzzing needs clang (scripts/setup.sh test installs it)" >&2; exit 1; }
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKESTROVA_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target fuzz

targets=()
for source in "$root"/tests/fuzz/fuzz_*.cpp; do
    name=$(basename "$source" .cpp)
    [ "$which" = all ] || [ "$which" = "$name" ] && targets+=("$name")
done
[ ${#targets[@]} -gt 0 ] || { echo "kestrova: no fuzz target named $which" >&2; exit 1; }

# The loaders save with fsync: scratch files on a memory file system keep runs fast.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
for name in "${targets[@]}"; do
    corpus="$build/corpus/$name" found="$build/found/$name"
    mkdir -p "$corpus" "$found"
    extra=()
    [ "$jobs" -gt 1 ] && extra=(-fork="$jobs" -ignore_crashes=0)
    log="$build/$name.log"
    echo "== $name: ${seconds}s"
    if "$build/tests/fuzz/$name" "$corpus" "$root/tests/fuzz/corpus/$name" "${extra[@]}" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -close_fd_mask=2 \
        -artifact_prefix="$found/" >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
        echo "   ${runs:-?} runs, corpus $(find "$corpus" -type f | wc -l) inputs, nothing found"
    else
        status=1
        echo "   FOUND something: $(ls "$found")" >&2
        grep -m 5 -E 'ERROR|runtime error|fuzz check failed|SUMMARY' "$log" >&2 || true
        echo "   whole output: $log" >&2
    fi
done
exit $status
