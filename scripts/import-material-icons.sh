#!/usr/bin/env bash
# Imports the icon catalogue that editor windows insert into documents: the
# production SVGs of npm material-design-icons 3.0.1 (Apache-2.0; releases
# before 3.0.0 were CC-BY-4.0, so the version stays pinned). Run it once from
# the repository root and commit its result, so the build stays offline.
#
# Package path <category>/svg/production/ic_<name>_<N>px.svg becomes
# resources/content/icons/default/<group>/svg/production/<N>px/<same name>,
# with category "av" renamed "audiovisual" and the device files ending in
# "_26x24px.svg" placed under 24px. Documents store these paths, so the layout
# must not change.
set -euo pipefail

readonly package=material-design-icons
readonly version=3.0.1
readonly root=$(pwd)
readonly target=${root}/resources/content/icons/default
readonly license_target=${root}/resources/license/material-design-icons-LICENSE.txt

if [ ! -f "${root}/resources/CMakeLists.txt" ]; then
  echo "run this script from the repository root" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "${work}"' EXIT

(cd "${work}" && npm pack --silent "${package}@${version}" >/dev/null)
tarball=${work}/${package}-${version}.tgz

expected=$(npm view "${package}@${version}" dist.integrity)
actual="sha512-$(openssl dgst -sha512 -binary "${tarball}" | base64 -w0)"
if [ "${expected}" != "${actual}" ]; then
  echo "integrity mismatch: registry ${expected}, tarball ${actual}" >&2
  exit 1
fi

mkdir -p "${work}/x"
tar -xzf "${tarball}" -C "${work}/x" --wildcards \
  'package/LICENSE' 'package/*/svg/production/ic_*px.svg'

rm -rf "${target}"
count=0
while IFS= read -r -d '' file; do
  name=$(basename "${file}")
  category=$(basename "$(dirname "$(dirname "$(dirname "${file}")")")")
  group=${category}
  [ "${group}" = av ] && group=audiovisual
  if [[ ${name} =~ ^ic_[a-z0-9_]+_(18|24|36|48)px\.svg$ ]]; then
    size=${BASH_REMATCH[1]}px
  elif [[ ${name} =~ ^ic_[a-z0-9_]+_26x24px\.svg$ ]]; then
    size=24px
  else
    # The catalogue offers 18, 24, 36 and 48px only; the package's single
    # 12px file (notification/ic_priority_high_12px.svg) stays out.
    echo "skipping ${category}/${name}: outside the catalogue's sizes" >&2
    continue
  fi
  mkdir -p "${target}/${group}/svg/production/${size}"
  cp "${file}" "${target}/${group}/svg/production/${size}/${name}"
  count=$((count + 1))
done < <(find "${work}/x/package" -path '*/svg/production/*' -name 'ic_*.svg' -print0)

cp "${work}/x/package/LICENSE" "${license_target}"

# The expected counts per (group, size); documents depend on these paths.
declare -A expected_counts=(
  [action/18px]=4 [action/24px]=215 [action/48px]=207
  [alert/18px]=2 [alert/24px]=4 [alert/36px]=2 [alert/48px]=4
  [audiovisual/18px]=3 [audiovisual/24px]=80 [audiovisual/48px]=79
  [communication/24px]=50 [communication/48px]=46
  [content/24px]=41 [content/48px]=40
  [device/18px]=40 [device/24px]=90 [device/48px]=79
  [editor/18px]=52 [editor/24px]=68 [editor/48px]=67
  [file/18px]=5 [file/24px]=14 [file/48px]=14
  [hardware/24px]=48 [hardware/48px]=47
  [image/24px]=155 [image/48px]=150
  [maps/24px]=68 [maps/48px]=68
  [navigation/18px]=20 [navigation/24px]=27 [navigation/36px]=20 [navigation/48px]=27
  [notification/18px]=3 [notification/24px]=54 [notification/48px]=54
  [places/24px]=19 [places/48px]=19
  [social/18px]=12 [social/24px]=30 [social/48px]=30
  [toggle/24px]=8 [toggle/48px]=5
)

printf '%-28s %8s %8s\n' "group/size" "package" "table"
differences=0
cells=$( (cd "${target}" && find . -mindepth 4 -maxdepth 4 -type d | sed 's|^\./||; s|/svg/production/|/|') ; printf '%s\n' "${!expected_counts[@]}")
for cell in $(printf '%s\n' "${cells}" | sort -u); do
  group=${cell%/*}
  size=${cell#*/}
  dir=${target}/${group}/svg/production/${size}
  have=0
  [ -d "${dir}" ] && have=$(find "${dir}" -type f | wc -l)
  want=${expected_counts[${cell}]:-0}
  mark=""
  if [ "${have}" -ne "${want}" ]; then
    mark="  <- differs"
    differences=$((differences + 1))
  fi
  printf '%-28s %8d %8d%s\n' "${cell}" "${have}" "${want}" "${mark}"
done
echo "files imported: ${count}; cells that differ from the table: ${differences}"
