#!/usr/bin/env bash
# Builds the game's web page (build/web/page) and serves it, with the local backend, on this
# machine: the page at http://BIND:PORT/, the backend at http://127.0.0.1:BACKEND_PORT/1/.
#
# Usage: web.sh [--port N] [--backend-port N] [--bind ADDR] [--build-only]
#   --port N          the page's port (default 8000)
#   --backend-port N  the backend's port (default 1337); the page's settings name it
#   --bind ADDR       the address the page is served on (default 127.0.0.1; 0.0.0.0 for every
#                     network of this machine: see the README before you do)
#   --build-only      build the page and stop
#
# The page is served until Ctrl-C; the backend goes on running (scripts/backend.sh stop).
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"

port=8000
backend_port=1337
bind=127.0.0.1
build_only=0
usage() {
    echo "Usage: $0 [--port N] [--backend-port N] [--bind ADDR] [--build-only]" >&2
    exit 2
}
while [[ $# -gt 0 ]]; do
    case $1 in
        --port) [[ $# -ge 2 ]] || usage; port=$2; shift 2 ;;
        --backend-port) [[ $# -ge 2 ]] || usage; backend_port=$2; shift 2 ;;
        --bind) [[ $# -ge 2 ]] || usage; bind=$2; shift 2 ;;
        --build-only) build_only=1; shift ;;
        *) usage ;;
    esac
done
for p in "$port" "$backend_port"; do
    if [[ ! $p =~ ^[0-9]+$ ]] || ((p < 1 || p > 65535)); then
        echo "Bad port: $p" >&2
        exit 2
    fi
done

scripts/web-deps.sh
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs

# The desktop build's tools make what the page packs: the sounds, the fonts, the art as PNG.
cmake --preset ci >/dev/null
cmake --build --preset ci --target zp_fonts zp_sounds zp_web_sounds zp_web_art

# The development settings, pointed at this backend. The keys travel in the clear only to this
# machine, so the backend's address stays the loopback (the game refuses http to anywhere else).
settings=$repo/build/web/settings.json
mkdir -p "$(dirname "$settings")"
jq --arg root "http://127.0.0.1:$backend_port/1/" \
    '.development.parseRoot = $root | .production.parseRoot = $root' \
    config/settings.dev.json >"$settings.new"
mv "$settings.new" "$settings"

cmake --preset web -DZP_WEB_SETTINGS_FILE="$settings" >/dev/null
cmake --build --preset web --target zpcat_web
page=$repo/build/web/page
echo "web: the page is in $page ($(du -sh "$page" | cut -f1))"
((build_only)) && exit 0

scripts/backend.sh start --port "$backend_port"
echo "web: open http://$bind:$port/ (Ctrl-C stops serving the page; scripts/backend.sh stop stops the backend)"
exec python3 -m http.server "$port" --bind "$bind" --directory "$page"
