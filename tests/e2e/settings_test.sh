#!/usr/bin/env bash
# End to end: the three files chosen through the real file dialogs of a running quillop reach
# the settings file at once, so quillop-pick with that file picks while quillop still runs; a
# hand edit of the file made meanwhile stays through the next change's save and the end's.
# QUILLOP_BIN and QUILLOP_PICK name the built programs.
source "$(dirname "$0")/lib.sh"

[ -x "${QUILLOP_BIN:-}" ] || e2e_fail "QUILLOP_BIN is not set to the program"
[ -x "${QUILLOP_PICK:-}" ] || e2e_fail "QUILLOP_PICK is not set to quillop-pick"

pick() {
  "$QUILLOP_PICK" --settings="$ini" >"$E2E_TMP/pick.txt" 2>&1
}

option() {
  e2e_ini_value "$ini" Options "$1"
}

# shellcheck disable=SC2119 # no tray: the main window is all this test needs
e2e_start_display
FILES="$E2E_TMP/files"
mkdir -p "$FILES"
printf 'Only tagline\r\n' >"$FILES/tags.txt"
printf -- '-- \r\n%%TAG%%\r\n' >"$FILES/source.txt"
dir=$(e2e_install_copy app)
ini="$dir/quillop.ini"
e2e_write_ini "$dir" Time=5 StartMinimized=0 CloseAfterPick=0 OneInstance=0
pick && e2e_fail "quillop-pick picked with no files named"
grep -q '^ERROR: One or more files not defined !' "$E2E_TMP/pick.txt" ||
  e2e_fail "quillop-pick said: $(cat "$E2E_TMP/pick.txt")"

# The dialogs open in the program's working folder while no name is set.
(cd "$FILES" && exec "$dir/quillop") >"$E2E_TMP/out.log" 2>&1 &
pid=$!
E2E_PIDS+=("$pid")
e2e_wait_for 15 e2e_main_window || e2e_fail "the main window did not appear"
xdotool windowactivate --sync "$(e2e_main_window)"
e2e_main_focused || e2e_fail "the main window did not take the focus"

# The Settings tab (Alt+S) and its three Select buttons: "Se&lect", "Sele&ct", "S&elect".
xdotool key alt+s alt+l
e2e_type_into_dialog Open tags.txt
xdotool key alt+c
e2e_type_into_dialog Open source.txt
xdotool key alt+e
e2e_type_into_dialog "Save As" signature.txt

e2e_wait_for 10 pick || e2e_fail "quillop-pick does not see the chosen files: $(cat "$E2E_TMP/pick.txt")"
[ "$(cat "$FILES/signature.txt")" = $'-- \r\nOnly tagline\r' ] ||
  e2e_fail "quillop-pick wrote: $(od -c "$FILES/signature.txt" | head)"
e2e_process_ended "$pid" && e2e_fail "quillop ended"

# A hand edit of the destination, then a change in the window: Start minimized (Alt+M).
sed -i "s|^Destination=.*|Destination=$FILES/by-hand.sig\r|" "$ini"
xdotool key alt+m
e2e_wait_for 10 sh -c "grep -q '^StartMinimized=1' '$ini'" ||
  e2e_fail "the check box was not saved: $(cat "$ini")"
[ "$(option Destination)" = "$FILES/by-hand.sig" ] || e2e_fail "the hand edit went: $(cat "$ini")"

kill "$pid"
e2e_expect_ended 15 "$pid" "the program did not end"
[ "$(option Destination)" = "$FILES/by-hand.sig" ] ||
  e2e_fail "the end's save undid the hand edit: $(cat "$ini")"
[ "$(option StartMinimized)" = 1 ] || e2e_fail "the end lost the change: $(cat "$ini")"
[ -n "$(e2e_ini_value "$ini" Position XPos)" ] || e2e_fail "no position saved: $(cat "$ini")"
pick || e2e_fail "quillop-pick after the end: $(cat "$E2E_TMP/pick.txt")"
[ -s "$FILES/by-hand.sig" ] || e2e_fail "quillop-pick did not take the hand's destination"
echo "PASS"
