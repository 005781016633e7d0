#!/usr/bin/env bash
# Plays MINUTES game minutes (default 10) with the steering bot, run after run, and checks that
# the root clip then holds the same children as before. Usage: leftovers.sh [MINUTES]
# Uses $ZPCAT when set, else builds the release program. Exit code 1 when something was left.
set -euo pipefail
minutes=${1:-10}
cd "$(dirname "$0")/.."
source scripts/bot-setup.sh
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
python3 scripts/leftovers.py "$ZPCAT" "$minutes" "$data"
