#!/usr/bin/env bash
# Installs what is missing, builds, starts the local conference server and runs the app
# against it. Without a display the app runs offscreen through the main screens and
# writes screenshots into ./shots.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
build="${BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target conference-app conference-server conference-webview
source "$root/scripts/env.sh"
[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && unset QT_QPA_PLATFORM

serverlog="$build/conference-server.log"
"$build/conference-server" --port 0 >"$serverlog" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  grep -q '^listening on ' "$serverlog" 2>/dev/null && break
  sleep 0.1
done
base="$(sed -n 's/^listening on //p' "$serverlog" | head -n 1)"
[ -n "$base" ] || { echo "the local conference server did not start; see $serverlog" >&2; exit 1; }
echo "local conference server at $base"

# The local server's own settings (its backend keys and push sender among them), with the
# port it was given.
config="$build/run.ini"
sed -e "/^\\[server\\]/,/^\\[/ s#^url = .*#url = ${base}#" \
    -e "s#^feed_url = .*#feed_url = ${base}web/morvil2017/api/request.php?type=cme-live#" \
    -e "s#^root_url = .*#root_url = ${base}#" \
    -e "/^\\[backend\\]/,/^\\[/ s#^url = .*#url = ${base}backend/#" \
    -e "/^\\[push\\]/,/^\\[/ s#^url = .*#url = ${base}push/#" \
    "$root/server/local-app.ini" >"$config"
# The sample conference's opening day has passed; count down to a day ahead so the
# countdown of the demo runs (set RUN_COUNTDOWN_DATE to choose another).
countdown="${RUN_COUNTDOWN_DATE:-$(date -d '+75 days' +%Y-%m-%d)}"
sed -i "s#^date = .*#date = ${countdown}#" "$config"

app=("$build/conference-app" --config "$config" --data-dir "$build/app-data" --log "$build/app.log")
if [ "${QT_QPA_PLATFORM:-}" = "offscreen" ]; then
  shots="$root/shots"
  mkdir -p "$shots"
  sed "s#@SHOTS@#$shots#g" "$root/scripts/demo.script" >"$build/demo.script"
  "${app[@]}" -platform offscreen --script "$build/demo.script"
  echo "screenshots written to $shots"
else
  "${app[@]}"
fi
