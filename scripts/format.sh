#!/usr/bin/env bash
# Formats the C++ sources under version control with the repository's .clang-format, using the
# clang-format of Debian 12 (14; another version formats some lines differently). With --check
# it changes nothing, lists the files whose formatting differs and fails when there are any.
# Usage: format.sh [--check]
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format=${CLANG_FORMAT:-clang-format-14}

check=0
case ${1:-} in
    --check) check=1 ;;
    "") ;;
    *) echo "Usage: $0 [--check]" >&2; exit 2 ;;
esac

if ! command -v "$clang_format" >/dev/null; then
    echo "format: $clang_format is missing (scripts/install-deps.sh --checks installs it)" >&2
    exit 2
fi

mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.c' '*.cc' '*.hpp')
if ((!check)); then
    printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 20 "$clang_format" -i
    exit 0
fi

# One line per file whose formatted text differs from what is on disk.
mapfile -t differing < <(printf '%s\0' "${files[@]}" |
    xargs -0 -P "$(nproc)" -I{} sh -c '"$1" "$2" | cmp -s - "$2" || echo "$2"' _ \
        "$clang_format" {} | sort)
if ((${#differing[@]})); then
    echo "${#differing[@]} of ${#files[@]} files differ from $clang_format (scripts/format.sh" \
        "reformats them):"
    printf '  %s\n' "${differing[@]}"
    exit 1
fi
echo "format: all ${#files[@]} files as $clang_format formats them"
