#!/usr/bin/env bash
# The definition check on two small objects: each case writes a list of
# execution functions, runs the check and compares its exit code and the
# lines it prints.
set -uo pipefail
CHECK=$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-exec-functions.sh
CXX=i686-w64-mingw32-g++-posix
source "$(dirname "$0")/expect_result.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src/exec" "$work/obj/exec"
cat >"$work/src/exec/flow.cpp" <<'EOF'
void ExecCmdIf() {}
double ExecNumAdd() { return 0; }
EOF
cat >"$work/src/exec/texts.cpp" <<'EOF'
struct Text {};
void ExecTextJoin(Text&) {}
EOF
for f in flow texts; do
  "$CXX" -c "$work/src/exec/$f.cpp" -o "$work/obj/exec/$f.cpp.obj" || exit 1
done

# check_case NAME EXPECTED_CODE EXPECTED_LINES LIST
check_case() {
  local name=$1 code=$2 lines=$3
  printf '%s\n' "$4" >"$work/list.def"
  local out got
  out=$(bash "$CHECK" "$work/obj" "$work/list.def")
  got=$?
  expect_result "$name" "$code" "$lines" "$got" "$out"
}

check_case "every function under the file that defines it passes" 0 "" \
  '// The list.

// exec/flow.cpp
EXEC_FUNCTION(ExecCmdIf, Cmd)
EXEC_FUNCTION(ExecNumAdd, Num)

// exec/texts.cpp
EXEC_FUNCTION(ExecTextJoin, Text)'
check_case "a function under another file's heading fails, naming where it is" 1 \
  'list.def:3: ExecTextJoin (Text) is not defined in exec/flow.cpp but in exec/texts.cpp' \
  '// exec/flow.cpp
EXEC_FUNCTION(ExecCmdIf, Cmd)
EXEC_FUNCTION(ExecTextJoin, Text)'
check_case "a function of another kind than its definition fails" 1 \
  'list.def:2: ExecNumAdd (Text) is not defined in exec/flow.cpp' \
  '// exec/flow.cpp
EXEC_FUNCTION(ExecNumAdd, Text)'
check_case "a function defined nowhere fails" 1 \
  'list.def:2: ExecCmdWhile (Cmd) is not defined in exec/flow.cpp' \
  '// exec/flow.cpp
EXEC_FUNCTION(ExecCmdWhile, Cmd)'
check_case "a heading without an object fails" 1 \
  'list.def:1: exec/loops.cpp has no object: no such source, or not built
list.def:2: ExecCmdIf (Cmd) is not defined in exec/loops.cpp but in exec/flow.cpp' \
  '// exec/loops.cpp
EXEC_FUNCTION(ExecCmdIf, Cmd)'
check_case "a function before every heading fails" 1 \
  'list.def:1: ExecCmdIf stands before every file heading' \
  'EXEC_FUNCTION(ExecCmdIf, Cmd)
// exec/flow.cpp
EXEC_FUNCTION(ExecNumAdd, Num)'
check_case "a line the check cannot read fails" 1 \
  'list.def:2: not of the form EXEC_FUNCTION(name, kind): EXEC_FUNCTION(ExecCmdIf,Cmd)' \
  '// exec/flow.cpp
EXEC_FUNCTION(ExecCmdIf,Cmd)'
check_case "an unknown kind fails" 1 \
  'list.def:2: ExecCmdIf: no kind Command' \
  '// exec/flow.cpp
EXEC_FUNCTION(ExecCmdIf, Command)'

finish_cases
