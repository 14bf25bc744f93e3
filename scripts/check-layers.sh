#!/usr/bin/env bash
# Fails, naming the file and the line, when a source includes a folder of a higher layer, or one
# screen folder includes another. Layers from the bottom: runtime, platform, touchlist, model, host,
# the screens (app, programme, info, notices), bin. The build's include paths already refuse such
# an include; this check also reads the one form that gets past them, a path relative to the
# including file ("../app/Home.h"), and names the line either way.
set -euo pipefail
cd "$(dirname "$0")/.."
declare -A rank=([runtime]=0 [platform]=1 [touchlist]=2 [model]=3 [host]=4
  [app]=5 [programme]=5 [info]=5 [notices]=5 [bin]=6)
# Sets `path` to the repository path that an include names, or to nothing for a header from
# outside (<QFile>). Quotes look beside the including file first, as the compiler does; both forms
# then look from the top of the sources, which is the most that any library's include path holds.
resolve() {
  local file=$1 quote=$2 spelled=$3 part
  path=
  if [ "$quote" = '"' ] && [ -e "${file%/*}/$spelled" ]; then
    spelled="${file%/*}/$spelled"
  elif [[ $spelled != */* || ! -d ${spelled%%/*} ]]; then
    return
  fi
  local -a parts=() split
  IFS=/ read -ra split <<<"$spelled"
  for part in "${split[@]}"; do
    case "$part" in
      "" | .) ;;
      ..) if [ ${#parts[@]} -gt 0 ] && [ "${parts[-1]}" != .. ]; then unset 'parts[-1]'; else parts+=(..); fi ;;
      *) parts+=("$part") ;;
    esac
  done
  printf -v path '%s/' "${parts[@]}"
  path=${path%/}
}
bad=0
pattern='^[[:space:]]*#[[:space:]]*include(_next)?[[:space:]]*([<"])([^>"]+)[>"]'
for dir in runtime platform touchlist model host app programme info notices bin; do
  [ -d "$dir" ] || continue
  own=${rank[$dir]}
  while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    [[ ${rest#*:} =~ $pattern ]] || continue
    quote=${BASH_REMATCH[2]}
    spelled=${BASH_REMATCH[3]}
    resolve "$file" "$quote" "$spelled"
    [ -n "$path" ] || continue
    folder=${path%%/*}
    [ "$folder" != "$dir" ] || continue
    theirs=${rank[$folder]:-}
    if [[ $path == ../* ]]; then
      echo "$file:$line: $dir/ must not include $spelled (it points outside the sources)"
      bad=1
      continue
    fi
    if [ -z "$theirs" ]; then
      why="$folder/ is not a layer"
    elif [ "$theirs" -eq "$own" ]; then
      why="one screen folder never includes another"
    elif [ "$theirs" -gt "$own" ]; then
      why="it is not a layer below"
    else
      continue
    fi
    [ "$spelled" = "$path" ] || why="$spelled is $path; $why"
    echo "$file:$line: $dir/ must not include $folder/ ($why)"
    bad=1
  done < <(grep -rnE "$pattern" --include='*.h' --include='*.cpp' "$dir" || true)
done
if [ "$bad" -ne 0 ]; then
  exit 1
fi
echo "includes point down the layers"
