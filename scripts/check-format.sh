#!/usr/bin/env bash
# Checks that every C++ file of the project is formatted as .clang-format says (Debian's clang-format
# 14, which scripts/setup.sh installs), printing the files that are not; with --fix, formats them.
#   scripts/check-format.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."
FORMAT=clang-format-14
command -v "$FORMAT" > /dev/null || scripts/setup.sh > /dev/null
mapfile -t files < <(git ls-files '*.cpp' '*.h' | grep -v '/node_modules/')
if [ "${1:-}" = "--fix" ]; then
  "$FORMAT" -i "${files[@]}"
  exit 0
fi
[ $# -eq 0 ] || { echo "check-format.sh: unknown argument $1 (--fix)" >&2; exit 2; }
bad=()
for f in "${files[@]}"; do
  "$FORMAT" --dry-run --Werror "$f" > /dev/null 2>&1 || bad+=("$f")
done
if [ ${#bad[@]} -gt 0 ]; then
  printf 'not formatted as .clang-format says: %s\n' "${bad[@]}" >&2
  echo "check-format.sh: ${#bad[@]} files; scripts/check-format.sh --fix formats them" >&2
  exit 1
fi
