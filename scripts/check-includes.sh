#!/usr/bin/env bash
# Checks that includes follow the layers: apps -> src/content -> the subsystems -> src/platform.
#   - a folder of src/ includes only itself and the folders below it (for the subsystems: the ones
#     its library links in src/CMakeLists.txt);
#   - outside src/platform, no file includes a library the engine layer wraps, and game code uses
#     GLM only through platform/core/math.h.
# The mediation back end (apps/mediation-server) is its own executable on its own libraries and is
# held to the first rule only. Each fault is printed as file:line; the status is 1 if there is one.
#   scripts/check-includes.sh
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A below=(
  [platform]=""
  [toolkit]="platform"
  [ad_mediation]="platform"
  [meta]="ad_mediation toolkit platform"
  [shell]="ad_mediation toolkit platform"
  [battle]="meta ad_mediation toolkit platform"
  [fruit_drop]="shell ad_mediation toolkit platform"
  [content]="shell battle fruit_drop meta ad_mediation toolkit platform"
  [apps]="content shell battle fruit_drop meta ad_mediation toolkit platform"
)
wrapped='box2d/|btBullet|Bullet|bullet/|sqlite3\.h|curl/|SDL|GL/|epoxy/|glm/|nlohmann/|zlib\.h'

faults=0
fault() {  # file:line, message
  echo "$1: $2" >&2
  faults=$((faults + 1))
}

while IFS= read -r -d '' file; do
  case $file in
    apps/*) layer=apps; where=apps ;;
    src/*) layer=${file#src/}; layer=${layer%%/*}; where=src/$layer ;;
  esac
  if [ -z "${below[$layer]+set}" ]; then
    fault "$file:1" "$where is not a known layer (add it to scripts/check-includes.sh)"
    continue
  fi
  allowed=" $layer ${below[$layer]} "
  # Our own headers are named from src/: "folder/...". A name without a folder is the file's neighbour.
  while IFS=: read -r line target; do
    folder=${target%%/*}
    [ "$folder" = "$target" ] && continue
    case $allowed in
      *" $folder "*) ;;
      *) fault "$file:$line" "$where includes $target, from a layer it may not use (allowed:$(printf ' %s' $allowed))" ;;
    esac
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" | sed -E 's/^([0-9]+):[^"]*"([^"]*)".*/\1:\2/')
  [ "$layer" = platform ] && continue
  [[ $file == apps/mediation-server/* ]] && continue
  while IFS=: read -r line text; do
    fault "$file:$line" "includes a library the engine layer wraps ($text): use the engine's header instead"
  done < <(grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*<($wrapped)" "$file" || true)
  [ "$layer" = apps ] && continue
  while IFS=: read -r line text; do
    fault "$file:$line" "uses glm:: directly: use the helpers of platform/core/math.h"
  done < <(grep -nE '(^|[^[:alnum:]_])glm::' "$file" || true)
done < <(find src apps \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

if [ "$faults" -gt 0 ]; then
  echo "check-includes: $faults include(s) against the layers (apps -> content -> subsystems -> platform)" >&2
  exit 1
fi
