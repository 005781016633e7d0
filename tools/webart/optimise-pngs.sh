#!/bin/sh
# Recompresses every PNG below a folder losslessly, on every core: optimise-pngs.sh OPTIPNG DIR.
# The same pixels in about a fifth fewer bytes than cairo writes (the page's largest part).
set -eu
find "$2" -name '*.png' -print0 | xargs -0 -r -n 8 -P "$(nproc)" "$1" -quiet -o2
