#!/usr/bin/env bash
# Runs clang-tidy 14 with the repository's .clang-tidy (the bug-prone and performance checks)
# over every source file of a configured and built build folder (its compile_commands.json; the
# generated sources must exist), one clang-tidy a core, and fails on any finding. Each finding is
# printed once, however many files include the header it is in, then their count by check.
# Usage: tidy.sh [BUILD_DIR] (default build/ci)
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
build=${1:-build/ci}
if [[ ! -f $build/compile_commands.json ]]; then
    echo "tidy: $build/compile_commands.json is missing; configure and build first" \
        "(cmake --preset ci && cmake --build --preset ci)" >&2
    exit 2
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
# run-clang-tidy colours its output whatever it is told; the colours go before the lines are read.
run-clang-tidy-14 -p "$build" -j "$(nproc)" -quiet "^$repo/(src|tests|bench|tools)/" 2>&1 |
    sed 's/\x1b\[[0-9;]*m//g' >"$log" || status=1

files=$(grep -cE "\"file\": \"$repo/(src|tests|bench|tools)/" "$build/compile_commands.json")
findings=$(grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error): ' "$log" |
    sed -e "s|^$repo/||" -e 's/,-warnings-as-errors\]$/]/' | sort -u || true)
if [[ -n $findings ]]; then
    echo "$findings"
    echo "tidy: $(wc -l <<<"$findings") findings in $files files:"
    grep -Eo '\[[a-z0-9.-]+\]$' <<<"$findings" | sort | uniq -c | sort -rn
    exit 1
fi
if ((status)); then
    echo "tidy: clang-tidy failed without a finding; the end of its output:"
    tail -40 "$log"
    exit 1
fi
echo "tidy: $files files, no findings"
