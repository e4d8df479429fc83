#!/usr/bin/env bash
# Installs every Debian package that building, running and testing the programs need.
# Only missing packages are installed; the package lists are refreshed once, and only then.
# Runs as root, or through sudo for another user.
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build ccache lld python3
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-charts-dev qt6-translations-l10n
    qt6-tools-dev qt6-tools-dev-tools qt6-documentation-tools libqt6sql6-sqlite
    libsodium-dev pkg-config libsqlite3-dev libpq-dev libxlsxwriter-dev
    fonts-noto-cjk
    postgresql postgresql-contrib sqlite3
    xvfb xauth libgl1-mesa-dev
)

# One query for all; a package dpkg has never heard of is simply absent from the answer.
installed=" $(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${PACKAGES[@]}" 2>/dev/null \
    | awk '$2 == "installed" { printf "%s ", $1 }' || true) "
missing=()
for pkg in "${PACKAGES[@]}"; do
    [[ "$installed" == *" $pkg "* ]] || missing+=("$pkg")
done

if [[ ${#missing[@]} -eq 0 ]]; then
    exit 0
fi

echo "install-deps: installing ${missing[*]}"

SUDO=()
if [[ $(id -u) -ne 0 ]]; then
    if command -v sudo >/dev/null 2>&1; then
        echo "install-deps: not running as root; using sudo"
        SUDO=(sudo)
    else
        echo "install-deps: these packages are missing and installing them needs root: ${missing[*]}" >&2
        echo "install-deps: as root, run: apt-get update && apt-get install ${missing[*]}" >&2
        exit 1
    fi
fi

log=$(mktemp "${TMPDIR:-/tmp}/tavrel-apt.XXXXXX")
trap 'rm -f "$log"' EXIT

apt() {
    if ! "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q -y \
            -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold "$@" >>"$log" 2>&1; then
        tail -n 40 "$log" >&2
        echo "install-deps: apt-get $1 failed" >&2
        exit 1
    fi
}

apt update
apt install "${missing[@]}"
echo "install-deps: done"
