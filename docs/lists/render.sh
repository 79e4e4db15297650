#!/usr/bin/env bash
# Renders the reference pages of the race office's lists from the sample regatta:
#   docs/lists/render.sh [BUILD_DIR]   (default build/ci; needs pdftoppm)
set -euo pipefail
cd "$(dirname "$0")"
CLI="$(realpath "../../${1:-build/ci}/src/cli/luvora-cli")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
"$CLI" import-csv ../../data/sample/Beispiel.csv "$work/Beispiel.R04" >/dev/null
print() { # name, then the options of `print`
    local name=$1
    shift
    "$CLI" --yes print "$work/Beispiel.R04" "$@" --pdf "$work/$name.pdf" >/dev/null
    pdftoppm -png -r 60 -f 1 -l 1 "$work/$name.pdf" "$work/$name"
    mv "$work/$name"-1.png "$name.png"
}
print checkin-11 --type 11 --class 1 --class 2 --leerzeilen 5
print start-21 --type 21 --class 1 --leerzeilen 5
print finish-22 --type 22 --class 1 --class 2
print entries-12 --type 12 --class 2 --drucken-von bootstyp
print fees-14 --type 14
print prizes-249 --type 249 --class 2 --boote drittel
# The receipt takes the organiser from the program's settings: a settings file of its own.
mkdir -p "$work/config/Luvora"
printf '[Club]\r\nAbkuerzung=SCM\r\nName=Segel-Club Mustersee e.V.\r\nOrt=12345 Musterstadt\r\n' \
    >"$work/config/Luvora/luvora.ini"
XDG_CONFIG_HOME="$work/config" print receipt-15 --type 15 --entries "00      4585GER&&&0500,00     53184GER&&&0200"
