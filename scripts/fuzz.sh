#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one on its seed
# corpus for a while (default 60 seconds each):
#   scripts/fuzz.sh [seconds] [target...]
# Without target names every target runs. ZX_FUZZ_PARALLEL=N runs N targets
# at once (one core each; default 1). A summary line per target gives its
# executions and the coverage it reached (libFuzzer's final figures).
# Fails when a target finds a crash, a leak or a hang; the input that caused
# it and the target's output stay in a temporary directory the run names, so
# nothing is written into the tree. ZX_JOBS caps the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
seconds=${1:-60}
shift || true
parallel=${ZX_FUZZ_PARALLEL:-1}
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DZX_BUILD_TESTS=OFF
# Only the fuzz targets and what they link: the rest of the tree is built and
# tested by scripts/test.sh.
if [ $# -gt 0 ]; then
  targets=("$@")
else
  mapfile -t targets < <(cmake --build build-fuzz --target help | sed -n 's/^\(fuzz_[A-Za-z0-9_]*\): phony$/\1/p')
fi
if [ ${#targets[@]} -eq 0 ]; then
  echo "No fuzz target is defined"
  exit 1
fi
cmake --build build-fuzz --parallel "${ZX_JOBS:-$(nproc)}" --target "${targets[@]}"

# Each target's findings directory keeps its output and, when it found a
# fault, the input; it goes when the target ran clean.
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

run_target() {
  local name=$1 corpus findings status=0
  corpus=$(mktemp -d)
  findings=$(mktemp -d "${TMPDIR:-/tmp}/$name-findings.XXXXXX")
  cp -r "fuzz/corpus/$name/." "$corpus/" 2>/dev/null || true
  "build-fuzz/fuzz/$name" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$findings/" \
    "$corpus" >"$findings/output.txt" 2>&1 || status=$?
  rm -rf "$corpus"
  echo "$status $findings" >"$results/$name"
  echo "-- $name done"
}

# "executions N, coverage C": the run's final statistics.
summary() {
  local output=$1 executions coverage
  executions=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$output" | tail -n 1)
  coverage=$(grep -o 'cov: [0-9]*' "$output" | tail -n 1 | cut -d' ' -f2)
  echo "executions ${executions:-?}, coverage ${coverage:-?}"
}

echo "== ${#targets[@]} targets for ${seconds}s each, $parallel at a time"
for name in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do
    wait -n || true
  done
  echo "-- $name started"
  run_target "$name" &
done
wait

failed=()
for name in "${targets[@]}"; do
  read -r status findings <"$results/$name"
  if [ "$status" -eq 0 ]; then
    echo "$name: ok, $(summary "$findings/output.txt")"
    rm -rf "$findings"
  else
    tail -n 40 "$findings/output.txt"
    echo "$name: FOUND A FAULT, $(summary "$findings/output.txt"); its input and output are in $findings"
    failed+=("$name")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzz targets with findings: ${failed[*]}"
  exit 1
fi
echo "${#targets[@]} fuzz targets ran ${seconds}s each without a finding"
