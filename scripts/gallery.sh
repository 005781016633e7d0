#!/usr/bin/env bash
# Draws every page of every clip class of the content into one folder, as CLASS_pPAGE.png.
# Usage: gallery.sh OUT_DIR [zpcat options, e.g. --content DIR]
# Uses $ZPCAT when set, else builds the release program.
set -euo pipefail
if [[ $# -lt 1 ]]; then
    echo "usage: $0 OUT_DIR [zpcat options]" >&2
    exit 2
fi
out=$1
shift
cd "$(dirname "$0")/.."
if [[ -z "${ZPCAT:-}" ]]; then
    cmake --preset release >/dev/null
    cmake --build --preset release --target zpcat >/dev/null
    ZPCAT=build/release/src/app/zpcat
fi
mkdir -p "$out"
out=$(cd "$out" && pwd)

# The first run shows the content's problems on standard error; "classes" answers
# {"classes":[{"class":NAME,"pages":N},...]}.
listing=$(echo classes | "$ZPCAT" --headless "$@")
commands=$(grep -o '"class":"[^"]*","pages":[0-9]*' <<<"$listing" |
    sed 's/"class":"\([^"]*\)","pages":\([0-9]*\)/\1 \2/' |
    while read -r class pages; do
        for ((page = 1; page <= pages; ++page)); do
            echo "render $class $page $out/${class}_p$page.png"
        done
    done)
if [[ -z "$commands" ]]; then
    echo "The content has no clip classes." >&2
    exit 1
fi

answers=$("$ZPCAT" --headless "$@" 2>/dev/null <<<"$commands")
drawn=$(grep -c '"render"' <<<"$answers" || true)
failed=$(grep '"error"' <<<"$answers" || true)
echo "$drawn pictures in $out"
if [[ -n "$failed" ]]; then
    echo "$failed" >&2
    exit 1
fi
