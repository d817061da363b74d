#!/usr/bin/env bash
# The program's windows under a window manager (Xvfb + openbox + trayer), driven as a user
# would: minimised windows come back from the tray, the editor and an open box come in front of
# the main window, Enter presses the focused button.
#   window_states_test.sh minimised | editor | box
# QUILLOP_BIN names the built program.
source "$(dirname "$0")/lib.sh"

[ -x "${QUILLOP_BIN:-}" ] || e2e_fail "QUILLOP_BIN is not set to the program"

# Where the tray menu's items stand: the number of Down presses that select each.
ITEM_MANUAL=2
ITEM_RESTORE=3
ITEM_SETTINGS=4
ITEM_EXIT=5

# A copy of the program with a tagline file and the given options; sets DIR.
make_copy() {
  DIR=$(e2e_install_copy "$1")
  shift
  printf 'First tagline\r\nSecond tagline\r\n' >"$DIR/tags.txt"
  e2e_write_ini "$DIR" "Tagfile=$DIR/tags.txt" Time=60 CloseAfterPick=0 "$@"
}

# Starts the copy in DIR; sets STARTED to its process id.
start_copy() {
  "$DIR/quillop" >"$DIR/out.log" 2>&1 &
  STARTED=$!
  E2E_PIDS+=("$STARTED")
}

# The icon's window: the program's mapped window named after the program.

visible_count() { xdotool search --all --onlyvisible --pid "$1" --class '^quillop$' | wc -l; }
menu_opened() { [ "$(visible_count "$1")" -gt "$2" ]; }
# A mapped window of the process whose title matches.
shown() { xdotool search --all --onlyvisible --pid "$1" --name "$2" >/dev/null 2>&1; }

# Right-clicks the icon until its menu opens (the icon may still be docking), then chooses the
# item that the given number of Down presses selects.
choose_tray_item() {
  local pid=$1 downs=$2 icon before keys
  for _ in 1 2 3 4 5; do
    icon=$(e2e_tray_icon_window "$pid")
    [ -n "$icon" ] || e2e_fail "no tray icon"
    eval "$(xdotool getwindowgeometry --shell "$icon")"
    before=$(visible_count "$pid")
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 3
    if e2e_wait_for 3 menu_opened "$pid" "$before"; then
      read -ra keys <<<"$(printf 'Down %.0s' $(seq "$downs"))"
      xdotool key "${keys[@]}" Return
      return 0
    fi
  done
  e2e_fail "the tray menu did not open"
}

double_click_icon() {
  local icon
  icon=$(e2e_tray_icon_window "$1")
  [ -n "$icon" ] || e2e_fail "no tray icon"
  eval "$(xdotool getwindowgeometry --shell "$icon")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click --repeat 2 --delay 80 1
}

active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
iconic() { xprop -id "$1" WM_STATE | grep -q 'window state: Iconic'; }
# Mapped, in the normal state, and the active window.
in_front() {
  xprop -id "$1" WM_STATE | grep -q 'window state: Normal' &&
    xwininfo -id "$1" | grep -q 'Map State: IsViewable' &&
    active_is "$1"
}
# True when window A stands above window B in the window manager's stacking order.
above() {
  local order
  order=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
  local a b i=0 w
  for w in $order; do
    i=$((i + 1))
    [ $((w)) -eq "$1" ] && a=$i
    [ $((w)) -eq "$2" ] && b=$i
  done
  [ -n "${a:-}" ] && [ -n "${b:-}" ] && [ "$a" -gt "$b" ]
}

not() { ! "$@"; }
in_front_of() { in_front "$1" && above "$1" "$2"; }

describe() {
  echo "window $1: $(xprop -id "$1" WM_STATE 2>&1 | tr '\n' ' ')" \
    "$(xwininfo -id "$1" 2>&1 | grep 'Map State')," \
    "active $(xdotool getactivewindow 2>/dev/null)"
}

minimise() {
  xdotool windowminimize "$1"
  e2e_wait_for 10 iconic "$1" || e2e_fail "the window manager did not minimise $1"
}

# Another program takes the focus: a window of its own, activated.
focus_elsewhere() {
  if [ -z "${OTHER:-}" ]; then
    xmessage -name quillop-other other >/dev/null 2>&1 &
    E2E_PIDS+=($!)
    e2e_wait_for 10 sh -c 'xdotool search --onlyvisible --classname "^quillop-other$"' ||
      e2e_fail "the other program's window did not appear"
    OTHER=$(xdotool search --onlyvisible --classname '^quillop-other$' | head -n1)
  fi
  xdotool windowactivate --sync "$OTHER" >/dev/null 2>&1
  e2e_wait_for 5 active_is "$OTHER" ||
    e2e_fail "the other program did not get the focus"
}

wait_exit() {
  e2e_expect_ended 15 "$1" "the program did not end"
  wait "$1"
  local rc=$?
  [ "$rc" -eq 0 ] || e2e_fail "exit code $rc"
}

# The main window minimised with the window manager's command comes back by each way the tray
# shows it; at the end Enter on the focused "Exit" button ends the program.
scenario_minimised() {
  e2e_start_display tray
  make_copy app StartMinimized=0 OneInstance=0
  start_copy
  local pid=$STARTED main path
  e2e_wait_for 15 shown "$pid" '^Quillop 1\.60' ||
    e2e_fail "the main window did not appear"
  main=$(e2e_window_of "$pid" '^Quillop 1\.60')
  e2e_wait_for 15 e2e_tray_icon_window "$pid" || e2e_fail "the icon did not dock in the tray"

  for path in restore settings manual doubleclick; do
    minimise "$main"
    focus_elsewhere
    case $path in
      restore) choose_tray_item "$pid" $ITEM_RESTORE ;;
      settings) choose_tray_item "$pid" $ITEM_SETTINGS ;;
      manual) choose_tray_item "$pid" $ITEM_MANUAL ;;
      doubleclick) double_click_icon "$pid" ;;
    esac
    e2e_wait_for 10 in_front "$main" ||
      e2e_fail "$path left the main window out of sight: $(describe "$main")"
  done

  # Alt+X, the mnemonic of "E&xit", on the first tab.
  xdotool key alt+q alt+x
  e2e_expect_ended 15 "$pid" "Alt+X (\"Exit\") did not end the program"
  wait_exit "$pid"
}

# Starts a copy minimised to the tray and shows its Taglines tab with "Quillop manual"; sets PID
# and MAIN (the main window, in front with the focus on its tab bar).
start_on_taglines() {
  e2e_start_display tray
  make_copy app StartMinimized=1 OneInstance=0
  start_copy
  PID=$STARTED
  e2e_wait_for 15 e2e_tray_icon_window "$PID" || e2e_fail "the icon did not dock in the tray"
  choose_tray_item "$PID" $ITEM_MANUAL
  e2e_wait_for 10 shown "$PID" '^Quillop 1\.60' ||
    e2e_fail "\"Quillop manual\" did not show the main window"
  MAIN=$(e2e_window_of "$PID" '^Quillop 1\.60')
  e2e_wait_for 10 in_front "$MAIN" || e2e_fail "the main window is not in front: $(describe "$MAIN")"
}

# "Edit", pressed with Enter, opens the editor in front; while it is open the tray's "Restore
# main window" and another copy's request bring it forward, minimised or not.
scenario_editor() {
  start_on_taglines
  local pid=$PID main=$MAIN editor
  # Alt+E, the mnemonic of "&Edit".
  xdotool key alt+e
  e2e_wait_for 10 shown "$pid" '^Quillop Editor$' ||
    e2e_fail "Alt+E (\"Edit\") did not open the editor"
  editor=$(e2e_window_of "$pid" '^Quillop Editor$')
  e2e_wait_for 10 in_front "$editor" || e2e_fail "the editor opened behind: $(describe "$editor")"

  # The disabled main window brought over the editor, then "Restore main window".
  xdotool windowactivate --sync "$main" >/dev/null 2>&1
  e2e_wait_for 5 above "$main" "$editor" || e2e_fail "the main window could not be raised"
  focus_elsewhere
  choose_tray_item "$pid" $ITEM_RESTORE
  e2e_wait_for 10 in_front_of "$editor" "$main" ||
    e2e_fail "the editor stayed behind the main window: $(describe "$editor")"

  minimise "$editor"
  focus_elsewhere
  choose_tray_item "$pid" $ITEM_RESTORE
  e2e_wait_for 10 in_front "$editor" ||
    e2e_fail "the minimised editor did not come back: $(describe "$editor")"

  # Another copy, refused by the guard, asks this one to come forward.
  minimise "$editor"
  focus_elsewhere
  make_copy second StartMinimized=1 OneInstance=1
  start_copy
  local second=$STARTED box
  e2e_wait_for 20 shown "$second" '^Quillop$' ||
    e2e_fail "the second copy showed no message box"
  box=$(xdotool search --all --onlyvisible --pid "$second" --name '^Quillop$' | head -n1)
  xdotool windowactivate --sync "$box" >/dev/null 2>&1
  xdotool key Return
  wait_exit "$second"
  e2e_wait_for 10 in_front "$editor" ||
    e2e_fail "another copy's request left the editor minimised: $(describe "$editor")"

  choose_tray_item "$pid" $ITEM_EXIT
  wait_exit "$pid"
}

# A box belongs to the main window; while it is open the tray still answers, and showing the
# main window from the tray brings the box forward, also after the main window was minimised.
scenario_box() {
  start_on_taglines
  local pid=$PID main=$MAIN box path
  # Nothing selected in the list, then Alt+C ("Sele&ct"): "No tagline selected !".
  xdotool key alt+c
  e2e_wait_for 10 shown "$pid" '^Quillop$' ||
    e2e_fail "Alt+C (\"Select\") showed no box"
  box=$(e2e_window_of "$pid" '^Quillop$')
  [ "$(xprop -id "$box" WM_TRANSIENT_FOR | grep -o '0x[0-9a-f]*')" = "$(printf '0x%x' "$main")" ] ||
    e2e_fail "the box does not belong to the main window: $(xprop -id "$box" WM_TRANSIENT_FOR)"

  for path in restore doubleclick minimised; do
    [ "$path" = minimised ] && minimise "$main"
    focus_elsewhere
    if [ "$path" = doubleclick ]; then
      double_click_icon "$pid"
    else
      choose_tray_item "$pid" $ITEM_RESTORE
    fi
    e2e_wait_for 10 in_front "$box" || e2e_fail "$path left the box out of sight: $(describe "$box")"
    xwininfo -id "$main" | grep -q 'Map State: IsViewable' || e2e_fail "$path: main window hidden"
  done

  xdotool key Return  # OK
  e2e_wait_for 10 not shown "$pid" '^Quillop$' ||
    e2e_fail "the box did not close"
  choose_tray_item "$pid" $ITEM_EXIT
  wait_exit "$pid"
}

"scenario_$1"
echo "PASS: $1"
