#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer and with
# every warning an error, and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
build="${BUILD_DIR:-$root/build-test}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCONF_SANITIZE=ON -DCONF_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
source "$root/scripts/env.sh"
cd "$build"
# The long clock-seeded random-input run (label "random") is left out; ctest -L random plays it.
ctest --output-on-failure -j"$(( $(nproc) > 8 ? 8 : $(nproc) ))" -LE random "$@"
# Every reader of outside input under libFuzzer for a few seconds each; a crash fails the run.
FUZZ_BUILD_DIR="${FUZZ_BUILD_DIR:-$build-fuzz}" bash "$root/scripts/fuzz.sh" "${FUZZ_SECONDS:-4}"
