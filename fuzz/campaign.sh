#!/bin/bash
# Runs libFuzzer campaigns on the targets of the fuzz build.
#
#   fuzz/campaign.sh <target> <corpus-name> [seconds]   one target
#   fuzz/campaign.sh --all [seconds]                    every target in turn
#   fuzz/campaign.sh --list                             the targets and corpora
#
# <target> is the target's name (tessarin_records_fuzz), found under
# build-fuzz/. The stored corpus fuzz/corpus/<corpus-name>/ is read, never
# written: new inputs go to build-fuzz/campaign/<corpus-name>/new/, findings
# to build-fuzz/campaign/<corpus-name>/artifacts/, the fuzzer's log to
# build-fuzz/campaign/<corpus-name>/fuzz-0.log. One job, so that a shared
# machine keeps its cores. Without seconds each target's own campaign length
# from the table below is used. A finding ends that target's run only: it is
# kept with its artifacts, the next target runs, and the summary of every
# target is printed at the end. The exit status is 1 when anything was found
# or a target could not run; a slow unit is named in the summary as a hint.
set -uo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=${TESSARIN_FUZZ_BUILD:-$source_dir/build-fuzz}

# Per target: its stored corpus, the longest input its harness reads
# (libFuzzer would otherwise stay near the sizes of the stored corpus),
# whether it is a slow GUI target that must be given long inputs from the
# start instead of growing them a run at a time (-len_control=0), the
# seconds one input may take before it counts as a finding, and its campaign
# length in seconds. The targets that hand a stored body to the toolkit take
# bodies as long as a document may be stored (DocumentEditorView's
# MaximumBodySize, 1 MiB), where a cost that grows faster than the body
# shows; and a body that takes more than a few seconds is a finding there,
# not a hint, since a reader waits for it on the GUI thread.
#  target                        corpus          max_len timeout slow seconds
table=$(cat <<'EOF'
tessarin_records_fuzz            records         65536   30  0  600
tessarin_replies_fuzz            replies         16384   30  0  600
tessarin_timestamp_fuzz          timestamp       256     30  0  600
tessarin_storeddatetime_fuzz     storeddatetime  256     30  0  600
tessarin_timezone_table_fuzz     timezone-table  65536   30  0  600
tessarin_keyreaders_fuzz         keyreaders      16384   30  0  600
tessarin_handshakereply_fuzz     handshakereply  16384   30  0  600
tessarin_reply_fuzz              reply           100000  30  0  600
tessarin_serverreplies_fuzz      serverreplies   32768   30  1  900
tessarin_servicerouter_fuzz      servicerouter   16384   30  0  600
tessarin_spellcheck_fuzz         spellcheck      4096    30  1  900
tessarin_textreader_fuzz         textreader      1048576 10  1  900
tessarin_editorpaste_fuzz        editorpaste     1048577 10  1  900
tessarin_transfer_fuzz           transfer        8192    30  0  600
tessarin_messagedrop_fuzz        messagedrop     8192    30  0  600
tessarin_urldrop_fuzz            urldrop         8192    30  0  600
tessarin_documentbody_fuzz       documentbody    1048576 10  1  900
tessarin_windowreplies_fuzz      windowreplies   65536   30  1  1800
tessarin_windowhandlers_fuzz     windowhandlers  1179648 10  1  900
EOF
)
# What the inputs are, by target:
#   records: one schema byte and a record body; replies: reader byte, codes,
#   a reply body; timestamp, storeddatetime: one text; timezone-table: a
#   whole table; keyreaders: choice, moment, a record body; handshakereply: a
#   log-on reply with its 26 pairs; reply: a frame, read up to 100000 bytes;
#   serverreplies: a script of replies; servicerouter: a request and a reply
#   body; spellcheck: 2048 UTF-16 units; textreader, documentbody: a stored
#   body's HTML; editorpaste: a choice byte and a pasted text, HTML, ODF or
#   PNG; transfer,
#   messagedrop: a dropped or pasted record; urldrop: a uri-list;
#   windowreplies: a script of steps and its replies, each up to 65535 bytes;
#   windowhandlers: six bytes, a request body of up to 65535 bytes and one
#   reply body for one handler, which may hold a whole document body.

export QT_QPA_PLATFORM=offscreen
# The options of the test command (scripts/run-tests.sh).
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$source_dir/tests/lsan.supp

summary=()
troubled=0

# Runs one target; never ends the script, whatever the target does.
run_one() {
  local target=$1 name=$2 seconds=${3:-}
  local row max_len timeout slow default_seconds
  row=$(awk -v t="$target" '$1 == t { print $3, $4, $5, $6 }' <<<"$table")
  if [ -z "$row" ]; then
    summary+=("$target: not in the campaign table")
    troubled=1
    return
  fi
  read -r max_len timeout slow default_seconds <<<"$row"
  seconds=${seconds:-$default_seconds}
  local length_options=(-max_len="$max_len")
  if [ "$slow" = 1 ]; then
    length_options+=(-len_control=0)
  fi
  local binary
  binary=$(find "$build/fuzz" -type f -name "$target" -perm -u+x 2>/dev/null | head -n 1)
  if [ -z "$binary" ]; then
    echo "no $target under $build: build it first (ninja -C $build $target)" >&2
    summary+=("$target: not built")
    troubled=1
    return
  fi
  local work=$build/campaign/$name
  mkdir -p "$work/new" "$work/artifacts"
  local status=0
  (cd "$work" && "$binary" -jobs=1 -workers=1 -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=4096 \
    -print_final_stats=1 "${length_options[@]}" -artifact_prefix="$work/artifacts/" "$work/new" \
    "$source_dir/fuzz/corpus/$name" </dev/null) || status=$?
  # libFuzzer's first and final lines: executions, coverage, and what was found.
  local lines findings hints
  lines=$(grep -E '^#[0-9]+.*(INITED|DONE)|^Done|stat::' "$work/fuzz-0.log" 2>/dev/null || true)
  # A slow unit is only a hint: the input took longer than libFuzzer's report
  # threshold but within the target's time-out, past which it is a finding.
  findings=$(ls "$work/artifacts" | grep -v '^slow-unit-' || true)
  hints=$(ls "$work/artifacts" | grep '^slow-unit-' || true)
  summary+=("$target ($name, ${seconds}s, exit $status):")
  if [ -n "$lines" ]; then
    summary+=("$lines")
  fi
  if [ -n "$findings" ]; then
    summary+=("  found, kept in $work/artifacts:" "$(sed 's/^/    /' <<<"$findings")")
  fi
  if [ -n "$hints" ]; then
    summary+=("  slow units (a hint, not a finding), kept in $work/artifacts:" "$(sed 's/^/    /' <<<"$hints")")
  fi
  if [ "$status" != 0 ] || [ -n "$findings" ]; then
    troubled=1
  fi
}

case ${1:-} in
  --list)
    awk '{ print $1, $2 }' <<<"$table"
    exit 0
    ;;
  --all)
    while read -r target name _; do
      run_one "$target" "$name" "${2:-}"
    done <<<"$table"
    ;;
  "")
    echo "usage: $0 <target> <corpus-name> [seconds] | --all [seconds] | --list" >&2
    exit 2
    ;;
  *)
    run_one "$1" "${2:?usage: $0 <target> <corpus-name> [seconds]}" "${3:-}"
    ;;
esac

echo "== campaign summary =="
printf '%s\n' "${summary[@]}"
exit "$troubled"
