#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs one of them, or all three at
# once, on its seed corpus in fuzz/corpus/ (new inputs go to build-fuzz/corpus/, findings to
# build-fuzz/findings/). Usage: scripts/fuzz.sh [loader|profile|script|all] [seconds, default 600]
set -euo pipefail
cd "$(dirname "$0")/.."
target="${1:-all}"
seconds="${2:-600}"
scripts/setup.sh
missing=()
for p in clang libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSONAFILE_FUZZ=ON >/dev/null
targets=(loader profile script)
[ "$target" = all ] || targets=("$target")
cmake --build build-fuzz -j"${SONAFILE_JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"
mkdir -p build-fuzz/findings
pids=()
for t in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$t"
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "build-fuzz/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len=300000 -timeout=10 -rss_limit_mb=1024 \
      -artifact_prefix="build-fuzz/findings/$t-" -print_final_stats=1 \
      "build-fuzz/corpus/$t" "fuzz/corpus/$t" >"build-fuzz/fuzz_$t.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then r=ok; else r=FAILED; status=1; fi
  t="${targets[$i]}"
  echo "$t: $r; $(grep -E '^stat::number_of_executed_units' "build-fuzz/fuzz_$t.log" | tail -1) (log: build-fuzz/fuzz_$t.log)"
done
exit $status
