#!/bin/sh
# Builds the fuzz targets with clang (ASan + UBSan) and runs each for SECONDS.
#   fuzz/run.sh SECONDS [TARGET...]     default: every target
# Environment: FUZZ_BUILD (build folder, default build-fuzz), FUZZ_JOBS (targets
# run at once, default 4), FUZZ_WERROR=ON (warnings are errors, as in the test
# command). New inputs go to $FUZZ_BUILD/corpus/<target>; the seeds in
# fuzz/corpus/<target> are read, never written. A crash leaves its input in
# $FUZZ_BUILD/crashes/ and makes the script fail: copy it into
# fuzz/corpus/<target>/ once mended, so that it stays found.
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
SECONDS_EACH=${1:?usage: fuzz/run.sh SECONDS [TARGET...]}
shift
TARGETS=${*:-"world plist strings bmfont image script cmdline"}
# The data folder's files, the sprite-frame atlas and the settings store.
[ $# -gt 0 ] || TARGETS="$TARGETS notifications gamecenter attribution rewards ratenudge atlas settings"
BUILD=${FUZZ_BUILD:-build-fuzz}
JOBS=${FUZZ_JOBS:-4}
CC_=${FUZZ_CC:-clang-14}
CXX_=${FUZZ_CXX:-clang++-14}

launcher=""
command -v ccache >/dev/null && launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
# shellcheck disable=SC2086
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER="$CC_" \
  -DCMAKE_CXX_COMPILER="$CXX_" -DQUIMBLE_FUZZ=ON -DQUIMBLE_TESTS=OFF -DQUIMBLE_WERROR="${FUZZ_WERROR:-OFF}" $launcher >/dev/null
cmake --build "$BUILD" -j"$JOBS" --target fuzz_targets

rm -rf "$BUILD/crashes" "$BUILD/logs"
mkdir -p "$BUILD/crashes" "$BUILD/logs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

run_one() {
  t=$1
  mkdir -p "$BUILD/corpus/$t"
  set +e
  "$BUILD/fuzz/fuzz_$t" -max_total_time="$SECONDS_EACH" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -artifact_prefix="$BUILD/crashes/$t-" "$BUILD/corpus/$t" "fuzz/corpus/$t" \
    >"$BUILD/logs/$t.log" 2>&1
  echo $? >"$BUILD/logs/$t.status"
  set -e
}

running=0
for t in $TARGETS; do
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$JOBS" ]; then
    wait
    running=0
  fi
done
wait

status=0
printf '%-8s %12s %8s  %s\n' target executions crashes result
for t in $TARGETS; do
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$BUILD/logs/$t.log" | tail -1)
  rc=$(cat "$BUILD/logs/$t.status")
  crashes=$(find "$BUILD/crashes" -type f -name "$t-*" | wc -l)
  if [ "$rc" -eq 0 ]; then result=ok; else result="FAILED (see $BUILD/logs/$t.log)"; status=1; fi
  printf '%-8s %12s %8s  %s\n' "$t" "${execs:-?}" "$crashes" "$result"
done
exit $status
