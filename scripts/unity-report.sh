#!/usr/bin/env bash
# How the configured tree compiles in unity units: for each target, its sources and the units
# they make, and the totals of the program libraries and of the test executables.
#
#   unity-report.sh [BUILD_DIR]      (build/ by default; it must be configured)
#
# To see which names keep a folder's sources apart, run the grouping with --explain, e.g.
#   python3 cmake/unity_groups.py --explain . tst_sales_ 8 $PWD/tests/sales/*.cpp >/dev/null
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
BUILD=$(cd "${1:-$ROOT/build}" && pwd -P)

find "$BUILD" -type d -name Unity -path '*/CMakeFiles/*' | sort | while read -r dir; do
    target=$(basename "$(dirname "$dir")" .dir)
    units=$(find "$dir" -name '*.cxx' | wc -l)
    sources=$(cat "$dir"/*.cxx | grep -c '^#include "/' || true)
    printf '%-28s %4d sources %4d units\n' "$target" "$sources" "$units"
done | awk '{print} $1 ~ /^tst_/ {ts += $2; tu += $4; next} {ls += $2; lu += $4}
    END {printf "%-28s %4d sources %4d units\n%-28s %4d sources %4d units\n", "libraries and programs", ls, lu, "tests", ts, tu}'
