#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and be tested; does nothing when
# they are all there. Usage: install-deps.sh [--tests] [--backend] [--bot] [--checks] [--web]
#                        [--browser]
#   --tests    adds what the test suites and benchmarks need
#   --bot      adds what the steering bot of scripts/fairness.sh needs
#   --backend  adds what the local online backend needs (scripts/backend.sh)
#   --checks   adds what scripts/checks.sh needs: clang with libFuzzer, clang-format, clang-tidy
#              and jq
#   --web      adds what scripts/web-deps.sh needs: Emscripten, apt-get source's unpacker and
#              current config.sub/config.guess
#   --browser  adds headless Chromium, which the web build's browser tests drive
set -euo pipefail

packages=(build-essential cmake ninja-build pkg-config libsdl2-dev libcairo2-dev librsvg2-dev
          libssl-dev libcurl4-openssl-dev nlohmann-json3-dev libvorbis-dev libstb-dev optipng
          libfreetype-dev fonts-dejavu-core
          fonts-liberation2 fonts-eurofurence)
for arg in "$@"; do
    case $arg in
        --tests) packages+=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool openbox
                           desktop-file-utils) ;;
        --bot) packages+=(python3) ;;
        --web) packages+=(emscripten dpkg-dev xz-utils autotools-dev nlohmann-json3-dev) ;;
        --browser) packages+=(chromium) ;;
        --checks) packages+=(clang-14 libclang-rt-14-dev clang-format-14 clang-tidy-14 jq) ;;
        --backend)
            packages+=(postgresql curl jq openssl iproute2)
            # A Node.js from elsewhere brings its own npm, which Debian's npm would conflict with.
            command -v node >/dev/null 2>&1 || packages+=(nodejs)
            command -v npm >/dev/null 2>&1 || packages+=(npm)
            ;;
        *) echo "Usage: $0 [--tests] [--backend] [--bot] [--checks] [--web] [--browser]" >&2; exit 2 ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "These packages are missing and installing them needs root: ${missing[*]}" >&2
    echo "Run this script as root, or install sudo, or install them yourself with apt-get." >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
