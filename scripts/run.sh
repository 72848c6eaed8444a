#!/usr/bin/env bash
# Builds Sonafile into build/ and starts it in its real window. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"${SONAFILE_JOBS:-$(nproc)}" --target sonafile sfdtool
exec build/sonafile "$@"
