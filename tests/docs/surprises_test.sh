#!/usr/bin/env bash
# The surprises check on a small tree: a list whose pages tell their phrases
# passes; each way a line can fail is printed with its line number.
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/../layers/expect_result.sh"

# surprise_case NAME EXPECTED_CODE EXPECTED_LINES LIST
surprise_case() {
  local name=$1 code=$2 lines=$3 list=$4
  local tree
  tree=$(mktemp -d)
  mkdir -p "$tree/docs"
  cat >"$tree/docs/elements.md" <<'DOC'
# Elements

### `wait` 75

- **command**: one `real` operand.
- **What a program sees**:
  - Under Wine a wait lasts
    about 1.1 times as long.

### `sqrt` 104

- **real**: one `real` operand.
DOC
  cat >"$tree/docs/rules.md" <<'DOC'
# Rules

## Shared storage

Two variables declared from one constant share one storage.

### `sound` variables

A sound plays on.

## Rounding

Halves round; to even.
DOC
  printf '%s\n' "# comment line" "" "$list" >"$tree/docs/surprises.txt"
  local out got
  out=$(python3 "$HERE/surprises.py" "$tree")
  got=$?
  rm -rf "$tree"
  expect_result "$name" "$code" "$lines" "$got" "$out"
}

surprise_case "an element entry and a chapter that tell their phrases pass, across a line break" 0 "" \
  'Waits stretch => `wait` "wait lasts about 1.1 times"; docs/rules.md#shared-storage "share one storage"'
surprise_case "a chapter holds its sub-chapters; backquotes leave the anchor" 0 "" \
  'Sounds => docs/rules.md#shared-storage "A sound plays on"; docs/rules.md#sound-variables "plays on"'
surprise_case "a phrase in the next entry is not in this one" 1 \
  'docs/surprises.txt:3: `sqrt` no longer tells "about 1.1 times"' \
  'Sqrt => `sqrt` "about 1.1 times"'
surprise_case "a phrase in the next chapter of the same level is not in this one" 1 \
  'docs/surprises.txt:3: docs/rules.md#shared-storage no longer tells "to even."' \
  'Halves => docs/rules.md#shared-storage "to even."'
surprise_case "a page that does not exist" 1 \
  'docs/surprises.txt:3: `sin`: no such page
docs/surprises.txt:3: docs/rules.md#nowhere: no such page
docs/surprises.txt:3: docs/none.md#rounding: no such page' \
  'Gone => `sin` "x"; docs/rules.md#nowhere "x"; docs/none.md#rounding "x"'
surprise_case "a page not written as one" 1 \
  'docs/surprises.txt:3: not PAGE "PHRASE" (PAGE `element` or FILE.md#anchor): rules.md "Halves"' \
  'Halves => rules.md "Halves"'
surprise_case "a phrase may hold the separator" 0 "" \
  'Halves => docs/rules.md#rounding "Halves round;"; `wait` "wait lasts"'
surprise_case "a line without an arrow" 1 \
  'docs/surprises.txt:3: no "=>" between the surprise and its pages: Halves round' \
  'Halves round'
surprise_case "a list of no surprise fails" 1 'docs/surprises.txt: lists no surprise' ''
# link_case NAME EXPECTED_CODE EXPECTED_LINES RULES_TEXT: docs/rules.md holds
# RULES_TEXT beside a chapter "Shared storage"; README.md is absent.
link_case() {
  local name=$1 code=$2 lines=$3 text=$4
  local tree
  tree=$(mktemp -d)
  mkdir -p "$tree/docs" "$tree/tools"
  printf '%s\n' "# Rules" "" "## Shared storage" "" "$text" >"$tree/docs/rules.md"
  printf '%s\n' "# Tools" "" "See [storage](../docs/rules.md#shared-storage)." >"$tree/tools/README.md"
  local out got
  out=$(python3 "$HERE/surprises.py" "$tree" --links)
  got=$?
  rm -rf "$tree"
  expect_result "$name" "$code" "$lines" "$got" "$out"
}

link_case "links to a heading of the same file, of another, and to a file pass" 0 "" \
  'See [here](#shared-storage), [tools](../tools/README.md#tools) and [all](../tools/README.md); [web](https://x.org/a.md#b).'
link_case "a link to a missing heading or file fails with its line" 1 \
  'docs/rules.md:5: link to docs/rules.md#sharing: no such heading
docs/rules.md:5: link to docs/none.md: no such file' \
  'See [here](#sharing) and [none](none.md#x).'
finish_cases
