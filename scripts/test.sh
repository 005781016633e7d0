#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test: the
# unit tests first, the desktop build's and the web build's (under node and in headless
# Chromium), then the integration tests of both against a local backend started for them alone
# (on a free port, in a scratch folder) and stopped afterwards, whatever happens. The web
# build's libraries are built once and cached outside the clone (scripts/web-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --tests --backend --web --browser
cmake --preset ci >/dev/null
cmake --build --preset ci

# The backend's port is chosen now: the page packs its settings when it is linked.
port=$(node -e 'const s = require("net").createServer();
                s.listen(0, "127.0.0.1", () => { console.log(s.address().port); s.close(); });')
# The development settings, pointed at this backend; the tests find them through the variable.
# They live in the web build, which outlives this run, as the page it linked refers to them.
settings=$PWD/build/web/test-settings.json
mkdir -p "$(dirname "$settings")"
jq --arg root "http://127.0.0.1:$port/1/" \
    '.production.parseRoot = $root | .development.parseRoot = $root' \
    config/settings.dev.json >"$settings.new"
mv "$settings.new" "$settings"

web_started=$SECONDS
scripts/web-deps.sh
# The desktop build's tools make what the page packs: the sounds, the fonts, the art as PNG.
cmake --build --preset ci --target zp_fonts zp_sounds zp_web_sounds zp_web_art
cmake --preset web -DZP_WEB_SETTINGS_FILE="$settings" >/dev/null
cmake --build --preset web
echo "web libraries and build: $((SECONDS - web_started)) s"

failed=0
ctest --preset ci -j "$(nproc)" --label-exclude "integration|hardening" || failed=1
web_started=$SECONDS
ctest --preset web -j "$(nproc)" --label-exclude integration || failed=1
echo "web tests: $((SECONDS - web_started)) s"

# The postgres user must reach the scratch folder when this runs as root.
scratch=$(mktemp -d /tmp/zpcat-test-backend.XXXXXX)
chmod 755 "$scratch"
stop_backend() {
    scripts/backend.sh stop --dir "$scratch/backend" >/dev/null 2>&1 || true
    rm -rf "$scratch"
}
trap stop_backend EXIT
trap 'exit 1' INT TERM

scripts/backend.sh start --port "$port" --dir "$scratch/backend"
export ZPCAT_TEST_SETTINGS=$settings
ctest --preset ci -j "$(nproc)" --label-regex integration || failed=1
ctest --preset web -j "$(nproc)" --label-regex integration || failed=1

exit "$failed"
