#!/usr/bin/env bash
# The desktop entry written for program paths that need quoting: each must pass
# desktop-file-validate, and starting the entry (gio launch) must run exactly that program.
#   desktop_entry_test.sh CMAKE DESKTOP_ENTRY_SCRIPT TEMPLATE
# shellcheck disable=SC2154  # tmp and failed are set by writer_test_lib.sh
set -uo pipefail
cmake=${1:?cmake} script=${2:?script} template=${3:?template}
# shellcheck source=writer_test_lib.sh
source "$(dirname "$0")/writer_test_lib.sh"

# Folder names holding a program called "quillop"; the characters are those the Exec
# quoting rules treat specially. A "%" is written as "%%", as the format asks, but GLib checks
# that the program exists before it undoes that, so that entry is only validated.
cases=(
  "plain|plain"
  "space|with space"
  "quote|say \"hi\""
  "dollar|\$HOME"
  "backtick|\`date\`"
  "backslash|back\\slash"
  "percent|100%u|validate only"
  "single quote|it's"
  "semicolon and equals|a;b=c"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name folder only <<<"$entry"
  folder="$tmp/$folder"
  mkdir -p "$folder"
  marker="$tmp/ran-$name"
  # The stand-in program notes the name it was started under.
  printf '#!/bin/sh\nprintf "%%s" "$0" >"%s"\n' "$marker" >"$folder/quillop"
  chmod +x "$folder/quillop"
  desktop="$tmp/$name.desktop"
  desktop=${desktop// /-}
  if ! "$cmake" -DTEMPLATE="$template" -DOUTPUT="$desktop" -DPROGRAM="$folder/quillop" \
    -P "$script" >"$tmp/cmake.log" 2>&1; then
    fail "$name" "not written: $(cat "$tmp/cmake.log")"
    continue
  fi
  desktop-file-validate "$desktop" >"$tmp/validate.log" 2>&1 ||
    fail "$name" "desktop-file-validate: $(cat "$tmp/validate.log")"
  [ -z "$only" ] || continue
  gio launch "$desktop" >"$tmp/gio.log" 2>&1 || fail "$name" "gio launch: $(cat "$tmp/gio.log")"
  for _ in $(seq 100); do [ -s "$marker" ] && break; sleep 0.1; done
  ran=$(cat "$marker" 2>/dev/null)
  [ "$ran" = "$folder/quillop" ] || fail "$name" "started '$ran' instead of '$folder/quillop'"
done

expect_refused quillop bad.desktop
exit $failed
