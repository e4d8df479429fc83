#!/usr/bin/env bash
# A private PostgreSQL cluster in a folder of its own, reachable only on 127.0.0.1 (or only on
# its own socket).
#
#   pg.sh start [--auth-host METHOD] [--socket-only] [--throwaway | --tests] DIR [PORT]
#   pg.sh stop DIR
#   pg.sh port DIR
#   pg.sh status DIR
#   pg.sh psql DIR [psql arguments...]     superuser session over the cluster's own socket
#
# Layout of DIR: data/ (the cluster), socket/ (its Unix socket, mode 0700), port (the TCP port),
# postgres.log (the server log).
#
# The superuser is "postgres". Connections over the Unix socket are trusted: the socket folder
# is reachable by the cluster's owner only (and root). TCP connections (127.0.0.1 alone) use
# METHOD, "scram-sha-256" by default: a login over TCP always needs a role's password, so no
# other local user can reach the cluster. "trust" is refused.
# --socket-only: no TCP at all; clients connect with the socket folder DIR/socket as host (the
# test clusters).
# --throwaway turns off durability (fsync and friends) for a test cluster that is removed anyway.
# --tests: a throwaway cluster for the test command, which also leaves out what costs a run of
# many small scratch databases and buys it nothing (autovacuum, parallel workers, JIT).
#
# PostgreSQL refuses to run as root, so under root the cluster belongs to the "postgres" user and
# every server command runs as that user; DIR must then be reachable by it (not under /root).
set -euo pipefail

die() { echo "pg.sh: $*" >&2; exit 1; }

usage() {
    sed -n '4,9p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

# The newest installed server version, unless PG_BINDIR names one.
find_bindir() {
    if [[ -n "${PG_BINDIR:-}" ]]; then
        [[ -x "$PG_BINDIR/initdb" ]] || die "PG_BINDIR=$PG_BINDIR has no initdb"
        echo "$PG_BINDIR"
        return
    fi
    local best="" d
    for d in /usr/lib/postgresql/*/bin; do
        [[ -x "$d/initdb" && -x "$d/pg_ctl" ]] || continue
        if [[ -z "$best" ]] || (( $(basename "$(dirname "$d")") > $(basename "$(dirname "$best")") )); then
            best="$d"
        fi
    done
    [[ -n "$best" ]] || die "no PostgreSQL server found under /usr/lib/postgresql (run scripts/install-deps.sh)"
    echo "$best"
}

AS_ROOT=0
[[ $(id -u) -eq 0 ]] && AS_ROOT=1

# Runs a server command as the cluster's owner, from a folder that owner can enter.
as_owner() {
    if (( AS_ROOT )); then
        if command -v runuser >/dev/null 2>&1; then
            (cd / && runuser -u postgres -- "$@")
        else
            local cmd
            printf -v cmd '%q ' "$@"
            (cd / && su postgres -s /bin/sh -c "$cmd")
        fi
    else
        "$@"
    fi
}

# Writes standard input to a file as the cluster's owner (-a appends).
write_as_owner() {
    as_owner tee "$@" >/dev/null
}

absdir() {
    local d="$1"
    mkdir -p "$d"
    (cd "$d" && pwd -P)
}

is_running() {
    local dir="$1"
    [[ -f "$dir/data/PG_VERSION" ]] || return 1
    as_owner "$BINDIR/pg_ctl" status -D "$dir/data" >/dev/null 2>&1
}

# Ports in use on this machine (any state), from the kernel's socket tables.
ports_in_use() {
    local f
    for f in /proc/net/tcp /proc/net/tcp6; do
        [[ -r "$f" ]] || continue
        awk 'NR > 1 { split($2, a, ":"); h = toupper(a[2]); n = 0
                      for (i = 1; i <= length(h); i++) n = n * 16 + index("0123456789ABCDEF", substr(h, i, 1)) - 1
                      print n }' "$f"
    done
}

port_free() {
    local p="$1"
    local used
    used=$(ports_in_use)
    ! grep -qx "$p" <<<"$used"
}

# A free port outside the kernel's range for outgoing connections when possible, so a client
# socket cannot take it between the choice and the server's bind.
pick_port() {
    local lo=56000 hi=65000 ehi=60999 used p i
    if [[ -r /proc/sys/net/ipv4/ip_local_port_range ]]; then
        read -r _ ehi </proc/sys/net/ipv4/ip_local_port_range || true
    fi
    if (( ehi >= lo && ehi < hi - 500 )); then
        lo=$((ehi + 1))
    fi
    used=$(ports_in_use | sort -un)
    for ((i = 0; i < 200; i++)); do
        p=$((lo + RANDOM % (hi - lo)))
        if ! grep -qx "$p" <<<"$used"; then
            echo "$p"
            return
        fi
    done
    die "no free TCP port found between $lo and $hi"
}

cmd_start() {
    local auth_host=scram-sha-256 throwaway=0 socket_only=0 tests=0
    while [[ $# -gt 0 && "$1" == --* ]]; do
        case "$1" in
            --auth-host) auth_host="${2:?--auth-host needs a method}"; shift 2 ;;
            --socket-only) socket_only=1; shift ;;
            --throwaway) throwaway=1; shift ;;
            --tests) throwaway=1; tests=1; shift ;;
            *) die "unknown option $1" ;;
        esac
    done
    case "$auth_host" in
        trust) die "--auth-host trust would let every local user in over TCP; use scram-sha-256 or --socket-only" ;;
        scram-sha-256 | md5 | password | reject) ;;
        *) die "unknown --auth-host method '$auth_host'" ;;
    esac
    [[ $# -ge 1 && $# -le 2 ]] || usage
    local dir port="${2:-}" chosen=0
    dir=$(absdir "$1")
    if [[ -n "$port" ]] && ! [[ "$port" =~ ^[0-9]+$ && "$port" -ge 1024 && "$port" -le 65535 ]]; then
        die "port must be a number from 1024 to 65535, not '$port'"
    fi

    if (( AS_ROOT )); then
        getent passwd postgres >/dev/null || die "there is no 'postgres' user (run scripts/install-deps.sh)"
        as_owner test -x "$(dirname "$dir")" \
            || die "$dir is not reachable by the postgres user (a parent folder such as /root is private); choose a folder under /tmp or /var/lib"
        chown postgres:postgres "$dir"
    fi

    chmod 0700 "$dir"

    if is_running "$dir"; then
        local running
        running=$(sed -n 4p "$dir/data/postmaster.pid")
        [[ -z "$port" || "$port" == "$running" ]] || die "the cluster in $dir is already running on port $running"
        echo "$running" | write_as_owner "$dir/port"
        echo "PostgreSQL in $dir is already running on port $running" >&2
        echo "$running"
        return
    fi

    if [[ -n "$port" ]] && ! port_free "$port"; then
        die "port $port is in use"
    fi

    if [[ ! -f "$dir/data/PG_VERSION" ]]; then
        local entry
        for entry in "$dir"/* "$dir"/.[!.]*; do
            [[ -e "$entry" ]] || continue
            case "$(basename "$entry")" in
                port | socket | postgres.log | initdb.log | demo-loaded) ;;
                *) die "$dir is neither empty nor a cluster made by this script" ;;
            esac
        done
        echo "Creating a PostgreSQL cluster in $dir" >&2
        local log="$dir/initdb.log"
        if ! as_owner "$BINDIR/initdb" -D "$dir/data" -U postgres -E UTF8 --locale=C.UTF-8 \
                --auth-local=trust --auth-host="$auth_host" >"$log" 2>&1; then
            cat "$log" >&2
            die "initdb failed"
        fi
        rm -f "$log"
        # Settings the script owns go to a file of their own, included from postgresql.conf.
        local conf
        local listen="127.0.0.1"
        (( socket_only )) && listen=""
        conf="listen_addresses = '$listen'
unix_socket_directories = '$dir/socket'
unix_socket_permissions = 0700
password_encryption = 'scram-sha-256'
max_connections = 200
log_min_messages = warning
log_line_prefix = '%m [%p] %q%u@%d '"
        if (( throwaway )); then
            # Nothing is kept, so nothing is made durable: WAL only for crash recovery, no
            # checkpoints but those that creating and dropping databases ask for. PL/pgSQL is
            # loaded once in the postmaster instead of in every session (on a virtual machine a
            # new session, a process, is among the dearest things the server does).
            conf+="
fsync = off
synchronous_commit = off
full_page_writes = off
wal_level = minimal
max_wal_senders = 0
max_wal_size = 4GB
checkpoint_timeout = 1d
shared_preload_libraries = 'plpgsql'"
        fi
        if (( tests )); then
            # A test run makes, opens and drops a database per test function: no autovacuum
            # workers (each a process visiting every scratch database in turn), no parallel
            # workers (processes too), no JIT compiling of the odd statement on a few rows.
            conf+="
autovacuum = off
max_parallel_workers_per_gather = 0
jit = off"
        fi
        printf '%s\n' "$conf" | write_as_owner "$dir/data/tavrel.conf"
        echo "include = 'tavrel.conf'" | write_as_owner -a "$dir/data/postgresql.conf"
    fi
    as_owner mkdir -p "$dir/socket"
    as_owner chmod 0700 "$dir/socket"

    if [[ -z "$port" && -f "$dir/port" ]]; then
        port=$(tr -dc 0-9 <"$dir/port")
        if [[ -n "$port" ]] && ! port_free "$port"; then
            echo "Port $port of $dir is taken now; choosing another" >&2
            port=""
        fi
    fi
    if [[ -z "$port" ]]; then
        chosen=1
        port=$(pick_port)
    fi

    for _ in 1 2 3 4 5; do
        if as_owner "$BINDIR/pg_ctl" start -D "$dir/data" -l "$dir/postgres.log" -w -t 60 \
                -o "-p $port" >/dev/null 2>&1; then
            echo "$port" | write_as_owner "$dir/port"
            if (( socket_only )); then
                echo "PostgreSQL $(basename "$(dirname "$BINDIR")") started in $dir on its socket only ($dir/socket, port $port)" >&2
            else
                echo "PostgreSQL $(basename "$(dirname "$BINDIR")") started in $dir on 127.0.0.1:$port" >&2
            fi
            echo "$port"
            return
        fi
        if (( chosen )) && tail -n 20 "$dir/postgres.log" 2>/dev/null | grep -q -e 'could not bind' -e 'already in use'; then
            echo "Port $port was taken meanwhile; trying another" >&2
            port=$(pick_port)
            continue
        fi
        break
    done
    tail -n 30 "$dir/postgres.log" >&2 2>/dev/null || true
    die "the server in $dir did not start (log: $dir/postgres.log)"
}

cmd_stop() {
    [[ $# -eq 1 ]] || usage
    [[ -d "$1" ]] || die "no folder $1"
    local dir
    dir=$(cd "$1" && pwd -P)
    if is_running "$dir"; then
        as_owner "$BINDIR/pg_ctl" stop -D "$dir/data" -m fast -w -t 60 >/dev/null
        echo "PostgreSQL in $dir stopped" >&2
    fi
}

cmd_port() {
    [[ $# -eq 1 ]] || usage
    local dir="$1"
    if [[ -f "$dir/data/postmaster.pid" ]] && is_running "$dir"; then
        sed -n 4p "$dir/data/postmaster.pid"
    elif [[ -f "$dir/port" ]]; then
        tr -dc 0-9 <"$dir/port"; echo
    else
        die "no port recorded in $dir"
    fi
}

cmd_status() {
    [[ $# -eq 1 ]] || usage
    if is_running "$1"; then
        echo "running on port $(cmd_port "$1")"
    else
        echo "not running"
        return 3
    fi
}

cmd_psql() {
    [[ $# -ge 1 ]] || usage
    local dir port
    dir=$(cd "$1" && pwd -P)
    shift
    port=$(cmd_port "$dir")
    PGPASSWORD='' "$BINDIR/psql" -X -q -v ON_ERROR_STOP=1 -h "$dir/socket" -p "$port" -U postgres "$@"
}

[[ $# -ge 1 ]] || usage
BINDIR=$(find_bindir)
command="$1"
shift
case "$command" in
    start) cmd_start "$@" ;;
    stop) cmd_stop "$@" ;;
    port) cmd_port "$@" ;;
    status) cmd_status "$@" ;;
    psql) cmd_psql "$@" ;;
    *) usage ;;
esac
