#!/usr/bin/env bash
# The test command: installs what is missing, builds, starts a throwaway PostgreSQL cluster that
# listens only on its own Unix socket (in a folder of mode 0700: no other local user can reach
# it, and nothing listens on TCP), runs every test with ctest, and removes the cluster again.
# Needs no display: the tests run on Qt's offscreen platform.
#
#   test.sh [extra ctest arguments, e.g. -R data.]
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
cd "$ROOT"

bash scripts/install-deps.sh
bash scripts/build.sh

# Under /tmp: as root the cluster belongs to the postgres user, who must reach the folder.
PGDIR=$(mktemp -d /tmp/tavrel-pg.XXXXXX)
cleanup() {
    [[ -n "${PGDIR:-}" && -d "$PGDIR" ]] || return 0
    bash scripts/pg.sh stop "$PGDIR" >/dev/null 2>&1 || true
    rm -rf "$PGDIR"
    PGDIR=""
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

port=$(bash scripts/pg.sh start --socket-only --throwaway "$PGDIR")
# libpq takes a host that begins with "/" as the folder of the server's socket.
export TAVREL_TEST_PGHOST="$PGDIR/socket"

export TAVREL_TEST_PGPORT="$port"
export TAVREL_TEST_PGUSER=postgres
export QT_QPA_PLATFORM=offscreen

log="$ROOT/build/ctest.log"
set +e
ctest --test-dir build --output-on-failure --no-tests=error -j "$(nproc)" "$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
set -e

# "NN% tests passed, F tests failed out of T"
summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1 || true)
cleanup

if [[ -n "$summary" ]]; then
    failed=$(sed -E 's/.* ([0-9]+) tests? failed out of.*/\1/' <<<"$summary")
    total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$summary")
    echo "tests: $((total - failed)) passed, $failed failed"
else
    echo "tests: ctest ended without a result (exit $status)"
fi
if [[ $status -ne 0 ]]; then
    exit "$status"
fi
