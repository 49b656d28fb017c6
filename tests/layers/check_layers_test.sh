#!/usr/bin/env bash
# The layer check on small source trees: each case writes files, runs the
# check and compares its exit code and the lines it prints.
set -uo pipefail
CHECK=$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-layers.sh
source "$(dirname "$0")/expect_result.sh"

# check_tree NAME EXPECTED_CODE EXPECTED_LINES TREE: the check on TREE, which
# it then removes.
check_tree() {
  local out got
  out=$(bash "$CHECK" "$4")
  got=$?
  rm -rf "$4"
  expect_result "$1" "$2" "$3" "$got" "$out"
}

# check_case NAME EXPECTED_CODE EXPECTED_LINES FILE=INCLUDE...
# (an empty INCLUDE writes a file without includes)
check_case() {
  local name=$1 code=$2 lines=$3
  shift 3
  local tree
  tree=$(mktemp -d)
  for spec in "$@"; do
    local file=${spec%%=*} target=${spec#*=}
    mkdir -p "$tree/$(dirname "$file")"
    if [[ -n $target ]]; then echo "#include \"$target\"" >>"$tree/$file"; else : >>"$tree/$file"; fi
  done
  check_tree "$name" "$code" "$lines" "$tree"
}

check_case "downward and same-folder includes pass" 0 "" \
  base/text.h= exec/run.h=base/text.h exec/run.cpp=exec/run.h startup/main.cpp=exec/run.h
check_case "an include of a higher folder fails, naming file and include" 1 \
  'src/base/text.cpp:1: #include "exec/run.h": exec is above base' \
  exec/run.h= base/text.cpp=exec/run.h
check_case "every upward include is named, not only the first" 1 \
  'src/values/a.cpp:1: #include "run/b.h": run is above values
src/values/a.cpp:2: #include "startup/c.h": startup is above values' \
  run/b.h= startup/c.h= values/a.cpp=run/b.h values/a.cpp=startup/c.h
check_case "a folder missing from the order fails" 1 \
  'src/extras: not in the layer order' \
  base/text.h= extras/more.h=base/text.h
check_case "an include of a folder missing from the order fails" 1 \
  'src/graphics/draw.cpp:1: #include "gui/widgets.h": gui is not in the layer order' \
  graphics/draw.cpp=gui/widgets.h
check_case "an include through .. fails, whatever folder it names first" 1 \
  'src/base/text.cpp:1: #include "base/../run/loop.h": a path through .. hides its folder' \
  run/loop.h= base/text.cpp=base/../run/loop.h
check_case "a file outside the layer folders fails" 1 \
  'src/stray.cpp: outside every layer folder' \
  base/text.h= stray.cpp=base/text.h

# text_case NAME EXPECTED_CODE EXPECTED_LINES FILE=TEXT...: files of one line
# of text each.
text_case() {
  local name=$1 code=$2 lines=$3
  shift 3
  local tree
  tree=$(mktemp -d)
  for spec in "$@"; do
    local file=${spec%%=*}
    mkdir -p "$tree/$(dirname "$file")"
    echo "${spec#*=}" >>"$tree/$file"
  done
  check_tree "$name" "$code" "$lines" "$tree"
}

text_case "the accessors read an item's fields, and the links' own fields are no item's" 0 "" \
  'image/item_reads.h=inline int32_t ItemIconIndex(const ProgramItem& item) { return item.IconIndex; }' \
  'image/image_format.h=const uint32_t ItemSwitchedOff = 0x10 | 0x80;' \
  'compiler/refs.cpp=int32_t Slot(const ItemLinks& d) { return d.Storage + ItemIconIndex(item); }'
text_case "an item's field read outside the accessors fails, naming file and line" 1 \
  'src/compiler/values.cpp:1: double IconColorOf(int32_t i) { return IconColor(ProgItem(i).IconIndex); }: an item'"'"'s field read outside the accessors of image/item_reads.h' \
  'compiler/values.cpp=double IconColorOf(int32_t i) { return IconColor(ProgItem(i).IconIndex); }'
text_case "every field read through a pointer, and the switched-off flags, count" 1 \
  'src/image/links.cpp:1: if (p->DataTable == 3 || (p->Flags & ItemSwitchedOff)) return;: an item'"'"'s field read outside the accessors of image/item_reads.h' \
  'image/links.cpp=if (p->DataTable == 3 || (p->Flags & ItemSwitchedOff)) return;'

finish_cases
