#!/bin/bash
# Runs one libFuzzer campaign on a target of the fuzz build.
#
#   fuzz/campaign.sh <target> <corpus-name> [seconds]
#
# <target> is the target's name (tessarin_records_fuzz), found under
# build-fuzz/. The stored corpus fuzz/corpus/<corpus-name>/ is read, never
# written: new inputs go to build-fuzz/campaign/<corpus-name>/new/, findings
# to build-fuzz/campaign/<corpus-name>/artifacts/, the fuzzer's log to
# build-fuzz/campaign/<corpus-name>/fuzz-0.log. One job, so that a shared
# machine keeps its cores.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=${TESSARIN_FUZZ_BUILD:-$source_dir/build-fuzz}
target=$1
name=$2
seconds=${3:-600}
binary=$(find "$build/fuzz" -type f -name "$target" -perm -u+x | head -n 1)
if [ -z "$binary" ]; then
  echo "no $target under $build: build it first (ninja -C $build $target)" >&2
  exit 1
fi
work=$build/campaign/$name
mkdir -p "$work/new" "$work/artifacts"
cd "$work"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$source_dir/tests/lsan.supp
"$binary" -jobs=1 -workers=1 -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
  -artifact_prefix="$work/artifacts/" "$work/new" "$source_dir/fuzz/corpus/$name"
# libFuzzer's final lines: executions, coverage, and what was found.
grep -E '^#[0-9]+.*DONE|^Done|stat::' "$work/fuzz-0.log" || true
ls "$work/artifacts"
