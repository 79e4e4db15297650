#!/usr/bin/env bash
# Runs the batch tool's output commands on the sample regatta and on the large synthetic regatta and
# compares every file they write with what an earlier build wrote, byte for byte. For a change that
# must not change behaviour (a clean-up, a move):
#   scripts/compare-outputs.sh OLD/luvora-cli NEW/luvora-cli MAKE_REGATTA [WORKDIR]
# MAKE_REGATTA is bench/make_regatta of either build (it only writes the input). Both tools run
# with the wall clock held at one moment (a preloaded clock_gettime), so that the "Stand:" lines
# and the PDFs' creation dates are the same.
set -euo pipefail
if [[ $# -lt 3 ]]; then
    echo "Aufruf: $0 ALT/luvora-cli NEU/luvora-cli MAKE_REGATTA [ARBEITSORDNER]" >&2
    exit 2
fi
make_regatta=$(realpath "$3")
work=${4:-$(mktemp -d)}
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$work"
work=$(realpath "$work")
# Each tool keeps its settings file (and looks for the club and boat master files) beside itself:
# copies in folders of their own start both from the same empty settings.
rm -rf "$work/old-bin" "$work/new-bin"
mkdir -p "$work/old-bin" "$work/new-bin"
cp "$1" "$work/old-bin/luvora-cli"
cp "$2" "$work/new-bin/luvora-cli"
# The club and boat master files beside the old tool, where there are any, go beside both.
for master in "$(dirname "$(realpath "$1")")"/{Clubs,Boote}-*.db*; do
    [[ -f $master ]] && cp "$master" "$work/old-bin/" && cp "$master" "$work/new-bin/"
done
old="$work/old-bin/luvora-cli"
new="$work/new-bin/luvora-cli"

cat >"$work/fixedclock.c" <<'EOF_C'
#define _GNU_SOURCE
#include <sys/syscall.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>
static const time_t fixed = 1760000000; /* 9 Oct 2025 */
int clock_gettime(clockid_t id, struct timespec* ts)
{
    if (id == CLOCK_REALTIME || id == CLOCK_REALTIME_COARSE) {
        ts->tv_sec = fixed;
        ts->tv_nsec = 0;
        return 0;
    }
    return (int)syscall(SYS_clock_gettime, id, ts);
}
int gettimeofday(struct timeval* tv, void* tz)
{
    (void)tz;
    tv->tv_sec = fixed;
    tv->tv_usec = 0;
    return 0;
}
time_t time(time_t* t)
{
    if (t)
        *t = fixed;
    return fixed;
}
EOF_C
cc -shared -fPIC -O2 -o "$work/fixedclock.so" "$work/fixedclock.c"
export LD_PRELOAD="$work/fixedclock.so"
# Fonts are embedded in the order of a hash table: a fixed seed gives the same order in every run.
export QT_HASH_SEED=0
# A sanitizer build wants its runtime first; the clock comes before it here.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0:detect_leaks=0"

# The inputs, made once: the sample imported from its exchange file, and the large regatta.
rm -rf "$work/input"
mkdir -p "$work/input/sample" "$work/input/gross"
"$old" import-csv "$root/data/sample/Beispiel.csv" "$work/input/sample/Beispiel.R04" >/dev/null
"$make_regatta" "$work/input/gross/Gross.R04"

text_types=(11 12 13 14 21 22 23 24 26 233 235 238 240 245 246 248 249 250)
html_types=(12 233 235 238 240 245 246 249 250)
pdf_types=(11 12 13 14 21 22 23 24 26 233 235 238 240 245 246 249 250)

run_all() { # cli outdir
    local cli=$1 out=$2 name group
    rm -rf "$out"
    mkdir -p "$out"
    for name in ${COMPARE_REGATTAS:-sample gross}; do
        cp -r "$work/input/$name" "$out/$name"
        group=$(ls "$out/$name"/*.R04)
        local o="$out/$name/out"
        mkdir -p "$o"
        "$cli" --yes score "$group" --json "$o/score.json" >"$o/score.txt" 2>&1 || echo "exit $?" >>"$o/score.txt"
        "$cli" export-csv "$group" "$o/export.csv" >"$o/export.txt" 2>&1 || echo "exit $?" >>"$o/export.txt"
        for t in "${text_types[@]}"; do
            "$cli" list "$group" --type "$t" --text "$o/text-$t" >"$o/text-$t.log" 2>&1 || echo "exit $?" >>"$o/text-$t.log"
        done
        "$cli" list "$group" --type 131 --race 1 --text "$o/text-131" >"$o/text-131.log" 2>&1 || true
        "$cli" list "$group" --type 245 --lang en --text "$o/text-245-en" >"$o/text-245-en.log" 2>&1 || true
        for t in "${html_types[@]}"; do
            "$cli" list "$group" --type "$t" --html "$o/html-$t" >"$o/html-$t.log" 2>&1 || echo "exit $?" >>"$o/html-$t.log"
        done
        "$cli" list "$group" --type 131 --race 2 --html "$o/html-131" >"$o/html-131.log" 2>&1 || true
        for t in "${pdf_types[@]}"; do
            "$cli" print "$group" --type "$t" --pdf "$o/print-$t.pdf" >"$o/print-$t.log" 2>&1 || echo "exit $?" >>"$o/print-$t.log"
        done
        "$cli" print "$group" --type 131 --race 1 --pdf "$o/print-131.pdf" >"$o/print-131.log" 2>&1 || true
        "$cli" print "$group" --type 25 --race 1 --pdf "$o/print-25.pdf" >"$o/print-25.log" 2>&1 || true
        # The scored group itself, as its exchange file after the scoring run saved it.
        "$cli" export-csv "$group" "$o/after-score.csv" >/dev/null 2>&1 || true
        local f
        # Paths of the working folder appear in the messages; make them the same for both runs.
        grep -rlF "$out" "$o" 2>/dev/null | while read -r f; do sed -i "s#$out#OUT#g" "$f"; done
    done
}

run_all "$old" "$work/old"
run_all "$new" "$work/new"
files=$(cd "$work/old" && find . -path '*/out/*' -type f | wc -l)
if diff -r "$work/old" "$work/new" --exclude='*.R04' --exclude='*.R0?' --exclude='*.lck' -q; then
    echo "gleich: $files Dateien ($work)"
else
    echo "UNTERSCHIEDLICH ($work)" >&2
    exit 1
fi
