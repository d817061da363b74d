# bash completion for quillop-pick

_quillop_pick() {
  local cur prev
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=${COMP_WORDS[COMP_CWORD - 1]}
  COMPREPLY=()

  # bash splits "--tagfile=FILE" at the "=" into three words.
  if [[ $cur == = ]]; then
    cur=
  elif [[ $prev == = && $COMP_CWORD -ge 2 ]]; then
    prev=${COMP_WORDS[COMP_CWORD - 2]}
  fi

  case $prev in
    # The tagline file may be a folder of them, which _filedir offers as well.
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
    --order)
      mapfile -t COMPREPLY < <(compgen -W 'random shuffle sequence' -- "$cur")
      return 0
      ;;
    --format)
      mapfile -t COMPREPLY < <(compgen -W 'auto lines fortune' -- "$cur")
      return 0
      ;;
    --tagline | --max-lines | --max-length)
      # Free text or a number: nothing to offer.
      return 0
      ;;
  esac

  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W '--settings --tagfile --source --destination --tagline
      --order --format --max-lines --max-length --count --list --null --unix --help --version' \
      -- "$cur")
  fi
  return 0
}
complete -F _quillop_pick quillop-pick
