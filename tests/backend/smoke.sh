#!/usr/bin/env bash
# Starts the local backend on a free port in a scratch folder, runs the requests the game makes
# (installation create and update with the REST key, the installation query through its cloud
# function; other cloud functions) and checks the replies, then stops it.
# Exits non-zero when a check fails. Bounded: the whole run is cut off after 300 seconds.
set -euo pipefail

if [[ -z ${ZPCAT_SMOKE_BOUNDED:-} ]]; then
    ZPCAT_SMOKE_BOUNDED=1 exec timeout --kill-after=20 300 "$0" "$@"
fi

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
backend=$repo/scripts/backend.sh
settings=$repo/config/settings.dev.json
"$repo/scripts/install-deps.sh" --backend

# The postgres user must reach the scratch folder when this runs as root.
state=$(mktemp -d /tmp/zpcat-backend-smoke.XXXXXX)
chmod 755 "$state"
cleanup() {
    "$backend" stop --dir "$state" >/dev/null 2>&1 || true
    rm -rf "$state"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

passed=0
failed=0
check() {
    local what=$1 expected=$2 actual=$3
    if [[ $actual == "$expected" ]]; then
        ((++passed))
        echo "ok: $what"
    else
        ((++failed))
        echo "FAILED: $what: expected '$expected', got '$actual'"
    fi
}

setting() { jq -r "$1" "$settings"; }
app_id=$(setting .production.appId)
rest_key=$(setting .production.restKey)
master_key=$(jq -r .masterKey "$repo/config/backend.dev.json")

port=$(node -e 'const s = require("net").createServer();
                s.listen(0, "127.0.0.1", () => { console.log(s.address().port); s.close(); });')
root=http://127.0.0.1:$port/1/

elapsed() { awk -v from="$1" -v to="$EPOCHREALTIME" 'BEGIN { printf "%.1f", to - from }'; }
started=$EPOCHREALTIME
"$backend" start --port "$port" --dir "$state"
echo "start took $(elapsed "$started") s"

# request METHOD PATH KEYKIND [curl args...]: prints the HTTP status; the body goes to $reply.
reply=$state/reply.json
request() {
    local method=$1 path=$2 key_kind=$3
    shift 3
    local key_header
    case $key_kind in
        master) key_header="X-Parse-Master-Key: $master_key" ;;
        rest) key_header="X-Parse-REST-API-Key: $rest_key" ;;
        wrong) key_header="X-Parse-REST-API-Key: not-the-key" ;;
    esac
    curl -sS --max-time 10 -X "$method" -o "$reply" -w '%{http_code}' "$root$path" \
        -H "X-Parse-Application-Id: $app_id" -H "$key_header" \
        -H "Content-Type: application/json" "$@"
}
answer() { jq -r "$1" "$reply"; }

installation_id=$(cat /proc/sys/kernel/random/uuid)

status=$(request POST classes/_Installation rest -d "{\"installationId\": \"$installation_id\",
    \"deviceType\": \"android\", \"pushType\": \"gcm\", \"deviceToken\": \"abc\",
    \"GCMSenderId\": \"123\"}")
check "create installation: status" 201 "$status"
object_id=$(answer '.objectId // empty')
check "create installation: object id given" yes "$([[ -n $object_id ]] && echo yes || echo no)"

query_installation() {
    request GET classes/_Installation master -G --data-urlencode skip=0 \
        --data-urlencode limit=10 --data-urlencode "where={\"installationId\":\"$installation_id\"}"
}
check "query installation" "200 1 $object_id android gcm abc 123" \
    "$(query_installation) $(answer '[(.results | length), (.results[0] | .objectId, .deviceType,
        .pushType, .deviceToken, .GCMSenderId)] | map(tostring) | join(" ")')"

status=$(request GET classes/_Installation master -G \
    --data-urlencode "where={\"installationId\":\"$(cat /proc/sys/kernel/random/uuid)\"}")
check "query of an unknown installation finds nothing" "200 0" \
    "$status $(answer '.results | length')"

status=$(request PUT "classes/_Installation/$object_id" rest \
    -d '{"deviceToken": "def", "GCMSenderId": "456", "appVersion": "1.2"}')
check "update installation" "200 yes" "$status $(answer 'if .updatedAt then "yes" else "no" end')"
check "query after update: new values, same record" "200 1 $object_id def 456 1.2" \
    "$(query_installation) $(answer '[(.results | length), (.results[0] | .objectId, .deviceToken,
        .GCMSenderId, .appVersion)] | map(tostring) | join(" ")')"

check "the REST key cannot list installations" "400 119" \
    "$(request GET classes/_Installation rest -G --data-urlencode "where={}") $(answer .code)"
check "the REST key cannot fetch an installation" "400 119" \
    "$(request GET "classes/_Installation/$object_id" rest) $(answer .code)"
check "zpFindInstallation answers the object id and nothing more" \
    "200 [{\"objectId\":\"$object_id\",\"installationId\":\"$installation_id\"}]" \
    "$(request POST functions/zpFindInstallation rest -d "{\"installationId\": \"$installation_id\"}") $(answer '.result | tojson')"

check "cloud function hello" '200 "Hello from ZP Cat"' \
    "$(request POST functions/hello rest) $(answer '.result | tojson')"
check "cloud function hello with a name" '200 "Hello Tom from ZP Cat"' \
    "$(request POST functions/hello rest -d '{"name": "Tom"}') $(answer '.result | tojson')"
echo_cases=('[1,"two",true]' '{"error":"boom"}' '42' '2.5' 'null')
for value in "${echo_cases[@]}"; do
    check "cloud function echo $value" "200 $value" \
        "$(request POST functions/echo rest -d "{\"value\": $value}") $(answer '.result | tojson')"
done
check "cloud function echo without a value has no result" "200 false" \
    "$(request POST functions/echo rest -d '{}') $(answer 'has("result")')"

check "wrong REST key is refused" 403 "$(request POST functions/hello wrong)"
check "unknown cloud function is an error" "400 141" \
    "$(request POST functions/nosuchfunction rest) $(answer .code)"

check "backend listens on loopback only" "" \
    "$(ss -Hltn | awk '{ print $4 }' | grep -E ":($port|$(<"$state/pg.port"))\$" |
        grep -v '^127\.0\.0\.1:' || true)"

first_pid=$(<"$state/parse.pid")
"$backend" start --port "$port" --dir "$state" >/dev/null
check "second start keeps the running server" "$first_pid" "$(<"$state/parse.pid")"
check "status while running" 0 "$("$backend" status --dir "$state" >/dev/null && echo 0 || echo $?)"

"$backend" stop --dir "$state"
check "status after stop" 3 "$("$backend" status --dir "$state" >/dev/null || echo $?)"
check "nothing answers after stop" 000 \
    "$(curl -s --max-time 2 -o /dev/null -w '%{http_code}' "${root}health" || true)"

echo "$passed passed, $failed failed"
echo "smoke test took $(elapsed "$started") s"
((failed == 0))
