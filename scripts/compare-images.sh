#!/usr/bin/env bash
# Assembles every program source with two builds of yltasm and compares what
# they make: the image's bytes, or that both refuse the source. The sources:
# every .yl file of the repository, and every file of the folders given (the
# sources a run of the tests assembled, kept there by the assembler when
# YELTO_ASSEMBLED_SOURCES names the folder:
#   YELTO_ASSEMBLED_SOURCES=/tmp/sources YELTO_FUZZ_RUNS=0 bash scripts/test.sh
# where YELTO_FUZZ_RUNS=0 leaves out the fuzz test's random sources).
# Prints a line for each source whose result differs, with what each build
# said first, then the counts; exits with 1 when any differs.
# scripts/compare-images.sh OLD_YLTASM NEW_YLTASM [SOURCE_FOLDER...]
set -uo pipefail
if [ $# -lt 2 ]; then
  echo "usage: scripts/compare-images.sh OLD_YLTASM NEW_YLTASM [SOURCE_FOLDER...]" >&2
  exit 2
fi
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OLD=$(realpath "$1")
NEW=$(realpath "$2")
shift 2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

sources() {
  git -C "$ROOT" ls-files '*.yl' | sed "s|^|$ROOT/|"
  local dir
  for dir in "$@"; do find "$dir" -type f | sort; done
}

# What a build makes of a source: "image" and the image in $3, or
# "refused"; its first message in $4.
assemble() {
  rm -f "$3"
  if "$1" "$2" "$3" >/dev/null 2>"$4"; then echo image; else echo refused; fi
}

same=0 changed=0
while IFS= read -r src; do
  old=$(assemble "$OLD" "$src" "$WORK/old.img" "$WORK/old.txt")
  new=$(assemble "$NEW" "$src" "$WORK/new.img" "$WORK/new.txt")
  if [ "$old" = "$new" ] && { [ "$old" = refused ] || cmp -s "$WORK/old.img" "$WORK/new.img"; }; then
    same=$((same + 1))
    continue
  fi
  changed=$((changed + 1))
  said() { head -c 400 "$1" | head -1 | sed "s|^$src: ||"; }
  echo "changed: $src"
  echo "  old: $old; $(said "$WORK/old.txt")"
  echo "  new: $new; $(said "$WORK/new.txt")"
done < <(sources "$@")
echo "$same sources give the same result, $changed do not"
[ "$changed" -eq 0 ]
