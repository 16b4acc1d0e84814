#!/usr/bin/env bash
# Fuzzes the readers of outside input (the preferences store, the release record, the screenshot input
# script) with libFuzzer: builds the targets with clang under AddressSanitizer and UBSan, then runs all
# of them at once for SECONDS each (default 60) over a working copy of their seed corpora in fuzz/corpus/.
# Prints the executions per target; an input that broke a target is left in build-fuzz/findings/.
# Not part of scripts/test.sh: it runs for minutes. Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/fuzz.sh [SECONDS]   (a whole number of seconds, 1 or more)" >&2
  exit 2
fi

# The build's own packages, then clang with libFuzzer and the sanitizer runtimes.
bash scripts/deps.sh
bash scripts/apt-install.sh clang libclang-rt-14-dev

targets=(preferences release_record input_script)
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTILEWICK_FUZZ=ON -DTILEWICK_TESTS=OFF -DTILEWICK_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

work=build-fuzz/run
rm -rf "$work"
pids=()
for target in "${targets[@]}"; do
  mkdir -p "$work/$target/corpus" "build-fuzz/findings/$target"
  cp fuzz/corpus/"$target"/* "$work/$target/corpus/"
  # New inputs go to the working copy; the seeds in the repository stay as they are.
  "build-fuzz/bin/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="build-fuzz/findings/$target/" "$work/$target/corpus" \
    >"$work/$target/log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  status=0
  wait "${pids[$i]}" || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$target/log" | tail -1)
  if [ "$status" -eq 0 ]; then
    echo "fuzz_$target: ${runs:-?} executions in ${seconds} s, no finding"
  else
    failed=1
    echo "fuzz_$target: FINDING after ${runs:-?} executions (exit $status); input in build-fuzz/findings/$target/"
    grep -m 20 -E "ERROR|SUMMARY|property broken|runtime error" "$work/$target/log" || true
  fi
done
exit "$failed"
