#!/usr/bin/env bash
# Installs what is missing, builds Luvora and runs the main job: the sample regatta is made into a
# regatta file group under out/, shown by the batch tool, scored and printed as results tables.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DLUVORA_TESTS=OFF >/dev/null
cmake --build build/release -j"$(nproc)"
mkdir -p out
cli=build/release/src/cli/luvora-cli
rm -f out/Beispiel.* out/Beispiel-Ergebnisse.json out/Beispiel-Ergebnisse.pdf
"$cli" import-csv data/sample/Beispiel.csv out/Beispiel.R04
"$cli" info out/Beispiel.R04
"$cli" score out/Beispiel.R04 --json out/Beispiel-Ergebnisse.json
# The result pages of every class, for the club's web site.
rm -rf out/html
"$cli" list out/Beispiel.R04 --type 245 --html out/html
# The printed 6-race result lists of every class, one PDF for the notice board.
"$cli" print out/Beispiel.R04 --type 245 --pdf out/Beispiel-Ergebnisse.pdf
