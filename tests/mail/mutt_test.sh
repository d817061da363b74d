#!/usr/bin/env bash
# The README's mutt and neomutt recipes with the real program on a terminal (in batch mode
# neither appends a signature): a message composed and sent to a capturing sendmail, a pick,
# another message.
#   mutt_test.sh mutt|neomutt piped|file|firststart
# piped: the signature is quillop-pick's output, a pick per message, and a send-hook gives
#        a second identity its own settings file;
# file:  the signature is ~/.signature, renewed by the desktop program in the tray;
# firststart: the README's first start as a new user goes through it: the desktop program
#        with no settings file, its examples accepted and ~/.signature chosen as the
#        destination in its Select dialog, then a message with the signature from that file.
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
    file | firststart) printf 'set signature=~/.signature\n' ;;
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

# first_start_pick: the desktop program beside its examples (as in the portable archive),
# started with no settings file; the offer of the examples taken, ~/.signature typed into
# the destination's Select dialog (as the README says), a pick from the main tab. Sets
# FIRST_START_DIR to the program's folder.
first_start_pick() {
  local dir pid box
  dir=$(e2e_install_copy desktop)
  mkdir "$dir/examples"
  cp "$MAIL_DIR/../../examples/taglines.txt" "$MAIL_DIR/../../examples/signature.txt" \
    "$dir/examples/"
  "$dir/quillop" >"$dir/out.log" 2>&1 &
  pid=$!
  E2E_PIDS+=("$pid")
  e2e_wait_for 30 sh -c "xdotool search --onlyvisible --pid $pid --name '^Confirm\$'" ||
    e2e_fail "no offer of the examples at the first start"
  box=$(xdotool search --onlyvisible --pid "$pid" --name '^Confirm$' | head -n1)
  xdotool windowactivate --sync "$box" key alt+y
  e2e_wait_for 30 test -s "$dir/signature.txt" || e2e_fail "the examples were not copied"
  # The Settings tab is in front; the destination's Select button ("S&elect").
  xdotool windowactivate --sync "$(e2e_main_window)"
  e2e_main_focused || e2e_fail "the main window did not take the focus"
  xdotool key alt+e
  # shellcheck disable=SC2088 # typed as a user types it: the dialog takes "~" for home
  e2e_type_into_dialog "Save As" "~/.signature"
  # The first tab (Alt+Q) and its pick button (Alt+P, "Quillo&p").
  xdotool key alt+q alt+p
  e2e_wait_for 15 test -s "$HOME/.signature" || e2e_fail "no pick into ~/.signature"
  kill "$pid"
  e2e_expect_ended 15 "$pid" "the desktop program did not end"
  [ "$(e2e_ini_value "$dir/quillop.ini" Options Destination)" = "$HOME/.signature" ] ||
    e2e_fail "the destination was saved as: $(cat "$dir/quillop.ini")"
  FIRST_START_DIR=$dir
}

if [ "$recipe" = firststart ]; then
  e2e_start_display
  first_start_pick
  compose 1 you@example.org
  # One "-- " line, mutt's own, above the example template filled with an example tagline.
  python3 "$MAIL_DIR/signature_check.py" --taglines "$FIRST_START_DIR/taglines.txt" \
    --template "$FIRST_START_DIR/signature.txt" --count 1 "$OUTBOX/1" ||
    e2e_fail "the message's signature is wrong"
elif [ "$recipe" = file ]; then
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
