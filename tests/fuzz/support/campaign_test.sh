#!/bin/bash
# The campaign script against a build of stand-ins for the fuzz targets: each
# stand-in writes the log libFuzzer writes and records how it was called; one
# of them finds something.
#
#   campaign_test.sh <source dir> <scratch dir>
set -euo pipefail
source_dir=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch/build/fuzz"
fail() { echo "FAIL: $*" >&2; exit 1; }

# Every fuzz target the build makes is in the campaign's table, with a corpus.
listed=$("$source_dir/fuzz/campaign.sh" --list)
built=$(grep -rhoE 'tessarin_fuzz\((tessarin_[a-z_]+_fuzz)' "$source_dir/fuzz" --include=CMakeLists.txt \
  | sed 's/tessarin_fuzz(//' | sort -u)
[ -n "$built" ] || fail "no fuzz targets found in $source_dir/fuzz"
for target in $built; do
  corpus=$(awk -v t="$target" '$1 == t { print $2 }' <<<"$listed")
  [ -n "$corpus" ] || fail "$target is not in the campaign table"
  [ -d "$source_dir/fuzz/corpus/$corpus" ] || fail "$target's corpus $corpus is not stored"
done

# Stand-ins: the first target of the table finds a crash; the document-body
# target only notes a slow unit.
first=$(head -n 1 <<<"$listed" | cut -d' ' -f1)
hinting=tessarin_documentbody_fuzz
for target in $built; do
  cat >"$scratch/build/fuzz/$target" <<STANDIN
#!/bin/bash
echo "\$*" > "$scratch/$target.args"
prefix=
for arg in "\$@"; do
  case \$arg in -artifact_prefix=*) prefix=\${arg#-artifact_prefix=} ;; esac
done
echo "#2 INITED cov: 1 ft: 1" > fuzz-0.log
if [ "$target" = "$first" ]; then
  echo finding > "\${prefix}crash-0001"
  echo "==1== ERROR: libFuzzer: deadly signal" >> fuzz-0.log
  exit 77
fi
if [ "$target" = "$hinting" ]; then
  echo slow > "\${prefix}slow-unit-0002"
fi
echo "Done 10 runs in 1 second(s)" >> fuzz-0.log
STANDIN
  chmod +x "$scratch/build/fuzz/$target"
done

status=0
output=$(TESSARIN_FUZZ_BUILD="$scratch/build" "$source_dir/fuzz/campaign.sh" --all 1 2>&1) || status=$?
[ "$status" = 1 ] || fail "a campaign with a finding ended with $status, not 1:
$output"
grep -q '== campaign summary ==' <<<"$output" || fail "no summary after a finding:
$output"
for target in $built; do
  [ -f "$scratch/$target.args" ] || fail "$target did not run after the finding in $first"
  grep -q "^$target " <<<"$output" || fail "the summary leaves out $target:
$output"
done
corpus=$(awk -v t="$first" '$1 == t { print $2 }' <<<"$listed")
[ -f "$scratch/build/campaign/$corpus/artifacts/crash-0001" ] || fail "the finding of $first was not kept"
grep -q "crash-0001" <<<"$output" || fail "the summary does not name the finding:
$output"

# The slow GUI targets are given long inputs from the start.
for target in tessarin_documentbody_fuzz tessarin_textreader_fuzz tessarin_windowreplies_fuzz; do
  grep -q -- '-len_control=0' "$scratch/$target.args" || fail "$target is not run as a slow target"
done
grep -q -- '-max_len=8192' "$scratch/tessarin_messagedrop_fuzz.args" || fail "the message-drop target runs on defaults"

# The targets that hand a stored body to the toolkit take bodies as long as
# a document may be, and an input that takes seconds is a finding there.
stored=$(sed -nE 's/.*MaximumBodySize = ([0-9]+);.*/\1/p' "$source_dir/product/client/view/documenteditorview.h")
[ -n "$stored" ] || fail "the stored body's limit was not found"
for target in tessarin_documentbody_fuzz tessarin_textreader_fuzz tessarin_editorpaste_fuzz \
  tessarin_windowhandlers_fuzz; do
  max_len=$(grep -oE -- '-max_len=[0-9]+' "$scratch/$target.args" | cut -d= -f2)
  [ "${max_len:-0}" -ge "$stored" ] || fail "$target reads at most ${max_len:-its default} bytes, less than a body of $stored"
  timeout=$(grep -oE -- '-timeout=[0-9]+' "$scratch/$target.args" | cut -d= -f2)
  [ -n "$timeout" ] && [ "$timeout" -le 10 ] || fail "$target gives an input ${timeout:-the default} seconds"
done

# One target alone, without a finding, ends well and prints its summary; a
# slow unit is named there as a hint.
status=0
output=$(TESSARIN_FUZZ_BUILD="$scratch/build" "$source_dir/fuzz/campaign.sh" tessarin_documentbody_fuzz \
  documentbody 1 2>&1) || status=$?
[ "$status" = 0 ] || fail "a clean campaign ended with $status:
$output"
grep -q 'Done 10 runs' <<<"$output" || fail "a clean campaign printed no summary:
$output"
grep -q 'slow units (a hint, not a finding).*' <<<"$output" && grep -q 'slow-unit-0002' <<<"$output" \
  || fail "the slow unit is not named as a hint:
$output"
rm -rf "$scratch"
echo "campaign script: every target listed, a finding kept, the rest run, the summary printed"
