#!/usr/bin/env bash
# Runs the game's local online backend: a PostgreSQL server in a private folder and a Parse
# Server on top of it, both on 127.0.0.1 only. The REST root is http://127.0.0.1:PORT/1/; the
# application id and REST key are those of config/settings.dev.json, the master key that of
# config/backend.dev.json (the server's alone: the game never holds it).
# Usage: backend.sh start|stop|status [--port N] [--dir DIR]
#   --port N   Parse Server port (default 1337, the one the settings file names)
#   --dir DIR  state folder: database, logs, pid files (default build/backend)
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
settings=$repo/config/settings.dev.json
keys=$repo/config/backend.dev.json
db_name=zpcat
db_user=zpcat
wait_seconds=60

usage() {
    echo "Usage: $0 start|stop|status [--port N] [--dir DIR]" >&2
    exit 2
}

[[ $# -ge 1 ]] || usage
command=$1
shift
port=1337
dir=$repo/build/backend
while [[ $# -gt 0 ]]; do
    case $1 in
        --port) [[ $# -ge 2 ]] || usage; port=$2; shift 2 ;;
        --dir) [[ $# -ge 2 ]] || usage; dir=$2; shift 2 ;;
        *) usage ;;
    esac
done
if [[ ! $port =~ ^[0-9]+$ ]] || ((port < 1 || port > 65535)); then
    echo "Bad port: $port" >&2
    exit 2
fi
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

pg_data=$dir/pg
pg_log=$dir/postgres.log
pg_port_file=$dir/pg.port
pg_password_file=$dir/pg.password
parse_pid_file=$dir/parse.pid
parse_port_file=$dir/parse.port
parse_log=$dir/parse.log

find_pg_bin() {
    local candidates=(/usr/lib/postgresql/*/bin/pg_ctl)
    [[ -x ${candidates[-1]} ]] || return 1
    dirname "$(printf '%s\n' "${candidates[@]}" | sort -V | tail -1)"
}

# PostgreSQL refuses to run as root, so root runs it as the postgres user.
as_pg() {
    if [[ $(id -u) -eq 0 ]]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

give_to_pg() {
    if [[ $(id -u) -eq 0 ]]; then chown postgres:postgres "$@"; fi
}

port_in_use() {
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

free_port() {
    node -e 'const s = require("net").createServer();
             s.listen(0, "127.0.0.1", () => { console.log(s.address().port); s.close(); });'
}

pg_running() {
    [[ -n ${pg_bin:-} && -f $pg_data/PG_VERSION ]] &&
        as_pg "$pg_bin/pg_ctl" -D "$pg_data" status >/dev/null 2>&1
}

parse_pid() {
    local pid
    [[ -f $parse_pid_file ]] || return 1
    pid=$(<"$parse_pid_file")
    [[ $pid =~ ^[0-9]+$ ]] && kill -0 "$pid" 2>/dev/null || return 1
    echo "$pid"
}

parse_healthy() {
    curl -fsS --max-time 2 "http://127.0.0.1:$1/1/health" 2>/dev/null | grep -q '"ok"'
}

ensure_tools() {
    local missing=0 tool
    for tool in node npm curl openssl; do
        command -v "$tool" >/dev/null 2>&1 || missing=1
    done
    pg_bin=$(find_pg_bin) || missing=1
    if ((missing)); then
        "$repo/scripts/install-deps.sh" --backend
        pg_bin=$(find_pg_bin) || { echo "PostgreSQL is not installed" >&2; exit 1; }
    fi
    if [[ $(id -u) -eq 0 ]] && ! id postgres >/dev/null 2>&1; then
        echo "Running as root needs the postgres user, which the postgresql package creates" >&2
        exit 1
    fi
    local backend=$repo/backend
    if [[ ! -f $backend/node_modules/.package-lock.json ||
          $backend/package-lock.json -nt $backend/node_modules/.package-lock.json ]]; then
        echo "Installing the backend's npm packages (npm ci)"
        (cd "$backend" && npm ci --no-audit --no-fund --loglevel=error)
    fi
}

init_pg() {
    [[ -f $pg_data/PG_VERSION ]] && return 0
    echo "Creating the database cluster in $pg_data"
    rm -rf "$pg_data"
    mkdir -m 700 "$pg_data"
    give_to_pg "$pg_data"
    if [[ $(id -u) -eq 0 ]] && ! runuser -u postgres -- test -w "$pg_data"; then
        echo "The postgres user cannot reach $pg_data; choose a --dir it can reach" >&2
        exit 1
    fi
    (umask 077 && openssl rand -hex 24 >"$pg_password_file")
    local pwfile
    pwfile=$(mktemp "$dir/pwfile.XXXXXX")
    cp "$pg_password_file" "$pwfile"
    give_to_pg "$pwfile"
    as_pg "$pg_bin/initdb" -D "$pg_data" -U "$db_user" --pwfile="$pwfile" --encoding=UTF8 \
        --locale=C --auth-local=trust --auth-host=scram-sha-256 >"$dir/initdb.log" 2>&1 || {
        rm -f "$pwfile"
        echo "initdb failed; see $dir/initdb.log" >&2
        exit 1
    }
    rm -f "$pwfile"
    echo "include_if_exists = 'zpcat.conf'" >>"$pg_data/postgresql.conf"
}

start_pg() {
    if pg_running; then
        return 0
    fi
    local pg_port
    pg_port=$(cat "$pg_port_file" 2>/dev/null || true)
    if [[ ! $pg_port =~ ^[0-9]+$ ]] || port_in_use "$pg_port" || ((pg_port == port)); then
        pg_port=$(free_port)
        echo "$pg_port" >"$pg_port_file"
    fi
    # The socket lives in the private data folder, TCP on loopback only.
    cat >"$pg_data/zpcat.conf" <<EOF
listen_addresses = '127.0.0.1'
port = $pg_port
unix_socket_directories = '$pg_data'
EOF
    give_to_pg "$pg_data/zpcat.conf"
    touch "$pg_log"
    give_to_pg "$pg_log"
    as_pg "$pg_bin/pg_ctl" -D "$pg_data" -l "$pg_log" -w -t "$wait_seconds" start >/dev/null || {
        echo "PostgreSQL did not start; see $pg_log" >&2
        exit 1
    }
    local waited=0
    until "$pg_bin/pg_isready" -q -h 127.0.0.1 -p "$pg_port"; do
        ((waited++ < wait_seconds)) || { echo "PostgreSQL is not ready; see $pg_log" >&2; exit 1; }
        sleep 1
    done
}

create_db() {
    local pg_port psql
    pg_port=$(<"$pg_port_file")
    psql=(as_pg "$pg_bin/psql" -X -q -h "$pg_data" -p "$pg_port" -U "$db_user" -d postgres -tA)
    if [[ -z $("${psql[@]}" -c "SELECT 1 FROM pg_database WHERE datname = '$db_name'") ]]; then
        "${psql[@]}" -c "CREATE DATABASE $db_name" >/dev/null
    fi
}

start_parse() {
    local pid running_port
    if pid=$(parse_pid); then
        running_port=$(cat "$parse_port_file" 2>/dev/null || true)
        if [[ $running_port != "$port" ]]; then
            echo "Parse Server already runs on port $running_port (pid $pid); stop it first" >&2
            exit 1
        fi
    else
        if port_in_use "$port"; then
            echo "Port $port on 127.0.0.1 is taken by another program" >&2
            exit 1
        fi
        local pg_port password
        pg_port=$(<"$pg_port_file")
        password=$(<"$pg_password_file")
        # The server works in the state folder, where its log files and uploaded files land.
        (cd "$dir" &&
            ZPCAT_DATABASE_URI="postgres://$db_user:$password@127.0.0.1:$pg_port/$db_name" \
            exec setsid node "$repo/backend/server.js" --settings "$settings" --keys "$keys" --port "$port") \
            >>"$parse_log" 2>&1 </dev/null &
        pid=$!
        echo "$pid" >"$parse_pid_file"
        echo "$port" >"$parse_port_file"
    fi
    local waited=0
    until parse_healthy "$port"; do
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "Parse Server exited; the end of $parse_log:" >&2
            tail -n 20 "$parse_log" >&2
            rm -f "$parse_pid_file" "$parse_port_file"
            exit 1
        fi
        if ((waited++ >= wait_seconds * 4)); then
            echo "Parse Server is not ready; see $parse_log" >&2
            exit 1
        fi
        sleep 0.25
    done
}

stop_parse() {
    local pid
    if pid=$(parse_pid); then
        kill -TERM "$pid"
        local waited=0
        while kill -0 "$pid" 2>/dev/null; do
            if ((waited++ >= 40)); then
                kill -KILL "$pid" 2>/dev/null || true
                break
            fi
            sleep 0.25
        done
        echo "Parse Server stopped"
    fi
    rm -f "$parse_pid_file" "$parse_port_file"
}

stop_pg() {
    if pg_running; then
        as_pg "$pg_bin/pg_ctl" -D "$pg_data" -m fast -w -t "$wait_seconds" stop >/dev/null
        echo "PostgreSQL stopped"
    fi
}

case $command in
    start)
        ensure_tools
        init_pg
        start_pg
        create_db
        start_parse
        echo "Backend running: REST root http://127.0.0.1:$port/1/ (state in $dir)"
        ;;
    stop)
        pg_bin=$(find_pg_bin || true)
        stop_parse
        stop_pg
        ;;
    status)
        pg_bin=$(find_pg_bin || true)
        up=0
        if pg_running; then
            echo "PostgreSQL: running on 127.0.0.1:$(<"$pg_port_file"), data in $pg_data"
            ((++up))
        else
            echo "PostgreSQL: stopped"
        fi
        if pid=$(parse_pid); then
            running_port=$(<"$parse_port_file")
            if parse_healthy "$running_port"; then
                echo "Parse Server: running (pid $pid), REST root http://127.0.0.1:$running_port/1/"
                ((++up))
            else
                echo "Parse Server: pid $pid does not answer on port $running_port"
            fi
        else
            echo "Parse Server: stopped"
        fi
        ((up == 2)) || exit 3
        ;;
    *) usage ;;
esac
