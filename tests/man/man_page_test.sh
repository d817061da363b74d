#!/usr/bin/env bash
# A made man page renders without a warning, names every long option of the program's
# --help, and names the version and states the licence its --version states.
#   man_page_test.sh PAGE PROGRAM
set -euo pipefail
page=$1 program=$2

warnings=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$page" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
  printf 'man warns about %s:\n%s\n' "$page" "$warnings" >&2
  exit 1
fi

text=$(MANWIDTH=80 LC_ALL=C.UTF-8 man -l "$page" 2>/dev/null | col -b)
options=$(env -u DISPLAY "$program" --help | grep -oE '^ +(-[[:alnum:]], )?--[[:alnum:]-]+' |
          grep -oE -- '--[[:alnum:]-]+')
[ -n "$options" ] || { echo "no options found in the --help of $program" >&2; exit 1; }
status=0
for option in $options; do
  if ! grep -qF -- "$option" <<<"$text"; then
    echo "$page does not name $option" >&2
    status=1
  fi
done
for section in NAME SYNOPSIS DESCRIPTION FILES EXAMPLES 'SEE ALSO' COPYRIGHT; do
  grep -qx "$section" <<<"$text" || { echo "$page has no $section section" >&2; status=1; }
done

# The page's footer names the version --version tells, character for character.
version=$(env -u DISPLAY "$program" --version | head -n1 | sed 's/^.* (Quillop) //')
footer=$(grep -m1 '^\.TH ' "$page")
if [[ "$footer" != *"\"Quillop $version\""* ]]; then
  printf '%s does not name the version %s: %s\n' "$page" "$version" "$footer" >&2
  status=1
fi

# The COPYRIGHT section states the program's licence in the words of its --version: the
# License line and the statement below it, compared word by word.
words() { tr -s ' \n' '  ' | sed 's/^ //; s/ $//'; }
licence=$(env -u DISPLAY "$program" --version | sed -n '/^License /,/^This is free software/p' |
          sed '$d' | words)
stated=$(sed -n '/^\.SH COPYRIGHT/,/^\.SH/p' "$page" | grep -v '^\.' | sed 's/\\-/-/g' | words)
if [ -z "$licence" ] || [[ "$stated" != *"$licence"* ]]; then
  printf '%s does not state the licence of --version:\n%s\n' "$page" "$licence" >&2
  status=1
fi
exit $status
