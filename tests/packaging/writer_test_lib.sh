#!/usr/bin/env bash
# Shared pieces of the tests of the install's file writers (desktop entry, user service):
# a scratch folder removed at the end, failures collected, and the paths no writer may take.
# Source it after setting cmake, script and template; the test ends with `exit $failed`.

tmp=$(mktemp -d "${TMPDIR:-/tmp}/quillop-writer.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
# shellcheck disable=SC2034  # read by the test that sources this file
failed=0

# fail CASE TEXT: notes a failed case; the test goes on with the next.
fail() {
  echo "FAIL [$1]: $2" >&2
  # shellcheck disable=SC2034
  failed=1
}

# expect_refused PROGRAM_NAME OUTPUT_NAME: a line break cannot be written into the file, and
# a relative program path names no program: the writer refuses both rather than write them.
# shellcheck disable=SC2154  # cmake, script and template are the sourcing test's
expect_refused() {
  local bad
  for bad in "$tmp/new"$'\n'"line/$1" "relative/$1"; do
    if "$cmake" -DTEMPLATE="$template" -DOUTPUT="$tmp/$2" -DPROGRAM="$bad" -P "$script" \
      >/dev/null 2>&1 || [ -e "$tmp/$2" ]; then
      fail "refused" "$2 was written for $(printf '%q' "$bad")"
    fi
  done
}
