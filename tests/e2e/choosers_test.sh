#!/usr/bin/env bash
# End to end: a tagline file without an extension and a new destination "mysig" chosen through
# the real file dialogs by typing their names, then a pick from the main tab. The names stay
# as typed: "mysig" holds the signature and no "mysig.txt" appears.
# QUILLOP_BIN names the built program.
source "$(dirname "$0")/lib.sh"

[ -x "${QUILLOP_BIN:-}" ] || e2e_fail "QUILLOP_BIN is not set to the program"

# In the dialog titled $1 (focus on its file name field): replaces the name with $2, presses
# Return, and waits until the dialog has closed.
type_into_dialog() {
  e2e_wait_for 15 e2e_focused "$1" || e2e_fail "no \"$1\" dialog for $2"
  xdotool key --clearmodifiers ctrl+a BackSpace
  xdotool type --delay 20 "$2"
  xdotool key Return
  e2e_wait_for 15 e2e_gone "$1" || e2e_fail "the \"$1\" dialog did not take \"$2\""
  # The window manager need not hand the focus back; the window keeps its focused button.
  xdotool windowactivate --sync "$(e2e_main_window)"
  e2e_main_focused || e2e_fail "the main window did not take the focus back"
}

destination_is_a_pick() {
  local body
  body=$(cat "$FILES/mysig" 2>/dev/null) || return 1
  case "$body" in
    $'-- \r\nFirst tagline\r' | $'-- \r\nSecond tagline\r') return 0 ;;
  esac
  return 1
}

# shellcheck disable=SC2119 # no tray: the main window is all this test needs
e2e_start_display
FILES="$E2E_TMP/files"
mkdir -p "$FILES"
printf 'Old tagline\r\n' >"$FILES/tags.txt"
printf 'First tagline\r\nSecond tagline\r\n' >"$FILES/mytags"
printf -- '-- \r\n%%TAG%%\r\n' >"$FILES/source.txt"
dir=$(e2e_install_copy app)
# The dialogs open in the folder of the names already set, so a bare name lands there.
e2e_write_ini "$dir" "Tagfile=$FILES/tags.txt" "Source=$FILES/source.txt" \
  "Destination=$FILES/dest.txt" Time=0 StartMinimized=0 CloseAfterPick=0 OneInstance=0
"$dir/quillop" >"$E2E_TMP/out.log" 2>&1 &
pid=$!
E2E_PIDS+=("$pid")
e2e_wait_for 15 e2e_main_window || e2e_fail "the main window did not appear"
e2e_wait_for 15 test -s "$FILES/dest.txt" || e2e_fail "no start-up pick"
main=$(e2e_main_window)
xdotool windowactivate --sync "$main"
e2e_main_focused || e2e_fail "the main window did not take the focus"

# The keyboard's way to the Settings tab (Alt+S) and the tagline file's Select button (Alt+L,
# "Se&lect").
xdotool key alt+s alt+l
type_into_dialog Open mytags
# The destination's Select button: Alt+E ("S&elect").
xdotool key alt+e
type_into_dialog "Save As" mysig

# Back to the first tab (Alt+Q) and its pick button (Alt+P, "Quillo&p").
xdotool key alt+q alt+p
e2e_wait_for 15 destination_is_a_pick ||
  e2e_fail "mysig holds no pick: $(od -c "$FILES/mysig" 2>&1 | head)"
[ ! -e "$FILES/mysig.txt" ] || e2e_fail "mysig.txt was written"
[ ! -e "$FILES/mytags.txt" ] || e2e_fail "mytags.txt appeared"

# The names are kept as typed in the settings too.
xdotool key alt+F4
kill "$pid"
e2e_expect_ended 15 "$pid" "the program did not end"
[ "$(e2e_ini_value "$dir/quillop.ini" Options Tagfile)" = "$FILES/mytags" ] ||
  e2e_fail "tagline file saved as: $(cat "$dir/quillop.ini")"
[ "$(e2e_ini_value "$dir/quillop.ini" Options Destination)" = "$FILES/mysig" ] ||
  e2e_fail "destination saved as: $(cat "$dir/quillop.ini")"
echo "PASS"
