#!/usr/bin/env bash
# Checks that every tracked C++ file (and every untracked one git does not ignore) follows
# .clang-format. Prints each place clang-format would change and exits 1; exits 0 when the whole
# tree follows it, 2 when clang-format is missing.
#
#   scripts/check-format.sh
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
  echo "check-format: clang-format is not installed (apt-get install clang-format)" >&2
  exit 2
fi
mapfile -t files < <({ git ls-files -- '*.cpp' '*.h'; git ls-files --others --exclude-standard -- '*.cpp' '*.h'; } | sort -u)
existing=()
for f in "${files[@]}"; do [ -f "$f" ] && existing+=("$f"); done
report=$(printf '%s\0' "${existing[@]}" | xargs -0 -n 50 -P "$(nproc)" clang-format --style=file --dry-run 2>&1 || true)
if [ -n "$report" ]; then
  echo "$report"
  echo "check-format: the C++ above does not follow .clang-format (clang-format -i FILE fixes it)" >&2
  exit 1
fi
echo "check-format: all ${#existing[@]} C++ files follow .clang-format"
