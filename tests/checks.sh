# Sourced by the shell tests: a scratch folder removed at exit, and named checks counted.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
passed=0
failed=0

check() {  # check NAME CONDITION...
  name=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $name"
  fi
}

finish() {  # finish LABEL: the closing line, and the status
  echo "$1$passed passed, $failed failed"
  test "$failed" -eq 0
}
