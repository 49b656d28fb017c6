#!/usr/bin/env bash
# Assembles sources with two builds of yltasm and compares what each makes of
# them: every .yl of the repository and the sources of the given folders
# (those a run of the tests assembled, collected as below). Prints each source
# whose outcome differs (an image of other bytes, a refusal on one side only,
# a refusal in other words), with both outcomes: "written" with the first
# warning, or the refusal; then how many were compared and how many differ.
#
#   compare_images.sh collect BUILD DIR [CTEST_ARGS...]
#       runs the tests of BUILD (ctest) with YELTO_SOURCE_DUMP=DIR: every
#       source the tests assemble, in-process or through yltasm, is kept in
#       DIR once, named by a digest of its bytes.
#   compare_images.sh compare OLD_YLTASM NEW_YLTASM [DIR...]
#       exits with 1 when a source gives another image (or none).
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)

usage() {
  sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

collect() {
  local build=$1 dir=$2
  shift 2
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  (cd "$build" && YELTO_SOURCE_DUMP=$dir ctest "$@")
  echo "$(find "$dir" -name '*.yl' | wc -l) sources in $dir"
}

# outcome YLTASM SOURCE IMAGE: "written" or the refusal, then the first
# message of the run (a warning when written).
outcome() {
  local tool=$1 source=$2 image=$3 log
  log=$(mktemp)
  rm -f "$image"
  if "$tool" "$source" "$image" 2>"$log" >/dev/null; then
    local first
    first=$(head -n 1 "$log" | sed "s|^$source: ||")
    echo "written${first:+ (first warning: $first)}"
  else
    echo "refused: $(head -n 1 "$log" | sed "s|^$source: ||")"
  fi
  rm -f "$log"
}

compare() {
  local old=$1 new=$2
  shift 2
  local compared=0 images=0 reworded=0
  SCRATCH=$(mktemp -d)
  trap 'rm -rf "$SCRATCH"' EXIT
  while IFS= read -r -d '' source; do
    compared=$((compared + 1))
    local was now change=""
    was=$(outcome "$old" "$source" "$SCRATCH/old.img")
    now=$(outcome "$new" "$source" "$SCRATCH/new.img")
    if [[ $was == written* && $now == written* ]]; then
      cmp -s "$SCRATCH/old.img" "$SCRATCH/new.img" || change="the images differ"
    elif [[ $was == written* ]]; then
      change="written before, refused now"
    elif [[ $now == written* ]]; then
      change="refused before, written now"
    elif [[ $was != "$now" ]]; then
      change="refused both times, in other words"
    fi
    [[ -n $change ]] || continue
    if [[ $change == "refused both times, in other words" ]]; then
      reworded=$((reworded + 1))
    else
      images=$((images + 1))
    fi
    echo "${source#"$ROOT"/}: $change"
    echo "  before: $was"
    echo "  now:    $now"
  done < <(
    find "$ROOT" -name '*.yl' -not -path "$ROOT/build*" -print0
    for dir in "$@"; do find "$dir" -name '*.yl' -print0; done
  )
  echo "$compared sources compared: $images with another image (or none), $reworded refused in other words"
  ((images == 0))
}

case ${1:-} in
  collect) (($# >= 3)) || usage; shift; collect "$@" ;;
  compare) (($# >= 3)) || usage; shift; compare "$@" ;;
  *) usage ;;
esac
