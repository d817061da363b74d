#!/usr/bin/env bash
# The bash completion of quillop-pick, called the way bash calls it, without bash-completion
# installed and, when it is, with it.
#   completion_test.sh COMPLETION_FILE
set -uo pipefail
completion=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir sub
touch taglines.txt template.txt signature.txt sub/deep.txt

# Each case: the words of the command line (the last one is completed) | the replies, sorted.
cases=(
  "quillop-pick --|--count --destination --format --help --list --max-length --max-lines --null --order --settings --source --tagfile --tagline --unix --version"
  "quillop-pick --t|--tagfile --tagline"
  "quillop-pick --de|--destination"
  "quillop-pick --tagfile ta|taglines.txt"
  "quillop-pick --source te|template.txt"
  "quillop-pick --settings s|signature.txt sub"
  "quillop-pick --source sub/|sub/deep.txt"
  "quillop-pick --destination |- signature.txt sub taglines.txt template.txt"
  "quillop-pick --destination -|-"
  "quillop-pick --destination si|signature.txt"
  "quillop-pick --source -|"
  "quillop-pick --tagfile = t|taglines.txt template.txt"
  "quillop-pick --tagfile =|signature.txt sub taglines.txt template.txt"
  "quillop-pick --tagline |"
  "quillop-pick --tagline --c|"
  "quillop-pick --tagfile su|sub"
  "quillop-pick --o|--order"
  "quillop-pick --m|--max-length --max-lines"
  "quillop-pick --max-li|--max-lines"
  "quillop-pick --order |random sequence shuffle"
  "quillop-pick --order s|sequence shuffle"
  "quillop-pick --order = sh|shuffle"
  "quillop-pick --order =|random sequence shuffle"
  "quillop-pick --format |auto fortune lines"
  "quillop-pick --format = f|fortune"
  "quillop-pick --format x|"
  "quillop-pick --max-lines |"
  "quillop-pick --max-length = |"
  "quillop-pick --order shuffle --f|--format"
  "quillop-pick --count --l|--list"
  "quillop-pick --u|--unix"
  "quillop-pick --unix --tagfile ta|taglines.txt"
  "quillop-pick x|"
)

run_cases() {  # $1: what else is loaded
  local status=0 line words expected got
  for line in "${cases[@]}"; do
    words=${line%%|*}
    expected=${line#*|}
    # An empty last word when the line ends with a blank.
    got=$(bash --norc --noprofile -c '
      [ -n "$2" ] && source "$2"
      source "$1"
      read -r -a COMP_WORDS <<<"$3"
      [[ $3 == *" " ]] && COMP_WORDS+=("")
      COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
      COMP_LINE=$3 COMP_POINT=${#3}
      _quillop_pick
      printf "%s\n" "${COMPREPLY[@]}" | sed "/^$/d" | sort | tr "\n" " " | sed "s/ $//"
    ' _ "$completion" "$2" "$words")
    if [ "$got" != "$expected" ]; then
      echo "$1: '$words' completes to '$got', not '$expected'" >&2
      status=1
    fi
  done
  return $status
}

status=0
run_cases "without bash-completion" "" || status=1
full=/usr/share/bash-completion/bash_completion
if [ -r "$full" ]; then
  run_cases "with bash-completion" "$full" || status=1
else
  echo "bash-completion is not installed: checked without it only"
fi
exit $status
