#!/usr/bin/env bash
# The test command: installs what is missing, builds, starts a throwaway PostgreSQL cluster that
# listens only on its own Unix socket (in a folder of mode 0700: no other local user can reach
# it, and nothing listens on TCP), runs every test with ctest, and removes the cluster again.
# Needs no display: the tests run on Qt's offscreen platform.
#
# Beside them the GUI-free libraries' tests (data layer, costing, report layout, export, database)
# are built a second time with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ and
# run against the same cluster; a finding fails the run. The last line counts both runs.
#
#   test.sh [extra ctest arguments, e.g. -R data.]
#
# With extra arguments (a chosen few tests) the sanitizer run is left out unless TAVREL_SANITIZE=1;
# TAVREL_SANITIZE=0 leaves it out always.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
cd "$ROOT"

bash scripts/install-deps.sh
# The builds have no warnings: one a build prints (ccache replays a cached unit's warnings too, so
# a fresh build shows every one) fails the run before any test. checked_build runs build.sh with
# its arguments and fails so on an error or a warning.
checked_build() {
    local build_log build_status warnings
    build_log=$(mktemp)
    set +e
    bash scripts/build.sh "$@" 2>&1 | tee "$build_log"
    build_status=${PIPESTATUS[0]}
    set -e
    warnings=$(grep -c -E '(: |^)warning: ' "$build_log" || true)
    rm -f "$build_log"
    [[ $build_status -eq 0 ]] || return "$build_status"
    if [[ $warnings -gt 0 ]]; then
        echo "build: $warnings compiler warnings (see above); the build must have none" >&2
        return 1
    fi
}
checked_build || { rc=$?; echo "tests: 0 passed, 1 failed"; exit "$rc"; }

# Under /tmp: as root the cluster belongs to the postgres user, who must reach the folder.
PGDIR=$(mktemp -d /tmp/tavrel-pg.XXXXXX)
# The SQLite templates (the migrated schema, and the same with the demo company) are built once
# for the run, by the first test program that needs them, instead of once per program. The
# sanitizer run builds its own under its own build.
TEMPLATES=$(mktemp -d /tmp/tavrel-templates.XXXXXX)
mkdir "$TEMPLATES/main" "$TEMPLATES/asan"
# The tests run with a home folder of their own that must stay empty: the test programs send what
# Qt keeps per user to folders of their run (tests/support/TestMain.cpp), so a file found here is
# a test writing into the user's home.
TESTHOME=$(mktemp -d /tmp/tavrel-home.XXXXXX)
cleanup() {
    [[ -n "${TEMPLATES:-}" && -d "$TEMPLATES" ]] && rm -rf "$TEMPLATES"
    TEMPLATES=""
    [[ -n "${TESTHOME:-}" && -d "$TESTHOME" ]] && rm -rf "$TESTHOME"
    TESTHOME=""
    [[ -n "${PGDIR:-}" && -d "$PGDIR" ]] || return 0
    bash scripts/pg.sh stop "$PGDIR" >/dev/null 2>&1 || true
    rm -rf "$PGDIR"
    PGDIR=""
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

port=$(bash scripts/pg.sh start --socket-only --tests "$PGDIR")
# libpq takes a host that begins with "/" as the folder of the server's socket.
export TAVREL_TEST_PGHOST="$PGDIR/socket"

export TAVREL_TEST_PGPORT="$port"
export TAVREL_TEST_PGUSER=postgres
export QT_QPA_PLATFORM=offscreen

# The sanitizer run: only these test executables are built in build-asan/ (each with the few
# libraries it needs), which keeps a cold CI run well inside its time.
SANITIZE_TARGETS=(tst_data tst_costing tst_report tst_export tst_database tavrel_test_watchdog)
SANITIZE_TESTS='^(data|costing|report|export|database)\.'
sanitize=${TAVREL_SANITIZE:-}
if [[ -z "$sanitize" ]]; then
    if [[ $# -eq 0 ]]; then sanitize=1; else sanitize=0; fi
fi

# "NN% tests passed, F tests failed out of T" of a ctest log, as "passed failed"; empty when the
# log holds no such line.
ctest_counts() {
    local line failed total
    line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$1" | tail -n 1 || true)
    [[ -n "$line" ]] || return 0
    failed=$(sed -E 's/.* ([0-9]+) tests? failed out of.*/\1/' <<<"$line")
    total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
    echo "$((total - failed)) $failed"
}

# A test's limit is there to stop one that hangs, not one that waits for a processor: every test
# runs under the watchdog (tests/support/TestWatchdog.cpp), whose clock runs at the share of a
# processor the machine gives at each moment, for the whole run. TAVREL_TEST_TIMEOUT_SCALE=N
# multiplies every limit by N besides.
echo "test limits: kept by the watchdog, following the machine's load for the whole run${TAVREL_TEST_TIMEOUT_SCALE:+ (times ${TAVREL_TEST_TIMEOUT_SCALE})}"

# Most of a test's time is spent waiting (on the server, on the event loop), so more tests run at
# once than there are processors. TAVREL_TEST_JOBS overrides the number.
jobs=${TAVREL_TEST_JOBS:-$((2 * $(nproc)))}

# The sanitizer run goes beside the main run: its build (nothing to do when up to date) takes the
# processors the main run's tests leave while they wait on the server, then its tests fill those
# the main run's last, longest tests leave idle. Its output, the build's included, goes to its own
# log and is shown when the main run ends.
asan_pid=""
asan_log="$ROOT/build-asan/ctest.log"
if [[ "$sanitize" == 1 ]]; then
    mkdir -p "$ROOT/build-asan"
    rm -f "$asan_log"
    (
        set +e
        build_start=$SECONDS
        checked_build --dir build-asan --sanitize "${SANITIZE_TARGETS[@]}" >"$asan_log.build" 2>&1
        build_status=$?
        cat "$asan_log.build" >"$asan_log"
        rm -f "$asan_log.build"
        [[ $build_status -eq 0 ]] || exit 1
        echo "sanitizer build: $((SECONDS - build_start)) s" >>"$asan_log"
        start=$SECONDS
        # Leaks count as findings; halt at the first report of either sanitizer.
        export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1"
        export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0"
        export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
        export TAVREL_TEST_TEMPLATE_DIR="$TEMPLATES/asan"
        HOME="$TESTHOME" ctest --test-dir build-asan --output-on-failure --no-tests=error -j "$(nproc)" -R "$SANITIZE_TESTS" \
            >>"$asan_log" 2>&1
        rc=$?
        echo "sanitizer run: $((SECONDS - start)) s" >>"$asan_log"
        exit "$rc"
    ) &
    asan_pid=$!
fi

# Tests write only under temporary folders: the work tree (its files, tracked, untracked or
# ignored, outside the build folders) and the build's program folder, which run.sh starts the
# programs from, are the same after the run as before it.
tree_state() {
    if git -C "$ROOT" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git -C "$ROOT" status --porcelain=v1 --untracked-files=all --ignored=traditional -- . \
            ':(exclude)build' ':(exclude)build-asan' ':(exclude)build-*' ':(exclude).cache'
    fi
    if [[ -d "$ROOT/build/programs" ]]; then
        (cd "$ROOT/build/programs" && find . \( -name CMakeFiles -o -name '*_autogen' \) -prune -o -type f -printf '%p %s %T@\n' | sort)
    fi
}
tree_before=$(tree_state)

log="$ROOT/build/ctest.log"
set +e
HOME="$TESTHOME" TAVREL_TEST_TEMPLATE_DIR="$TEMPLATES/main" ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs" "$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
set -e
counts=$(ctest_counts "$log")
tree_after=$(tree_state)
if [[ "$tree_before" != "$tree_after" ]]; then
    echo "--- the tests changed the work tree or build/programs ---"
    diff <(echo "$tree_before") <(echo "$tree_after") | head -n 40 || true
    if [[ -n "$counts" ]]; then
        read -r p0 f0 <<<"$counts"
        counts="$p0 $((f0 + 1))"
    fi
    [[ $status -ne 0 ]] || status=1
fi

home_written() {
    [[ -d "$TESTHOME" ]] && (cd "$TESTHOME" && find . -mindepth 1 | sort | head -n 40)
}

if [[ -n "$asan_pid" ]]; then
    set +e
    wait "$asan_pid"
    asan_status=$?
    set -e
    echo "--- sanitizer run (build-asan) ---"
    if [[ -f "$asan_log" ]]; then
        if [[ $asan_status -eq 0 ]]; then
            tail -n 3 "$asan_log"
        else
            cat "$asan_log"
        fi
    fi
    asan_counts=$(ctest_counts "$asan_log" 2>/dev/null || true)
    if [[ -z "$asan_counts" ]]; then
        echo "sanitizer run: no result (exit $asan_status)"
        # A build that fails counts as one failed test, so the summary cannot read as clean.
        asan_counts="0 1"
    fi
    if [[ -n "$counts" ]]; then
        read -r p1 f1 <<<"$counts"
        read -r p2 f2 <<<"$asan_counts"
        counts="$((p1 + p2)) $((f1 + f2))"
    fi
    if [[ $asan_status -ne 0 && $status -eq 0 ]]; then
        status=$asan_status
    fi
fi
written=$(home_written || true)
if [[ -n "$written" ]]; then
    echo "--- the tests wrote into the home folder they were given ($TESTHOME) ---"
    echo "$written"
    if [[ -n "$counts" ]]; then
        read -r p0 f0 <<<"$counts"
        counts="$p0 $((f0 + 1))"
    fi
    [[ $status -ne 0 ]] || status=1
fi
# Where the processor time went: the test programs (children of this script) and the server
# (its processes, living and ended). On a machine with few processors their sum bounds the run.
server_cpu=""
if [[ -r "$PGDIR/data/postmaster.pid" ]]; then
    pm=$(head -n 1 "$PGDIR/data/postmaster.pid")
    ticks=0
    for p in "$pm" $(pgrep -P "$pm" || true); do
        read -r -a f <"/proc/$p/stat" 2>/dev/null || continue
        ticks=$((ticks + f[13] + f[14]))
        [[ "$p" == "$pm" ]] && ticks=$((ticks + f[15] + f[16]))
    done
    server_cpu=$((ticks / $(getconf CLK_TCK)))
fi
cleanup
# times must run in this shell (a subshell has no children of its own); its last line is the
# children's user and system time as "XmY.YYYs XmY.YYYs".
times_file=$(mktemp)
times >"$times_file"
read -r child_user child_sys < <(tail -n 1 "$times_file" | sed -E 's/([0-9]+)m([0-9.]+)s/\1 \2/g' \
    | awk '{printf "%d %d\n", $1 * 60 + $2, $3 * 60 + $4}')
rm -f "$times_file"
echo "processor time: tests and build ${child_user} s user, ${child_sys} s system; server ${server_cpu:-?} s"

if [[ -n "$counts" ]]; then
    read -r passed failed <<<"$counts"
    echo "tests: $passed passed, $failed failed"
else
    echo "tests: ctest ended without a result (exit $status)"
fi
if [[ $status -ne 0 ]]; then
    exit "$status"
fi
