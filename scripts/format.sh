#!/usr/bin/env bash
# Checks that every C++ source of the repository is formatted as
# .clang-format says (with the clang-format of scripts/deps.sh), or, with
# --fix, formats them in place:
#   scripts/format.sh          names each file that differs; fails if any does
#   scripts/format.sh --fix    rewrites them
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
list_sources() { git ls-files -z '*.cpp' '*.h'; }
if [ "${1:-}" = --fix ]; then
  list_sources | xargs -0 -P "$(nproc)" -n 16 clang-format -i
  exit 0
fi
# One complaint per file is enough to name it.
if ! report=$(list_sources | xargs -0 -P "$(nproc)" -n 16 clang-format --dry-run --Werror --ferror-limit=1 2>&1); then
  echo "Not formatted as .clang-format says (scripts/format.sh --fix):"
  grep -o '^[^:]*\.\(cpp\|h\):' <<<"$report" | sed 's/:$//' | sort -u | sed 's/^/  /'
  exit 1
fi
echo "Every C++ source is formatted."
