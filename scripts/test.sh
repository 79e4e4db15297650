#!/usr/bin/env bash
# Installs what is missing, checks the formatting and that no system-specific code is outside the
# platform layer, builds everything (tests with AddressSanitizer and
# UndefinedBehaviorSanitizer, warnings as errors, benchmarks compiled), runs all tests, then builds,
# installs and checks the Debian package (not with LUVORA_PACKAGE=0).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
echo "== formatting"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
echo "== portability"
./scripts/check-portable.sh
echo "== build"
cmake -S . -B build/ci -DCMAKE_BUILD_TYPE=Debug -DLUVORA_WERROR=ON -DLUVORA_SANITIZE=ON -DLUVORA_BENCH=ON >/dev/null
cmake --build build/ci -j"$(nproc)"
echo "== tests"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/cmake/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/ci --output-on-failure -j"$(nproc)"
# The Debian package: a release build of the two programs in build/package (apart from the Debug
# build above), installed into this machine and checked there (scripts/package-check.sh). Without
# ccache it took 9 to 13 minutes of CPU here, some 5 to 7 minutes on two cores; LUVORA_PACKAGE=0
# leaves it out.
if [ "${LUVORA_PACKAGE:-1}" = 1 ]; then
    echo "== package"
    ./scripts/package-check.sh
fi
