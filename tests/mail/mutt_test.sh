#!/usr/bin/env bash
# The README's mutt and neomutt recipes with the real program on a terminal (in batch mode
# neither appends a signature): a message composed and sent to a capturing sendmail, a pick,
# another message.
#   mutt_test.sh mutt|neomutt piped|file
# piped: the signature is quillop-pick's output, a pick per message, and a send-hook gives
#        a second identity its own settings file;
# file:  the signature is ~/.signature, renewed by the desktop program in the tray.
source "$(dirname "$0")/mail_lib.sh"

program=$1 recipe=$2
mail_need "$program" tmux
mail_make_files
OUTBOX="$HOME/outbox"
sendmail=$(mail_capturing_sendmail "$OUTBOX")
printf 'Hello from the body\n' >"$HOME/body.txt"

{
  case $recipe in
    piped)
      # The recipe as the README gives it, with this build's quillop-pick.
      printf 'set signature="%s --settings ~/quillop.ini --destination - |"\n' "$QUILLOP_PICK_BIN"
      printf "send-hook . 'set signature=\"%s --settings ~/quillop.ini --destination - |\"'\n" \
        "$QUILLOP_PICK_BIN"
      printf "send-hook '~t @work\\\\.example\$' 'set signature=\"%s --settings ~/work.ini --destination - |\"'\n" \
        "$QUILLOP_PICK_BIN"
      ;;
    file) printf 'set signature=~/.signature\n' ;;
    *) e2e_fail "unknown recipe $recipe" ;;
  esac
  printf '%s\n' "set sendmail=\"$sendmail\"" 'set from="me@example.org"' 'set use_from=yes' \
    'set copy=no' 'set postpone=no' 'set recall=no' \
    "set folder=\"$HOME/Mail\"" "set spoolfile=\"$HOME/Mail/inbox\"" \
    'set editor=true' 'set autoedit=yes' 'set edit_headers=yes' 'set abort_unmodified=no'
} >"$HOME/muttrc"
mkdir -p "$HOME/Mail" && : >"$HOME/Mail/inbox"

# compose N ADDRESS: composes and sends a message; keeps it as $OUTBOX/N.
compose() {
  mail_terminal_start "$program" -n -F "$HOME/muttrc" -s "message $1" -i "$HOME/body.txt" "$2"
  mail_terminal_wait_for 30 "y:Send"
  mail_terminal_keys y
  mail_terminal_wait_ended 30
  local sent
  e2e_wait_for 10 sh -c "ls '$OUTBOX'/new.* >/dev/null" || e2e_fail "$program sent no message $1"
  sent=$(ls "$OUTBOX"/new.*)
  mv "$sent" "$OUTBOX/$1"
}

if [ "$recipe" = file ]; then
  e2e_start_display tray
  mail_start_desktop 0
  compose 1 you@example.org
  mail_desktop_pick
  compose 2 you@example.org
  mail_check_signatures --count 2 "$OUTBOX/1" "$OUTBOX/2"
else
  compose 1 you@example.org
  compose 2 you@example.org
  mail_check_signatures --count 2 "$OUTBOX/1" "$OUTBOX/2"
  # The second identity: its own tagline file through its own settings file.
  mail_make_work_identity
  compose 3 boss@work.example
  mail_check_work_signature "$OUTBOX/3"
fi
echo "PASS: $program, $recipe"
