#!/usr/bin/env bash
# Runs a command beside a PostgreSQL server of its own, which is gone afterwards, and returns the
# command's exit code. Usage: tests/postgresql/with-postgresql.sh command [argument ...]
#
# The command finds PGHOST, PGPORT, PGUSER, PGPASSWORD and PGDATABASE of the server's superuser,
# AUTHSETTING_TEST_SUPERUSER_URL with the same, AUTHSETTING_TEST_PGDATA (the server's folder) and
# AUTHSETTING_TEST_PGRUN (a prefix for commands that have to run as the server's user, such as
# pg_ctl). Everybody signs in with SCRAM, over TCP on the loopback address as well as over the socket
# in AUTHSETTING_TEST_PGSOCKET. POSTGRESQL_FSYNC=on makes the server as safe as a real one.
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 command [argument ...]" >&2; exit 2; }

bin=${POSTGRESQL_BIN:-}
if [ -z "$bin" ]; then
    for candidate in /usr/lib/postgresql/15/bin $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -rV); do
        [ -x "$candidate/initdb" ] && { bin=$candidate; break; }
    done
fi
[ -n "$bin" ] || { echo "$0: the PostgreSQL server is not installed" >&2; exit 2; }

# The server refuses to run as root.
run=()
if [ "$(id -u)" = 0 ]; then
    user=postgres
    getent passwd "$user" >/dev/null || user=nobody
    run=(setpriv "--reuid=$user" "--regid=$(id -g "$user")" --clear-groups)
fi

dir=$(mktemp -d /tmp/pgtest.XXXXXX)
chmod 755 "$dir"
server=
command=
cleanup() {
    trap - EXIT
    [ -z "$command" ] || kill "$command" 2>/dev/null || true
    if [ -f "$dir/data/postmaster.pid" ]; then
        "${run[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    [ -z "$server" ] || wait "$server" 2>/dev/null || true
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

mkdir "$dir/data" "$dir/socket"
password=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
(umask 077 && printf '%s' "$password" >"$dir/password")
if [ ${#run[@]} -gt 0 ]; then
    chown "$user" "$dir/data" "$dir/socket" "$dir/password"
fi
cd "$dir"
"${run[@]}" "$bin/initdb" -D "$dir/data" -U postgres --pwfile="$dir/password" -E UTF8 \
    --locale=C.UTF-8 --auth=scram-sha-256 --no-sync >"$dir/initdb.log" 2>&1 ||
    { cat "$dir/initdb.log" >&2; exit 2; }
cat >>"$dir/data/postgresql.conf" <<CONF
listen_addresses = '127.0.0.1'
unix_socket_directories = '$dir/socket'
max_connections = 150
shared_buffers = 64MB
fsync = ${POSTGRESQL_FSYNC:-off}
full_page_writes = ${POSTGRESQL_FSYNC:-off}
password_encryption = scram-sha-256
timezone = 'UTC'
log_timezone = 'UTC'
CONF

# Another program can take the port between the choice and the start, hence the attempts.
started=
for _ in 1 2 3 4 5 6 7 8; do
    port=$((20000 + RANDOM % 12000))
    "${run[@]:-setpriv}" --pdeathsig INT "$bin/postgres" -D "$dir/data" -p "$port" \
        >"$dir/server.log" 2>&1 &
    server=$!
    for _ in $(seq 400); do
        if "$bin/pg_isready" -q -h 127.0.0.1 -p "$port" && kill -0 "$server" 2>/dev/null; then
            started=yes
            break 2
        fi
        kill -0 "$server" 2>/dev/null || break
        sleep 0.05
    done
    wait "$server" 2>/dev/null || true
done
[ -n "$started" ] || { echo "$0: the server did not start:" >&2; cat "$dir/server.log" >&2; exit 2; }

cd "$OLDPWD"
export PGHOST=127.0.0.1 PGPORT=$port PGUSER=postgres PGPASSWORD=$password PGDATABASE=postgres
export AUTHSETTING_TEST_SUPERUSER_URL="postgresql://postgres:$password@127.0.0.1:$port/postgres"
export AUTHSETTING_TEST_PGDATA="$dir/data" AUTHSETTING_TEST_PGSOCKET="$dir/socket"
export AUTHSETTING_TEST_PGRUN="${run[*]}" AUTHSETTING_TEST_PGBIN="$bin"
unset PGSERVICE PGSSLMODE PGOPTIONS PGPASSFILE

# In the background, so that a signal to this script ends the command as well.
"$@" &
command=$!
code=0
wait "$command" || code=$?
command=
exit "$code"
