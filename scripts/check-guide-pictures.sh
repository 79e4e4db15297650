#!/bin/sh
# check-guide-pictures.sh GUIDE_SHOTS SOURCE_DIR OUT_DIR: takes the guide's pictures afresh and checks
# that every picture a chapter of docs/handbuch shows was taken, and is in docs/handbuch/bilder.
set -eu
shots=$1 source=$2 out=$3
rm -rf "$out"
"$shots" "$source/data/sample/Beispiel.csv" "$out" >/dev/null
missing=0
for name in $(grep -ho 'bilder/[A-Za-z0-9_-]*\.png' "$source"/docs/handbuch/*.md | sort -u); do
    if [ ! -s "$out/${name#bilder/}" ]; then
        echo "$name: the program does not take this picture" >&2
        missing=1
    fi
    if [ ! -s "$source/docs/handbuch/$name" ]; then
        echo "$name: not in docs/handbuch (scripts/guide-shots.sh)" >&2
        missing=1
    fi
done
exit $missing
