#!/usr/bin/env bash
# The README and the package's copyright file state the licence in the words that --version
# states it in, word by word; and quillop-pick, which that statement puts under the MIT
# licence, links no QScintilla.
#   licence_statement_test.sh PROGRAM FILE...
set -uo pipefail
program=${1:?program}
shift
words() { tr -s ' \n' '  ' | sed 's/^ //; s/ $//'; }
# The statement: the lines between the License line and "This is free software".
statement=$("$program" --version | sed -n '/^License /,/^This is free software/p' | sed '1d;$d' |
            words)
if [ -z "$statement" ]; then
  echo "no licence statement in the --version of $program" >&2
  exit 1
fi
failed=0
# The statement holds only while quillop-pick links no QScintilla.
if readelf -d "$program" | grep -i 'NEEDED.*qscintilla' >&2; then
  echo "$program links QScintilla: it can no longer be distributed under the MIT licence" >&2
  failed=1
fi
for file in "$@"; do
  # A copyright file's continuation lines begin with a blank; "." stands for an empty line.
  stated=$(sed 's/^ \.$//' "$file" | words)
  if [[ "$stated" != *"$statement"* ]]; then
    printf '%s does not state the licence as --version does:\n%s\n' "$file" "$statement" >&2
    failed=1
  fi
done
exit $failed
