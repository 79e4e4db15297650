#!/usr/bin/env bash
# Takes the pictures of the user guide afresh (the window program shows the sample regatta
# offscreen) into docs/handbuch/bilder. Builds the tool in build/ci when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${LUVORA_BUILD:-build/ci}
cmake --build "$build" --target guide_shots -j"$(nproc)" >/dev/null
QT_QPA_PLATFORM=offscreen "$build/tools/guide_shots" data/sample/Beispiel.csv docs/handbuch/bilder
