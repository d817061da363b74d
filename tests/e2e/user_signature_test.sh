#!/usr/bin/env bash
# End to end: a ~/.signature of the user's own chosen as the destination through the real file
# dialog. The program asks before taking it: Escape leaves everything as it was; "Use as
# template" makes a template of its text, and the next pick keeps the user's text with the
# tagline below it. No pick replaces the user's text unasked.
# QUILLOP_BIN names the built program.
source "$(dirname "$0")/lib.sh"

[ -x "${QUILLOP_BIN:-}" ] || e2e_fail "QUILLOP_BIN is not set to the program"

# From the main window: the destination's Select (Alt+S, then Alt+E "S&elect"), ~/.signature
# typed into its dialog, and the question about it answered with the keys given.
choose_signature() {
  xdotool windowactivate --sync "$(e2e_main_window)"
  e2e_main_focused || e2e_fail "the main window did not take the focus"
  xdotool key alt+s alt+e
  e2e_wait_for 15 e2e_focused "Save As" || e2e_fail "no \"Save As\" dialog"
  xdotool key --clearmodifiers ctrl+a BackSpace
  xdotool type --delay 20 "$HOME/.signature"
  xdotool key Return
  e2e_wait_for 15 e2e_gone "Save As" || e2e_fail "the dialog did not take ~/.signature"
  e2e_wait_for 15 e2e_focused Confirm || e2e_fail "no question about ~/.signature"
  xdotool key "$1"
  e2e_wait_for 15 e2e_gone Confirm || e2e_fail "the question did not take $1"
}

pick_and_wait() {
  local before
  before=$(stat -c %Y.%i "$1" 2>/dev/null)
  xdotool windowactivate --sync "$(e2e_main_window)"
  e2e_main_focused || e2e_fail "the main window did not take the focus back"
  # Back to the first tab (Alt+Q) and its pick button (Alt+P, "Quillo&p").
  xdotool key alt+q alt+p
  e2e_wait_for 15 sh -c "[ \"\$(stat -c %Y.%i '$1' 2>/dev/null)\" != '$before' ]" ||
    e2e_fail "no pick into $1"
}

# shellcheck disable=SC2119 # no tray: the main window is all this test needs
e2e_start_display
user_text=$'Jane Doe\nExample Ltd\n'
printf '%s' "$user_text" >"$HOME/.signature"
dir=$(e2e_make_copy app Time=0 StartMinimized=0 CloseAfterPick=0 OneInstance=0)
"$dir/quillop" >"$E2E_TMP/out.log" 2>&1 &
pid=$!
E2E_PIDS+=("$pid")
e2e_wait_for 15 e2e_main_window || e2e_fail "the main window did not appear"
e2e_wait_for 15 test -s "$dir/signature.txt" || e2e_fail "no start-up pick"

# Escape: the destination stays the one it was, and ~/.signature as the user wrote it.
choose_signature Escape
pick_and_wait "$dir/signature.txt"
[ "$(cat "$HOME/.signature")" = "${user_text%$'\n'}" ] || e2e_fail "the user's .signature changed"

choose_signature alt+t
template="$dir/signature-template.txt"
[ "$(cat "$template" 2>/dev/null)" = "${user_text}%TAG%" ] ||
  e2e_fail "template: $(od -c "$template" 2>&1 | head)"
pick_and_wait "$HOME/.signature"
case "$(cat "$HOME/.signature")" in
  "${user_text}first tagline" | "${user_text}second tagline") ;;
  *) e2e_fail ".signature: $(od -c "$HOME/.signature" | head)" ;;
esac
# The user's text is in the template: no copy was needed.
[ -z "$(find "$HOME" -name '.signature.before-quillop*')" ] || e2e_fail "a copy was kept"

xdotool key alt+F4
kill "$pid"
e2e_expect_ended 15 "$pid" "the program did not end"
[ "$(e2e_ini_value "$dir/quillop.ini" Options Destination)" = "$HOME/.signature" ] ||
  e2e_fail "destination saved as: $(cat "$dir/quillop.ini")"
[ "$(e2e_ini_value "$dir/quillop.ini" Options Source)" = "$template" ] ||
  e2e_fail "template saved as: $(cat "$dir/quillop.ini")"
echo "PASS"
