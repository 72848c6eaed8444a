#!/usr/bin/env bash
# Builds everything into build/ and runs every test on the headless host. SONAFILE_JOBS sets
# how many compilers and tests run at once (all cores by default).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"${SONAFILE_JOBS:-$(nproc)}"
cd build && ctest --output-on-failure -j"${SONAFILE_JOBS:-$(nproc)}"
