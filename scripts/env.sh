# Environment for running the app and the tests without a display, sourced by the scripts.
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
flags="--disable-gpu"
# The web engine's sandbox cannot start as root; users are never root.
[ "$(id -u)" -eq 0 ] && flags="$flags --no-sandbox"
export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:-$flags}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Debian's Qt and web engine are not built with the sanitizers; only their reports are silenced.
export ASAN_OPTIONS="${ASAN_OPTIONS:-new_delete_type_mismatch=0:detect_leaks=1:abort_on_error=0}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/.ci/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
