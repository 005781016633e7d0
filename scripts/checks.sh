#!/usr/bin/env bash
# The checks that CI runs after the tests, each bounded in time: the sources' formatting and
# clang-tidy's findings, the fuzz targets, the program killed during saves, the unit and
# end-to-end tests and a long random play under the address, leak and undefined-behaviour
# sanitizers, and the threaded tests under the thread sanitizer. Each says what it tried, what it
# found and how long it took. Usage: checks.sh [NAME...] with the names format, tidy, fuzz, kill,
# asan, tsan (default: all).
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
scripts/install-deps.sh --tests --checks

checks=("$@")
[[ ${#checks[@]} -gt 0 ]] || checks=(format tidy fuzz kill asan tsan)
jobs=$(nproc)
failed=()

elapsed() { awk -v from="$1" -v to="$EPOCHREALTIME" 'BEGIN { printf "%.0f", to - from }'; }

check_format() {
    scripts/format.sh --check
}

# Over the ci build, which the tests have built already; the generated sources must be there.
check_tidy() {
    cmake --preset ci >/dev/null
    cmake --build --preset ci -j "$jobs"
    scripts/tidy.sh build/ci
}

# Each fuzz target runs this many inputs (at most this many seconds), starting from its corpus
# in tests/fuzz/corpus; what it adds stays in a scratch folder. Findings are kept in
# build/fuzz/findings.
fuzz_runs=${ZPCAT_FUZZ_RUNS:-100000}
fuzz_seconds=${ZPCAT_FUZZ_SECONDS:-45}
check_fuzz() {
    cmake --preset fuzz >/dev/null
    # A target that does not build is a failure of its own, not a finding.
    if ! cmake --build --preset fuzz -j "$jobs"; then
        echo "fuzz: the targets do not build"
        return 1
    fi
    local findings=$repo/build/fuzz/findings scratch target target_started ok=1
    mkdir -p "$findings"
    scratch=$(mktemp -d)
    for target in store_loader_fuzz settings_reader_fuzz backend_reply_fuzz bmfont_parser_fuzz \
                  driver_command_fuzz; do
        mkdir -p "$scratch/$target"
        target_started=$EPOCHREALTIME
        # The driver's target writes nothing outside its scratch folder, its working folder.
        if (cd "$scratch" &&
            LSAN_OPTIONS=suppressions=$repo/tests/lsan.supp \
            "$repo/build/fuzz/tests/fuzz/$target" -runs="$fuzz_runs" \
                -max_total_time="$fuzz_seconds" -timeout=30 -max_len=8192 \
                -artifact_prefix="$findings/$target-" -print_final_stats=1 \
                "$scratch/$target" "$repo/tests/fuzz/corpus/$target" >"$scratch/$target.log" 2>&1)
        then
            echo "fuzz $target: $(grep -Eo 'stat::number_of_executed_units: *[0-9]+' \
                "$scratch/$target.log" | grep -Eo '[0-9]+$') inputs in" \
                "$(elapsed "$target_started") s, nothing found"
        else
            ok=0
            echo "fuzz $target: FOUND a fault; the input is in $findings:"
            grep -E 'ERROR|SUMMARY|#0 |#1 |#2 ' "$scratch/$target.log" | head -12
        fi
    done
    rm -rf "$scratch"
    ((ok))
}

check_kill() {
    cmake --preset ci >/dev/null
    cmake --build --preset ci -j "$jobs" --target hardening_tests
    ctest --preset ci --label-regex hardening --output-on-failure -V | grep -E 'kill -9:|Passed|Failed'
}

# Random play through the driver: taps, keys, holds and frames drawn from a fixed seed, until
# the given number of frames have run.
random_play_script() {
    local frames_wanted=$1 frames=0 n
    local actions=("tap mess_zp.btn_home_start" "tap mess_zp.btn_play_again" "keydown space"
                   "keyup space" "key 1" "key 2" "key 3" "key 4" "key 5" "key p" "key escape"
                   "tap continueGameMenu.btnContinueUsingLife"
                   "tap continueGameMenu.btnCloseGameSession" "deactivate" "activate")
    RANDOM=20261224
    echo "state"
    while ((frames < frames_wanted)); do
        case $((RANDOM % 4)) in
            0) n=$((RANDOM % 120 + 1)); echo "frames $n"; ((frames += n)) ;;
            1) echo "tap $((RANDOM % 1136)) $((RANDOM % 640))" ;;
            2) n=$((RANDOM % 2000)); echo "ms $n"; ((frames += n * 60 / 1000)) ;;
            *) echo "${actions[RANDOM % ${#actions[@]}]}" ;;
        esac
        if ((RANDOM % 200 == 0)); then echo "state"; fi
    done
    echo "state"
}

random_play_frames=${ZPCAT_RANDOM_PLAY_FRAMES:-50000}
check_asan() {
    cmake --preset asan >/dev/null
    cmake --build --preset asan -j "$jobs"
    ctest --preset asan -j "$jobs" --label-exclude "integration|hardening" | tail -3
    local scratch answers frames runs
    scratch=$(mktemp -d)
    random_play_script "$random_play_frames" >"$scratch/script"
    (export LSAN_OPTIONS=suppressions=$repo/tests/lsan.supp
     export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ASAN_OPTIONS=detect_leaks=1
     build/asan/src/app/zpcat --headless --seed 1 --data-dir "$scratch/data" \
         --settings config/settings.dev.json --script "$scratch/script" \
         >"$scratch/answers" 2>"$scratch/log") || {
        echo "random play: the program failed; the end of its log:"
        tail -20 "$scratch/log"
        rm -rf "$scratch"
        return 1
    }
    answers=$(wc -l <"$scratch/answers")
    frames=$(tail -1 "$scratch/answers" | jq .frames)
    runs=$(tail -1 "$scratch/answers" | jq .zpGlobal.playedTimes)
    if ! jq -e . "$scratch/answers" >/dev/null || ((answers != $(wc -l <"$scratch/script"))); then
        echo "random play: not every command got one JSON answer"
        rm -rf "$scratch"
        return 1
    fi
    echo "random play: $(wc -l <"$scratch/script") commands, $frames frames, $runs runs started," \
        "no sanitizer report"
    rm -rf "$scratch"
}

# The tests of the threads that run beside the game: the audio callback, the store's writer and
# the content loading.
check_tsan() {
    cmake --preset tsan >/dev/null
    cmake --build --preset tsan -j "$jobs" --target platform_tests game_tests
    ctest --preset tsan -j "$jobs" -R 'Store|Sound|Content|RuntimeLoop|Http|RunFlow' | tail -3
}

for check in "${checks[@]}"; do
    started=$EPOCHREALTIME
    echo "=== $check"
    if "check_$check"; then
        echo "=== $check passed in $(elapsed "$started") s"
    else
        echo "=== $check FAILED after $(elapsed "$started") s"
        failed+=("$check")
    fi
done
if ((${#failed[@]})); then
    echo "Failed checks: ${failed[*]}"
    exit 1
fi
