#!/usr/bin/env bash
# Builds the Debian package (scripts/package.sh), installs it into this machine with apt-get (run as
# root) and checks the installed programs on the installed sample regatta.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/package.sh
deb=$(ls build/package/luvora_*.deb)
echo "== installing $deb"
export DEBIAN_FRONTEND=noninteractive
# --reinstall: a machine that kept an earlier build of the same version gets this one; on a machine
# without it, it is a plain install.
apt-get install -y -qq --no-install-recommends --reinstall "./$deb" >/dev/null
echo "== installed programs"
test "$(command -v luvora)" = /usr/bin/luvora
test "$(command -v luvora-cli)" = /usr/bin/luvora-cli
luvora-cli --version
luvora --version
# The installed sample is read-only (a group is locked and worked on beside itself): the check
# works on a copy, as the window program does at its first start.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r /usr/share/luvora/Beisp-Daten "$work/"
HOME="$work" luvora-cli info "$work/Beisp-Daten/Beispiel.R04" | tee "$work/info.txt"
grep -q "Herbstpokal am Mustersee" "$work/info.txt"
test -f /usr/share/luvora/Hilfe/regattatag.html
test -f /usr/share/applications/luvora.desktop
echo "== package checked"
