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
# machine keeps its cores. Without seconds the target's own campaign length
# from the table below is used.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=${TESSARIN_FUZZ_BUILD:-$source_dir/build-fuzz}
target=$1
name=$2

# Per target: the longest input its harness reads (libFuzzer would otherwise
# stay near the sizes of the stored corpus), whether it is a slow GUI target
# that must be given long inputs from the start instead of growing them a
# run at a time (-len_control=0), and its campaign length in seconds.
#   target                         max_len  slow  seconds
read -r max_len slow default_seconds < <(case $target in
  tessarin_records_fuzz)          echo 65536  0  600 ;;  # one schema byte and a record body
  tessarin_replies_fuzz)          echo 16384  0  600 ;;  # reader byte, codes, a reply body
  tessarin_timestamp_fuzz)        echo 256    0  600 ;;  # one timestamp text
  tessarin_storeddatetime_fuzz)   echo 256    0  600 ;;  # one stored date-time text
  tessarin_timezone_table_fuzz)   echo 65536  0  600 ;;  # a whole time-zone table
  tessarin_keyreaders_fuzz)       echo 16384  0  600 ;;  # choice, moment, a record body
  tessarin_handshakereply_fuzz)   echo 16384  0  600 ;;  # a log-on reply with its 26 pairs
  tessarin_reply_fuzz)            echo 100000 0  600 ;;  # a frame, read up to 100000 bytes
  tessarin_serverreplies_fuzz)    echo 32768  1  900 ;;  # a script of replies, 64 KiB each at most
  tessarin_servicerouter_fuzz)    echo 16384  0  600 ;;  # a request and a reply body
  tessarin_spellcheck_fuzz)       echo 4096   1  900 ;;  # 2048 UTF-16 units
  tessarin_textreader_fuzz)       echo 32768  1  900 ;;  # a stored message's HTML
  tessarin_editorpaste_fuzz)      echo 32768  1  900 ;;  # a pasted text, HTML, ODF or PNG
  tessarin_transfer_fuzz)         echo 8192   0  600 ;;  # a dropped or pasted record
  tessarin_urldrop_fuzz)          echo 8192   0  600 ;;  # a uri-list of addresses of 2000 characters
  tessarin_documentbody_fuzz)     echo 32768  0  600 ;;  # a stored document's HTML
  tessarin_windowreplies_fuzz)    echo 65536  1  1800 ;; # a script of steps and its replies
  tessarin_windowhandlers_fuzz)   echo 65536  1  900 ;;  # one reply body for one handler
  *)                              echo 4096   0  600 ;;
esac)
seconds=${3:-$default_seconds}
length_options=(-max_len="$max_len")
if [ "$slow" = 1 ]; then
  length_options+=(-len_control=0)
fi

binary=$(find "$build/fuzz" -type f -name "$target" -perm -u+x | head -n 1)
if [ -z "$binary" ]; then
  echo "no $target under $build: build it first (ninja -C $build $target)" >&2
  exit 1
fi
work=$build/campaign/$name
mkdir -p "$work/new" "$work/artifacts"
cd "$work"
# The options of the test command (scripts/run-tests.sh).
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$source_dir/tests/lsan.supp
"$binary" -jobs=1 -workers=1 -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
  "${length_options[@]}" -artifact_prefix="$work/artifacts/" "$work/new" "$source_dir/fuzz/corpus/$name"
# libFuzzer's first and final lines: executions, coverage, and what was found.
grep -E '^#[0-9]+.*(INITED|DONE)|^Done|stat::' "$work/fuzz-0.log" || true
ls "$work/artifacts"
