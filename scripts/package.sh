#!/usr/bin/env bash
# Builds the Debian package build/package/luvora_<version>_<arch>.deb: a release build of the two
# programs (with ccache where it is installed), the user guide and the icons, then "cpack -G DEB".
# Installs what the package build needs with apt-get first (run as root, as scripts/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
# The guide's converter, the icon renderer and the tools of dpkg-shlibdeps.
packages=(python3-markdown librsvg2-bin dpkg-dev file)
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
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
build=build/package
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DLUVORA_TESTS=OFF -DLUVORA_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" --target luvora luvora-cli
rm -f "$build"/luvora_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/luvora_*.deb
