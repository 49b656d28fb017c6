#!/usr/bin/env bash
# The assembler's memory: yltasm assembles the kinds of source that cost it
# most per byte, each made at the sizes given in MiB (16, 64 and 256 by
# default), in an address space of 4 GiB, and the peak resident memory and
# the time of each run are printed beside the goal, four times the source's
# size and 64 MiB. The kinds: one long numbers line, pixel rows (backgrounds
# of 4096 x 4096), sound data in bytes lines, items nested as deep as the
# size allows; a record on every line (sprites of 65536 empty pictures,
# musics without notes, sprites, maps and sounds of nothing but their name),
# one long languages line, one text as long as the source, a text in each of
# size / 256 language blocks, number words on one item; the warnings that
# quote a name as long as the source on each of many lines (definitions
# nothing runs, lines under a declaration nothing reads, calls of a
# definition); and at every size the same six: 32000 definitions nothing
# runs, each named by a call that does not compile, 32000 commands beside an
# `if`'s named parameters, the most items a program
# holds, the most numbers, a short source of a few words that make as much
# data as it may (a map and a tone), and the most textout lines, each
# compiled to steps the compile check holds.
# bench/assembler_memory.sh [MIB...]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
if [ ! -x /usr/bin/time ]; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends time
fi
scripts/build.sh >/dev/null
WORK=$BUILD/bench/assembler
mkdir -p "$WORK"
SIZES=${*:-16 64 256}
MAIN=$'global\n  main: function -> main_def\nlocal\n  main_def: function -> main_body\nprogram\n  main_body: function\n'

# Each writes a source of about $1 bytes to $2.
numbers() {
  { printf '%s' "$MAIN"; printf 'numbers'
    awk -v n=$(( ($1 - 120) / 2 )) 'BEGIN { s = ""; for (i = 0; i < 4096; i++) s = s " 1"
      for (; n >= 4096; n -= 4096) printf "%s", s; for (; n > 0; n--) printf " 1"; print "" }'; } >"$2"
}
# Sections of at most $5 lines $4 each, headed "$3" with their number, after
# the lines $2, up to about $1 bytes.
sections() {
  awk -v size="$1" -v first="$2" -v head="$3" -v line="$4" -v most="$5" 'BEGIN {
    printf "%s", first; total = length(first)
    for (k = 0; total + length(head) + length(line) + 20 <= size; k++) {
      h = sprintf(head, k); print h; total += length(h) + 1
      for (n = 0; n < most && total + length(line) + 1 <= size; n++) { print line; total += length(line) + 1 }
    } }'
}
rows() {
  local row="  |" i
  for ((i = 0; i < 1024; i++)); do row+="..o."; done
  sections "$1" "$MAIN"$'key o=200\n' "background b%d w=4096 h=4096" "$row" 4096 >"$2"
}
sound_bytes() {
  local line="  bytes " i
  for ((i = 0; i < 8; i++)); do line+="0123456789abcdef"; done
  sections "$1" "$MAIN" "sound s%d" "$line" 262144 >"$2"
}
# A line "$2" (with the line's number for %d) after another, up to about $1
# bytes.
named() {
  awk -v size="$1" -v main="$MAIN" -v line="$2" 'BEGIN { printf "%s", main; total = length(main)
    for (k = 0; ; k++) { l = sprintf(line, k); if (total + length(l) + 1 > size) break; print l; total += length(l) + 1 } }'
}
sprite_frames() { named "$1" "sprite s%d w=0 h=0 frames=65536" >"$2"; }
music_lines() { named "$1" "music m%d" >"$2"; }
sprite_lines() { named "$1" "sprite s%d w=0" >"$2"; }
map_lines() { named "$1" "map m%d" >"$2"; }
sound_lines() { named "$1" "sound s%d" >"$2"; }
# The word $3 repeated after "$2" on one line, up to about $1 bytes.
long_line() {
  { printf '%s%s' "$MAIN" "$2"
    awk -v n=$(( ($1 - 130) / (${#3} + 1) )) -v w=" $3" 'BEGIN { s = ""; for (i = 0; i < 4096; i++) s = s w
      for (; n >= 4096; n -= 4096) printf "%s", s; for (; n > 0; n--) printf "%s", w; print "" }'; }
}
languages() { long_line "$1" languages 9 >"$2"; }
number_words() { long_line "$1" "    num" 1 >"$2"; }
one_text() {
  { printf '%stexts "' "$MAIN"
    awk -v n=$(( $1 - 130 )) 'BEGIN { s = ""; for (i = 0; i < 4096; i++) s = s "a"
      for (; n >= 4096; n -= 4096) printf "%s", s; for (; n > 0; n--) printf "a"; print "\"" }'; } >"$2"
}
# size / 256 language blocks of one language, one text given in each of
# them, 240 characters in each.
block_texts() {
  awk -v size="$1" -v main="$MAIN" 'BEGIN { b = int(size / 256); printf "%s", main
    printf "languages"; for (i = 0; i < b; i++) printf " 9"; print ""
    v = ""; for (i = 0; i < 240; i++) v = v "a"
    printf "texts {"; for (i = 0; i < b; i++) printf "9:\"%s\" ", v; print "}" }' >"$2"
}
deep_items() {
  awk -v size="$1" -v main="$MAIN" 'BEGIN {
    print "global"; total = 7; pad = " "
    for (d = 1; total + d + 6 <= size; d++) { print pad "group"; total += d + 6; pad = pad " " }
    printf "%s", main }' >"$2"
}
# These make the same source at every size: the most items a program holds,
# the most numbers, and the most data a short source may make besides pixels.
most_items() {
  awk -v main="$MAIN" 'BEGIN {
    n = 16382; printf "%s", main
    for (i = 0; i < n; i++) print "    @g" i "\n      num 1"
    print "global"; for (i = 0; i < n; i++) print "  g" i ": real" }' >"$2"
}
most_numbers() {
  { printf '%s' "$MAIN"; printf 'numbers'
    awk 'BEGIN { for (i = 0; i < 1048576; i++) printf " %d", i; print "" }'; } >"$2"
}
few_words() {
  printf '%s' "$MAIN" >"$2"
  printf 'map m w=1024 h=1024\nsound s rate=8388608 bits=8\n  tone 440 0.999\n' >>"$2"
}
textouts() {
  awk -v main="$MAIN" 'BEGIN { printf "%s", main; for (i = 0; i < 65530; i++) print "    textout" }' >"$2"
}
# A label of about $1 - $2 bytes, then $3 lines (the label's number for
# %d) of the line $4, after the lines $5 with the label for %s; $6 closes.
long_name() {
  awk -v size="$1" -v rest="$2" -v n="$3" -v line="$4" -v head="$5" -v tail="$6" 'BEGIN {
    name = "n"; while (length(name) * 2 <= size - rest) name = name name
    name = substr(name name, 1, size - rest)
    printf head, name, name; for (k = 0; k < n; k++) printf line "\n", k; printf "%s", tail }' >"$7"
}
# Definitions nothing runs: each warning names the main function's label.
unrun_definitions() {
  long_name "$1" 2000000 65000 "  d%d: function -> main_body" "local\n  %s: function -> main_body\n" \
    "program\n  main_body: function\n" "$2"
}
# Lines under a declaration nothing reads: each warning names it.
declaration_lines() {
  long_name "$1" 400000 32000 "    num 1" "global\n  %s: real = 0\n" \
    "local\n  main_def: function -> main_body\nprogram\n  main_body: function\n" "$2"
}
# Calls of a definition: each warning names the declaration to call.
definition_calls() {
  long_name "$1" 600000 65000 "    @d" \
    "global\n  %s: function -> d\nlocal\n  main_def: function -> main_body\n  d: function -> main_body\nprogram\n  main_body: function\n" \
    "" "$2"
}
# Definitions nothing runs, each named by a call of its own that does not
# compile (a definition called in place of its declaration): each warning
# names that call. The same at every size: the most items a table holds.
named_unrun() {
  awk 'BEGIN { n = 32000
    print "global\n  main: function -> main_def\nlocal\n  main_def: function -> main_body"
    for (k = 0; k < n; k++) printf "  d%d: function -> main_body\n", k
    print "program\n  main_body: function"
    for (k = 0; k < n; k++) printf "    @d%d\n", k }' >"$2"
}
# Commands standing beside an `if`'s named parameters, not under them: each
# warning looks for the parameter before it. The same at every size.
stray_commands() {
  awk 'BEGIN { n = 32000
    print "global\n  main: function -> main_def\nlocal\n  main_def: function -> main_body"
    print "program\n  main_body: function\n    if"
    for (k = 0; k < n; k++) print "      exit" }' >"$2"
}

printf '%-17s %9s %9s %9s %9s  %s\n' kind "MiB" seconds "peak MiB" "goal MiB" result
for mib in $SIZES; do
  bytes=$((mib * 1048576))
  for kind in numbers rows sound_bytes deep_items sprite_frames music_lines sprite_lines map_lines sound_lines \
      languages one_text block_texts number_words unrun_definitions declaration_lines definition_calls named_unrun stray_commands \
      most_items most_numbers few_words textouts; do
    src=$WORK/$kind.yl
    $kind $bytes "$src"
    size=$(stat -c %s "$src")
    # yltasm's own status (1 for a refused source) is not looked at.
    (ulimit -v 4194304
     /usr/bin/time -o "$WORK/time" -f '%e %M' "$BUILD/tools/yltasm" "$src" "$WORK/out.img" >/dev/null \
       2>"$WORK/said") || true
    measure=$(tail -1 "$WORK/time")
    said=$(head -1 "$WORK/said" | sed 's/^[^:]*: //' | cut -c1-70)
    awk -v k=$kind -v s=$size -v m="$measure" -v said="${said:-written}" 'BEGIN {
      split(m, f, " "); peak = f[2] / 1024; goal = 4 * s / 1048576 + 64
      printf "%-17s %9.1f %9.2f %9.1f %9.1f  %s%s\n", k, s / 1048576, f[1], peak, goal,
             peak <= goal ? "" : "OVER THE GOAL: ", said }'
  done
  rm -f "$WORK"/*.yl "$WORK/out.img"
done
