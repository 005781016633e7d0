#!/usr/bin/env bash
# Plays seeded runs with a steering bot and measures, at every death by collision, the sky
# between the cat and the enemy that killed it. Usage: fairness.sh [RUNS] (default 40)
# Uses $ZPCAT when set, else builds the release program. The pictures of the deaths go to
# $FAIRNESS_DIR (default build/fairness). The last line reads "deaths D, largest gap G px".
set -euo pipefail
runs=${1:-40}
cd "$(dirname "$0")/.."
source scripts/bot-setup.sh
out=${FAIRNESS_DIR:-build/fairness}
rm -rf "$out"
mkdir -p "$out"
exec python3 scripts/fairness.py "$ZPCAT" "$runs" "$out"
