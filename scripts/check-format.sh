#!/usr/bin/env bash
# Checks that the C++ written since BASE follows .clang-format: in each .cpp and .h file changed
# since that commit (git diff --name-only BASE, plus files not yet tracked), the lines added or
# changed are run through clang-format --dry-run. Older code around them is left as it stands, so
# the check can gate new work without reformatting the tree. --whole checks those files whole.
#
#   scripts/check-format.sh BASE [--whole]
#
# Prints each place clang-format would change and exits 1; exits 0 when everything follows it,
# 2 on a bad argument or a missing clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
base=${1:-}
mode=${2:-lines}
if [ -z "$base" ] || { [ "$mode" != lines ] && [ "$mode" != --whole ]; }; then
  echo "usage: scripts/check-format.sh BASE [--whole]" >&2
  exit 2
fi
if ! git rev-parse --verify --quiet "$base^{commit}" >/dev/null; then
  echo "check-format: $base is not a commit" >&2
  exit 2
fi
if ! command -v clang-format >/dev/null; then
  echo "check-format: clang-format is not installed (apt-get install clang-format)" >&2
  exit 2
fi

# The new side's line ranges of one file's changes, as clang-format --lines arguments.
changed_lines() {
  git diff -U0 "$base" -- "$1" | sed -n 's/^@@ -[0-9,]* +\([0-9]*\)\(,\([0-9]*\)\)\? @@.*/\1 \3/p' |
    while read -r start count; do
      count=${count:-1}
      [ "$count" -gt 0 ] && echo "--lines=$start:$((start + count - 1))"
    done
}

status=0
checked=0
while IFS= read -r file; do
  [ -f "$file" ] || continue
  args=()
  if [ "$mode" = lines ] && git ls-files --error-unmatch "$file" >/dev/null 2>&1; then
    mapfile -t args < <(changed_lines "$file")
    [ "${#args[@]}" -gt 0 ] || continue
  fi
  checked=$((checked + 1))
  report=$(clang-format --style=file --dry-run "${args[@]}" "$file" 2>&1 || true)
  if [ -n "$report" ]; then
    echo "$report"
    status=1
  fi
done < <({ git diff --name-only --diff-filter=d "$base" -- '*.cpp' '*.h'
           git ls-files --others --exclude-standard -- '*.cpp' '*.h'; } | sort -u)

if [ "$status" -ne 0 ]; then
  echo "check-format: code since $base does not follow .clang-format (clang-format -i --lines=... fixes it)" >&2
else
  echo "check-format: the C++ changed since $base ($checked file(s)) follows .clang-format"
fi
exit $status
