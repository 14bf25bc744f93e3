#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer and the sanitizers in a build of their own, and
# runs each for SECONDS_EACH seconds (default 4) on the seeds in fuzz/corpus/<target>/.
# Inputs found along the way are kept in the build's corpus; a crash is saved as
# <build>/crashes/<target>-crash-... and fails the run.
#   bash scripts/fuzz.sh [SECONDS_EACH] [TARGET...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-4}"
shift || true
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
jobs="${FUZZ_JOBS:-$(nproc)}"
cxx="${FUZZ_CXX:-clang++}"
if ! command -v "$cxx" >/dev/null; then
  echo "fuzz: $cxx not found (scripts/setup.sh installs clang)"
  exit 1
fi
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCONF_SANITIZE=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" >/dev/null
cmake --build "$build" -j"$jobs" --target fuzz >/dev/null
source "$root/scripts/env.sh"
# The readers allocate in proportion to their input (at most 64 KB here): a leak, one allocation
# over 256 MB, or a run over 10 s is a finding.
export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=1:allocator_may_return_null=0"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in "$root"/fuzz/corpus/*/; do
    targets+=("$(basename "$dir")")
  done
fi
passed=0
failed=0
mkdir -p "$build/crashes"
for target in "${targets[@]}"; do
  work="$build/corpus/$target"
  mkdir -p "$work"
  log="$build/$target.log"
  if "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -malloc_limit_mb=256 -timeout=10 \
    -artifact_prefix="$build/crashes/$target-" "$work" "$root/fuzz/corpus/$target" >"$log" 2>&1; then
    passed=$((passed + 1))
    echo "fuzz_$target: $(grep -Eo 'Done [0-9]+ runs' "$log" | grep -Eo '[0-9]+') inputs in $seconds s, nothing found"
  else
    failed=$((failed + 1))
    echo "fuzz_$target: FAILED (see $log)"
    grep -E "ERROR|SUMMARY|Test unit written|==[0-9]+==" "$log" | head -5 || true
  fi
done
echo "$passed passed, $failed failed (fuzz targets, $seconds s each)"
[ "$failed" -eq 0 ]
