#!/usr/bin/env bash
# The user service written for program paths that need quoting: systemd-analyze verify must
# find exactly that program (it checks that ExecStart names a program that exists), or, for a
# path systemd refuses as a program's name, pass with env running it; and a path that cannot
# be written at all is refused.
#   pick_unit_test.sh CMAKE PICK_UNIT_SCRIPT TEMPLATE TIMER
# shellcheck disable=SC2154  # tmp and failed are set by writer_test_lib.sh
set -uo pipefail
cmake=${1:?cmake} script=${2:?script} template=${3:?template} timer=${4:?timer}
command -v systemd-analyze >/dev/null || { echo "SKIP: systemd-analyze is not installed"; exit 77; }
# shellcheck source=writer_test_lib.sh
source "$(dirname "$0")/writer_test_lib.sh"
mkdir -m 700 "$tmp/runtime"

# Folder names holding a program called "quillop-pick"; the characters are those that
# systemd's quoting, its specifiers and its variables treat specially. "env": systemd takes
# no such program name, so env runs the program.
cases=(
  "plain|plain"
  "space|with space"
  "dollar|\$HOME"
  "percent|100%i"
  "semicolon|a;b"
  "quote|say \"hi\"|env"
  "backslash|back\\slash|env"
  "single quote|it's|env"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name folder by <<<"$entry"
  folder="$tmp/$folder"
  mkdir -p "$folder"
  printf '#!/bin/sh\n' >"$folder/quillop-pick"
  chmod +x "$folder/quillop-pick"
  units="$tmp/units-${name// /-}"
  mkdir -p "$units"
  if ! "$cmake" -DTEMPLATE="$template" -DOUTPUT="$units/quillop-pick@work.service" \
    -DPROGRAM="$folder/quillop-pick" -P "$script" >"$tmp/cmake.log" 2>&1; then
    fail "$name" "not written: $(cat "$tmp/cmake.log")"
    continue
  fi
  cp "$timer" "$units/quillop-pick@work.timer"
  XDG_RUNTIME_DIR="$tmp/runtime" systemd-analyze --user verify --man=no \
    "$units/quillop-pick@work.service" "$units/quillop-pick@work.timer" >"$tmp/verify.log" 2>&1 ||
    fail "$name" "systemd-analyze verify: $(cat "$tmp/verify.log")"
  exec=$(sed -n 's/^ExecStart=//p' "$units/quillop-pick@work.service")
  if [ "$by" = env ]; then
    [[ $exec == /usr/bin/env\ * ]] || fail "$name" "not run by env: $exec"
    continue
  fi
  [[ $exec == \"* ]] || fail "$name" "not the program itself: $exec"
  # With the program gone verify must fail: it checked this very path.
  rm "$folder/quillop-pick"
  XDG_RUNTIME_DIR="$tmp/runtime" systemd-analyze --user verify --man=no \
    "$units/quillop-pick@work.service" >/dev/null 2>&1 &&
    fail "$name" "verify passed with the program gone"
done

expect_refused quillop-pick bad.service
exit $failed
