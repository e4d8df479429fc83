#!/usr/bin/env bash
# Walks the seeded ledger walk (ledgers.LedgerSequenceTest) over many seeds and steps, on a
# private throwaway PostgreSQL cluster, and prints each seed's operation counts and failures.
#
#   ledger_walk.sh [SEEDS [STEPS [ENGINE]]]
#
# SEEDS: walks seeds 1..SEEDS, or A-B for seeds A..B (default 20); STEPS: operations per seed (default 1000); ENGINE:
# postgres or sqlite (default both). A failure names its seed and operation; replay it with
# TAVREL_LEDGER_SEED=<seed> TAVREL_LEDGER_ENGINE=<engine> (and the same STEPS). QTest's function
# timeout is raised to fit the run. Builds tst_ledgers first (JOBS as for build.sh).
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
seeds="${1:-20}"
steps="${2:-1000}"
engine="${3:-}"

bash "$ROOT/scripts/build.sh" tst_ledgers >/dev/null
dir=$(mktemp -d /tmp/pg.XXXXXX)
trap 'bash "$ROOT/scripts/pg.sh" stop "$dir" >/dev/null 2>&1 || true; rm -rf "$dir"' EXIT
port=$(bash "$ROOT/scripts/pg.sh" start --socket-only --tests "$dir")
export TAVREL_TEST_PGHOST="$dir/socket" TAVREL_TEST_PGPORT="$port" TAVREL_TEST_PGUSER=postgres
export QT_QPA_PLATFORM=offscreen
export TAVREL_LEDGER_SEEDS="$seeds" TAVREL_LEDGER_STEPS="$steps"
[[ -n "$engine" ]] && export TAVREL_LEDGER_ENGINE="$engine"
# A seed of 1,000 operations takes a few minutes: a day's worth of seconds for any run.
export QTEST_FUNCTION_TIMEOUT=86400000
"$ROOT/build/tests/ledgers/tst_ledgers" LedgerSequenceTest theBooksAgreeAfterEachOperation
