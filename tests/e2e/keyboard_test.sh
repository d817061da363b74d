#!/usr/bin/env bash
# End to end with the keyboard alone, as a first start goes: the examples' question answered,
# the destination chosen by typing its name in the file dialog (which makes the first pick),
# the template saved from the Source tab, and the window reached again with openbox's Alt+Tab.
# After every box and dialog the main window is the active one again, and while it is shown it
# is an ordinary window: not kept off the taskbar.
# QUILLOP_BIN names the built program, QUILLOP_EXAMPLES the examples' folder.
source "$(dirname "$0")/lib.sh"

[ -x "${QUILLOP_BIN:-}" ] || e2e_fail "QUILLOP_BIN is not set to the program"
[ -f "${QUILLOP_EXAMPLES:-}/taglines.txt" ] || e2e_fail "QUILLOP_EXAMPLES names no examples"

main_window() {
  xdotool search --all --onlyvisible --pid "$PID" --name '^Quillop 1\.60' 2>/dev/null | head -n1
}
# The window of the program with this title, shown.
shown() { xdotool search --all --onlyvisible --pid "$PID" --name "$1" 2>/dev/null | head -n1; }
gone() { [ -z "$(shown "$1")" ]; }
# The window the window manager calls active (_NET_ACTIVE_WINDOW).
active_is() {
  local active
  active=$(xprop -root _NET_ACTIVE_WINDOW | grep -o '0x[0-9a-f]*$') || return 1
  [ $((active)) -eq $(($1)) ]
}
describe() {
  local active
  active=$(xprop -root _NET_ACTIVE_WINDOW | grep -o '0x[0-9a-f]*$')
  echo "active $active ($(xprop -id "$active" WM_NAME 2>&1)), main $(printf '0x%x' "$MAIN"):" \
    "$(xprop -id "$MAIN" WM_STATE _NET_WM_STATE 2>&1 | tr '\n' ' ')"
}

# Waits for the window titled $1 to be the active one, runs the command given (keys typed), and
# waits until it is gone.
press_in() {
  local title=$1 window
  shift
  e2e_wait_for 15 shown "$title" || e2e_fail "no \"$title\" window"
  window=$(shown "$title")
  e2e_wait_for 10 active_is "$window" || e2e_fail "\"$title\" is not active: $(describe)"
  "$@"
  e2e_wait_for 15 gone "$title" || e2e_fail "\"$title\" did not close"
}

# press_in, and then the main window is active again, with no click in between.
answer() {
  press_in "$@"
  local title=$1
  e2e_wait_for 10 active_is "$MAIN" ||
    e2e_fail "after \"$title\" the main window is not active: $(describe)"
}

# Types a name into the file dialog's name field and takes it.
type_name() {
  xdotool type --delay 20 "$1"
  xdotool key Return
}

e2e_start_display tray
DIR=$(e2e_install_copy app)
cp -r "$QUILLOP_EXAMPLES" "$DIR/examples"
# No settings file: a first start. The file dialog starts in the working folder.
(cd "$DIR" && exec ./quillop) >"$E2E_TMP/out.log" 2>&1 &
PID=$!
E2E_PIDS+=("$PID")
e2e_wait_for 15 main_window || e2e_fail "the main window did not appear"
MAIN=$(main_window)

# "Do you want to start with the example taglines…": Yes is the default. The Settings tab then
# waits on the destination's Select button.
answer '^Confirm$' xdotool key Return
for example in taglines.txt signature.txt; do
  [ -s "$DIR/$example" ] || e2e_fail "the examples were not copied: no $example"
done
xdotool key space
answer '^Save As$' type_name sig
# The last name chosen: the first signature is written at once.
e2e_wait_for 15 grep -q 'Jane Doe' "$DIR/sig" || e2e_fail "no pick into the destination chosen"

# The Source tab (Alt+O) and its Save (Alt+A): the question, then at once the report.
xdotool key alt+o alt+a
press_in '^Confirm$' xdotool key Return
answer '^Quillop$' xdotool key Return

# Shown, the window is an ordinary one: in the taskbar, and Alt+Tab reaches it from another
# program.
xprop -id "$MAIN" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR &&
  e2e_fail "the shown window is kept off the taskbar"
xmessage -name quillop-other other >/dev/null 2>&1 &
E2E_PIDS+=($!)
e2e_wait_for 10 sh -c 'xdotool search --onlyvisible --classname "^quillop-other$"' ||
  e2e_fail "the other program's window did not appear"
other=$(xdotool search --onlyvisible --classname '^quillop-other$' | head -n1)
xdotool windowactivate --sync "$other"
e2e_wait_for 10 active_is "$other" || e2e_fail "the other program did not get the focus"
xdotool key alt+Tab
e2e_wait_for 10 active_is "$MAIN" || e2e_fail "Alt+Tab did not reach the main window: $(describe)"

# Alt+Q, the first tab, and Alt+X, "E&xit".
xdotool key alt+q alt+x
e2e_expect_ended 15 "$PID" "Alt+X (\"Exit\") did not end the program"
wait "$PID" || e2e_fail "exit code $?"
echo "PASS"
