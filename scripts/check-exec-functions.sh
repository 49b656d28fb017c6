#!/usr/bin/env bash
# Checks that every execution function of src/code/exec_functions.def is
# defined in the file its group's heading names: the heading "// exec/logic.cpp"
# holds the lines below it up to the next heading, and the object of that file
# must define each of them with its kind's parameters. Reads the objects of
# the cross build (the functions are often made by macros, so their names are
# not all in the sources). Prints every line that breaks this, with the file
# that does define the function where one does, and fails if there is any.
# Usage: check-exec-functions.sh [OBJECT_DIR] [DEF_FILE]
# (default the engine library's objects in build/win32 and the engine's list).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OBJ=${1:-${YELTO_BUILD:-$ROOT/build}/win32/CMakeFiles/yeltocore.dir/src}
DEF=${2:-$ROOT/src/code/exec_functions.def}
NM=${NM:-i686-w64-mingw32-nm}

# The parameters of each kind's signature as the demangled name shows them.
declare -A params=([Cmd]="()" [Num]="()" [Bool]="()")
for kind in Text Icon Picture Map Sprite Sound Music; do params[$kind]="($kind&)"; done

# Every function the objects define, with the source file of its object.
declare -A definedIn
mapfile -t objects < <(cd "$OBJ" && find . -name '*.cpp.obj' | sed 's|^\./||' | sort)
if ((${#objects[@]} == 0)); then
  echo "$OBJ: no objects (build first)"
  exit 1
fi
while IFS= read -r line; do
  object=${line%%:*}
  rest=${line#*:}
  read -r _ type symbol <<<"$rest"
  [[ $type == T ]] && definedIn[$symbol]=${object%.obj}
done < <(cd "$OBJ" && "$NM" --defined-only -C -A "${objects[@]}")

status=0
heading=""
number=0
heading_re='^// ([a-z_]+/[a-z0-9_]+\.cpp)$'
entry_re='^EXEC_FUNCTION\(([A-Za-z0-9_]+), ([A-Za-z]+)\)$'
while IFS= read -r text; do
  number=$((number + 1))
  where="$(basename "$DEF"):$number"
  if [[ $text =~ $heading_re ]]; then
    heading=${BASH_REMATCH[1]}
    if [[ ! -f $OBJ/$heading.obj ]]; then
      echo "$where: $heading has no object: no such source, or not built"
      status=1
    fi
    continue
  fi
  [[ $text =~ ^[[:space:]]*EXEC_FUNCTION ]] || continue
  if [[ ! $text =~ $entry_re ]]; then
    echo "$where: not of the form EXEC_FUNCTION(name, kind): $text"
    status=1
    continue
  fi
  name=${BASH_REMATCH[1]}
  kind=${BASH_REMATCH[2]}
  if [[ -z $heading ]]; then
    echo "$where: $name stands before every file heading"
    status=1
    continue
  fi
  if [[ -z ${params[$kind]+set} ]]; then
    echo "$where: $name: no kind $kind"
    status=1
    continue
  fi
  at=${definedIn[$name${params[$kind]}]-}
  if [[ $at != "$heading" ]]; then
    echo "$where: $name ($kind) is not defined in $heading${at:+ but in $at}"
    status=1
  fi
done <"$DEF"

if ((status == 0)); then
  echo "every execution function is defined in the file its heading names"
fi
exit $status
