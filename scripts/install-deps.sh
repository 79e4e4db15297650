#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need (run as root).
set -euo pipefail
packages=(build-essential cmake pkg-config qt6-base-dev qt6-translations-l10n libsqlite3-dev libsimpleini-dev
          libxlsxwriter-dev libgtest-dev libgmock-dev googletest libbenchmark-dev fonts-liberation2 poppler-utils unzip
          clang-format)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
