# Sourced by the scripts that play with the steering bot (fairness.sh, leftovers.sh): makes sure
# python3 is there and sets ZPCAT to the release program, building it, unless ZPCAT is set.
command -v python3 >/dev/null 2>&1 || scripts/install-deps.sh --bot
if [[ -z "${ZPCAT:-}" ]]; then
    cmake --preset release >/dev/null
    cmake --build --preset release --target zpcat >/dev/null
    ZPCAT=build/release/src/app/zpcat
fi
