#!/usr/bin/env bash
# The run command: installs what is missing, builds the program it starts (not the tests),
# prepares a database and starts the program.
#
#   run.sh [--simple] [-- program arguments...]
#
# Full edition (default): StdTavrel. Unless build/programs/Morvane.dll already names a
# [Database] Server of its own, a private PostgreSQL cluster (127.0.0.1 only) is started under
#   ${XDG_DATA_HOME:-~/.local/share}/tavrel/pgdata     (as root: /var/lib/tavrel/pgdata)
# with a role and database "tavrel" whose generated password is kept in ~/.pgpass (mode 600);
# the schema is migrated (with the demo company the first time) and the [Database] section of
# Morvane.dll is written. The cluster is stopped again when the program ends, unless it was
# already running before.
#
# --simple: SimTavrel on build/programs/Morvane.mdb; a missing file is created with the demo company.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
cd "$ROOT"

edition=full
given=("$@")
while [[ $# -gt 0 ]]; do
    case "$1" in
        --simple) edition=simple; shift ;;
        --full) edition=full; shift ;;
        --) shift; break ;;
        -h | --help) sed -n '2,15p' "$ROOT/scripts/run.sh" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "run: unknown option $1 (see --help)" >&2; exit 2 ;;
    esac
done

say() { echo "run: $*" >&2; }
die() { say "$*"; exit 1; }

# A desktop program needs a screen; say so before spending minutes on a build.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    case "${QT_QPA_PLATFORM:-}" in
        "" | xcb* | wayland*)
            say "there is no display (DISPLAY is not set), so the program cannot show its windows."
            say "On a machine without a screen, run it inside a virtual one:  xvfb-run -a bash scripts/run.sh ${given[*]}"
            exit 1
            ;;
    esac
fi

bash scripts/install-deps.sh
# Only the program this run starts and what it needs beside it; the test programs, most of the
# tree, are built by the test command.
if [[ $edition == simple ]]; then program=SimTavrel; else program=StdTavrel; fi
bash scripts/build.sh "$program" tavrel_program_files

PROGRAMS="$ROOT/build/programs"
SETTINGS="$PROGRAMS/Morvane.dll"
TAVREL_DB="$PROGRAMS/tavrel-db"
[[ -x "$TAVREL_DB" ]] || die "$TAVREL_DB was not built"

# --- the settings file (an INI file: section and key names compared case-insensitively) ---------

# ini_get FILE SECTION KEY: the value, or nothing.
ini_get() {
    [[ -f "$1" ]] || return 0
    LC_ALL=C awk -v sec="$2" -v key="$3" '
        function trim(s) { gsub(/^[ \t]+|[ \t]+$/, "", s); return s }
        {
            line = $0
            sub(/\r$/, "", line)
            if (NR == 1) sub(/^\357\273\277/, "", line)
            t = trim(line)
            if (t ~ /^;/ || t == "") next
            if (t ~ /^\[.*\]$/) { insec = (tolower(trim(substr(t, 2, length(t) - 2))) == tolower(sec)); next }
            if (!insec || index(line, "=") == 0) next
            k = trim(substr(line, 1, index(line, "=") - 1))
            if (tolower(k) != tolower(key)) next
            v = trim(substr(line, index(line, "=") + 1))
            if (length(v) >= 2 && (substr(v, 1, 1) == "\"" || substr(v, 1, 1) == "'\''") && substr(v, length(v), 1) == substr(v, 1, 1))
                v = substr(v, 2, length(v) - 2)
            print v
            exit
        }' "$1"
}

# ini_set_database FILE SERVER PORT DATABASE USER: rewrites those four keys of [Database],
# keeping every other line of the file (and the file's line ends).
ini_set_database() {
    local file="$1" tmp
    tmp=$(mktemp "$file.XXXXXX")
    [[ -f "$file" ]] || : >"$file"
    LC_ALL=C awk -v server="$2" -v port="$3" -v db="$4" -v user="$5" '
        function trim(s) { gsub(/^[ \t]+|[ \t]+$/, "", s); return s }
        function ours(eol) {
            printf "Server=%s%s", server, eol; printf "Port=%s%s", port, eol
            printf "Database=%s%s", db, eol; printf "User=%s%s", user, eol
            done = 1
        }
        {
            eol = ($0 ~ /\r$/) ? "\r\n" : "\n"
            if (NR == 1) crlf = (eol == "\r\n")
            line = $0
            sub(/\r$/, "", line)
            t = trim(line)
            if (NR == 1) sub(/^\357\273\277/, "", t)
            if (t ~ /^\[.*\]$/) {
                insec = (tolower(trim(substr(t, 2, length(t) - 2))) == "database")
                printf "%s%s", line, eol
                if (insec && !done) ours(eol)
                next
            }
            if (insec && t !~ /^;/ && index(line, "=") > 0) {
                k = tolower(trim(substr(line, 1, index(line, "=") - 1)))
                if (k == "server" || k == "port" || k == "database" || k == "user") next
            }
            printf "%s%s", line, eol
        }
        END {
            if (!done) {
                eol = crlf ? "\r\n" : "\n"
                if (NR > 0) printf "%s", eol
                printf "[Database]%s", eol
                ours(eol)
            }
        }' "$file" >"$tmp"
    cat "$tmp" >"$file"
    rm -f "$tmp"
}

# The program keeps its own short date format and stops once, asking for a restart, when it is
# not yyyy-MM-dd. This script installs the program, so it sets that format up front.
ensure_date_format() {
    local file="$1"
    [[ -f "$file" ]] || : >"$file"
    if ! grep -qiE '^[[:space:]]*\[locale\][[:space:]]*$' "$file"; then
        printf '\n[Locale]\nShortDateFormat=yyyy-MM-dd\n' >>"$file"
    fi
}
ensure_date_format "$SETTINGS"

# --- simple edition ---------------------------------------------------------------------------

if [[ $edition == simple ]]; then
    mdb="$PROGRAMS/Morvane.mdb"
    if [[ ! -f "$mdb" ]]; then
        say "creating $mdb with the demo company"
        (umask 077 && "$TAVREL_DB" --engine sqlite --file "$mdb" migrate --demo) \
            || { rm -f "$mdb"; die "tavrel-db could not create $mdb"; }
    else
        "$TAVREL_DB" --engine sqlite --file "$mdb" migrate
    fi
    chmod go-rwx "$mdb"
    exec "$PROGRAMS/SimTavrel" "$@"
fi

# --- full edition -----------------------------------------------------------------------------

MARKER="$PROGRAMS/.run-database"   # "host:port" of the private cluster this script last wrote
server=$(ini_get "$SETTINGS" Database Server)
if [[ -n "$server" ]]; then
    named="$server:$(ini_get "$SETTINGS" Database Port)"
    if [[ ! -f "$MARKER" || "$(cat "$MARKER")" != "$named" ]]; then
        say "using the database server named in $SETTINGS: $named"
        exec "$PROGRAMS/StdTavrel" "$@"
    fi
fi

if [[ -n "${TAVREL_PGDATA:-}" ]]; then
    PGDATA_DIR="$TAVREL_PGDATA"
elif [[ $(id -u) -eq 0 ]]; then
    PGDATA_DIR=/var/lib/tavrel/pgdata
else
    PGDATA_DIR="${XDG_DATA_HOME:-$HOME/.local/share}/tavrel/pgdata"
fi
mkdir -p "$(dirname "$PGDATA_DIR")"

started=0
if ! bash scripts/pg.sh status "$PGDATA_DIR" >/dev/null 2>&1; then
    started=1
fi
port=$(bash scripts/pg.sh start --auth-host scram-sha-256 "$PGDATA_DIR")
# shellcheck disable=SC2317  # called by the EXIT trap
stop_cluster() {
    if (( started )); then
        bash scripts/pg.sh stop "$PGDATA_DIR" || true
        started=0
    fi
}
trap stop_cluster EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

superuser() { bash scripts/pg.sh psql "$PGDATA_DIR" "$@"; }

# Role and database (fixed names; nothing here comes from a user).
if [[ -z "$(superuser -d postgres -Atc "select 1 from pg_roles where rolname = 'tavrel'")" ]]; then
    superuser -d postgres -c "create role tavrel login"
fi
if [[ -z "$(superuser -d postgres -Atc "select 1 from pg_database where datname = 'tavrel'")" ]]; then
    say "creating database tavrel"
    superuser -d postgres -c "create database tavrel owner tavrel encoding 'UTF8'"
    rm -f "$PGDATA_DIR/demo-loaded"
fi

# The password lives in the libpq password file only: reuse the one kept there (also after the
# cluster moved to another port), else make one; the role is set to it on every run so the two
# can never drift apart.
PGPASS="${PGPASSFILE:-$HOME/.pgpass}"
old_port=""
[[ -f "$MARKER" ]] && old_port=$(sed -n 's/^127\.0\.0\.1:\([0-9]*\)$/\1/p' "$MARKER")
password=""
if [[ -f "$PGPASS" ]]; then
    for p in "$port" "$old_port"; do
        [[ -n "$p" ]] || continue
        password=$(awk -F: -v port="$p" '$1 == "127.0.0.1" && $2 == port && $3 == "tavrel" && $4 == "tavrel" { print $5; exit }' "$PGPASS")
        [[ -n "$password" ]] && break
    done
fi
if [[ -z "$password" ]]; then
    password=$(od -An -tx1 -N24 /dev/urandom | tr -d ' \n')
fi
# Given on standard input (never on a command line, where other users could see it); psql
# quotes the variable as a literal (:'pw'); the statement goes over the cluster's own socket.
printf '\\set pw %s\nalter role tavrel password :'"'"'pw'"'"';\n' "$password" | superuser -d postgres
(
    # Owner-only before the password goes in: a file made here is created 0600 (umask), and one
    # that was there is narrowed first, so no moment exists where others could read it.
    umask 077
    [[ -e "$PGPASS" ]] || install -m 600 /dev/null "$PGPASS"
    chmod 600 "$PGPASS"
    tmp=$(mktemp "$PGPASS.XXXXXX")
    awk -F: -v port="$port" -v old="$old_port" \
        '!($1 == "127.0.0.1" && ($2 == port || $2 == old) && $3 == "tavrel" && $4 == "tavrel")' "$PGPASS" >"$tmp"
    echo "127.0.0.1:$port:tavrel:tavrel:$password" >>"$tmp"
    cat "$tmp" >"$PGPASS"
    rm -f "$tmp"
)
unset password
export PGPASSFILE="$PGPASS"

connect=(--engine pg --host 127.0.0.1 --port "$port" --database tavrel --user tavrel)
if [[ ! -f "$PGDATA_DIR/demo-loaded" ]]; then
    say "migrating database tavrel and loading the demo company"
    "$TAVREL_DB" "${connect[@]}" migrate --demo
    date -u +%FT%TZ >"$PGDATA_DIR/demo-loaded"
else
    "$TAVREL_DB" "${connect[@]}" migrate
fi

ini_set_database "$SETTINGS" 127.0.0.1 "$port" tavrel tavrel
echo "127.0.0.1:$port" >"$MARKER"

say "starting StdTavrel on the private database 127.0.0.1:$port"
status=0
"$PROGRAMS/StdTavrel" "$@" || status=$?
exit "$status"
