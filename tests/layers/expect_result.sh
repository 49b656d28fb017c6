# Shared by the tests of the source checks (sourced): compares one case's
# exit code and output with the expected ones, counts the cases that differ
# and ends the test with a summary.
failures=0

# expect_result NAME EXPECTED_CODE EXPECTED_LINES CODE OUTPUT
# (the lines are compared only for a failing check)
expect_result() {
  local name=$1 code=$2 lines=$3 got=$4 out=$5
  if [[ $got != "$code" ]]; then
    echo "FAIL $name: exit $got, expected $code; output:"
    echo "$out"
    failures=$((failures + 1))
  elif [[ $code != 0 && $out != "$lines" ]]; then
    echo "FAIL $name: printed"
    echo "$out"
    echo "expected"
    echo "$lines"
    failures=$((failures + 1))
  fi
}

# The summary; fails when any case did.
finish_cases() {
  if ((failures > 0)); then
    echo "$failures case(s) failed"
    exit 1
  fi
  echo "all cases passed"
}
