# bash completion for quillop-pick

_quillop_pick() {
  local cur prev
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=${COMP_WORDS[COMP_CWORD - 1]}
  COMPREPLY=()

  # bash splits "--tagfile=FILE" at the "=" into three words.
  if [[ $cur == = ]]; then
    cur=
  elif [[ $prev == = && COMP_CWORD -ge 2 ]]; then
    prev=${COMP_WORDS[COMP_CWORD - 2]}
  fi

  case $prev in
    --settings | --tagfile | --source | --destination)
      if declare -F _filedir >/dev/null; then
        _filedir
      else
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
      fi
      # "-" is standard output.
      if [[ $prev == --destination && - == "$cur"* ]]; then
        COMPREPLY+=(-)
      fi
      return 0
      ;;
    --tagline)
      # Free text: nothing to offer.
      return 0
      ;;
  esac

  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W '--settings --tagfile --source --destination --tagline
      --count --list --null --unix --help --version' -- "$cur")
  fi
  return 0
}
complete -F _quillop_pick quillop-pick
