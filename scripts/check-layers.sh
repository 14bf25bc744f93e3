#!/usr/bin/env bash
# Fails, naming the file and the line, when a source includes a folder of a higher layer,
# or one screen folder includes another. Layers from the bottom: runtime, platform, touchlist,
# model, host, the screens (app, programme, info, notices), bin.
set -euo pipefail
cd "$(dirname "$0")/.."
rank() {
  case "$1" in
    runtime) echo 0 ;; platform) echo 1 ;; touchlist) echo 2 ;; model) echo 3 ;; host) echo 4 ;;
    app | programme | info | notices) echo 5 ;; bin) echo 6 ;; *) echo "" ;;
  esac
}
bad=0
for dir in runtime platform touchlist model host app programme info notices bin; do
  [ -d "$dir" ] || continue
  own=$(rank "$dir")
  while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    target=$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"$rest")
    theirs=$(rank "$target")
    [ -n "$theirs" ] || continue
    if [ "$target" != "$dir" ] && [ "$theirs" -ge "$own" ]; then
      echo "$file:$line: $dir/ must not include $target/ (it is not a layer below)"
      bad=1
    fi
  done < <(grep -rnE '^#include "[^/"]+/' --include='*.h' --include='*.cpp' "$dir" || true)
done
if [ "$bad" -ne 0 ]; then
  exit 1
fi
echo "includes point down the layers"
