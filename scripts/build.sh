#!/usr/bin/env bash
# Configures (first time only) and builds the tree in build/ with CMake, Ninja and ccache.
#
#   build.sh [--type Debug|Release|RelWithDebInfo|MinSizeRel] [--dir FOLDER] [--sanitize] [ninja targets...]
#
# The build type defaults to RelWithDebInfo for a new build folder; an existing build folder keeps
# its type unless --type (or BUILD_TYPE) asks for another. Jobs: JOBS, else the number of CPUs.
# --dir builds in another folder of the tree (build/ by default); --sanitize configures it with
# AddressSanitizer and UndefinedBehaviorSanitizer (scripts/test.sh uses build-asan/ so).
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
BUILD="$ROOT/build"

type="${BUILD_TYPE:-}"
sanitize=OFF
targets=()
while [[ $# -gt 0 ]]; do
    case "$1" in
        --type) type="${2:?--type needs a build type}"; shift 2 ;;
        --type=*) type="${1#--type=}"; shift ;;
        --dir) BUILD="$ROOT/${2:?--dir needs a folder}"; shift 2 ;;
        --dir=*) BUILD="$ROOT/${1#--dir=}"; shift ;;
        --sanitize) sanitize=ON; shift ;;
        -h | --help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) targets+=("$1"); shift ;;
    esac
done
case "${type:-RelWithDebInfo}" in
    Debug | Release | RelWithDebInfo | MinSizeRel) ;;
    *) echo "build: unknown build type '$type'" >&2; exit 2 ;;
esac

for tool in cmake ninja ccache; do
    command -v "$tool" >/dev/null 2>&1 || { echo "build: $tool is missing; run scripts/install-deps.sh" >&2; exit 1; }
done

# ccache: one cache for every checkout of the tree (paths are taken relative to the checkout, so a
# fresh clone elsewhere still hits), with the sloppiness that precompiled headers need.
if [[ -z "${CCACHE_DIR:-}" ]]; then
    if [[ -n "${HOME:-}" ]] && mkdir -p "$HOME/.cache/ccache" 2>/dev/null && [[ -w "$HOME/.cache/ccache" ]]; then
        CCACHE_DIR="$HOME/.cache/ccache"
    else
        CCACHE_DIR="$ROOT/.cache/ccache"
        mkdir -p "$CCACHE_DIR"
    fi
fi
export CCACHE_DIR
export CCACHE_BASEDIR="$ROOT"
export CCACHE_NOHASHDIR=true
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_COMPRESS=true

jobs="${JOBS:-$(nproc)}"

cached_value() {
    sed -n "s/^$1:[A-Z]*=//p" "$BUILD/CMakeCache.txt" 2>/dev/null | head -n 1
}

configure=0
if [[ ! -f "$BUILD/CMakeCache.txt" || ! -f "$BUILD/build.ninja" ]]; then
    configure=1
else
    generator=$(cached_value CMAKE_GENERATOR)
    if [[ "$generator" != Ninja ]]; then
        echo "build: $BUILD was configured for '$generator', not Ninja; remove that folder and run again" >&2
        exit 1
    fi
    if [[ -n "$type" && "$(cached_value CMAKE_BUILD_TYPE)" != "$type" ]]; then
        configure=1
    fi
    current=$(cached_value TAVREL_SANITIZE)
    if [[ "${current:-OFF}" != "$sanitize" ]]; then
        configure=1
    fi
fi

if (( configure )); then
    echo "build: configuring $BUILD (${type:-RelWithDebInfo})"
    mkdir -p "$BUILD"
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE="${type:-RelWithDebInfo}" -DTAVREL_SANITIZE="$sanitize" \
        >"$BUILD/configure.log" 2>&1 \
        || { cat "$BUILD/configure.log" >&2; echo "build: cmake failed (log: $BUILD/configure.log)" >&2; exit 1; }
fi

start=$SECONDS
ninja -C "$BUILD" -j "$jobs" "${targets[@]}"
echo "build: done in $((SECONDS - start)) s ($(cached_value CMAKE_BUILD_TYPE), $jobs jobs)"
