#!/usr/bin/env bash
# End-to-end tests on a Wayland session (weston headless) and on a display that goes away.
#   wayland_test.sh native     only WAYLAND_DISPLAY set: the program runs on Wayland itself,
#                              its item's menu reaches the commands, and a second copy (made
#                              to run natively with QT_QPA_PLATFORM=wayland) is refused,
#                              touching nothing, and brings the first forward
#   wayland_test.sh nobus      natively without a session bus: a second copy is refused all
#                              the same
#   wayland_test.sh late       natively with no tray at start: the main window shows, and the
#                              item registers once a tray host comes
#   wayland_test.sh xwayland   both displays set: the program runs through XWayland, where the
#                              instance guard refuses a second copy; when the compositor
#                              ends, the settings are saved
#   wayland_test.sh xlost      the X server ends under the program: the settings are saved
# What a native Wayland client shows is read from its protocol log (WAYLAND_DEBUG=client),
# as no X tool sees its windows.
# QUILLOP_BIN names the built program.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sni_lib.sh"

[ -x "${QUILLOP_BIN:-}" ] || e2e_fail "QUILLOP_BIN is not set to the program"

make_copy() { e2e_make_copy "$@" Time=60; }

# start_copy DIR [VAR=VALUE...]: starts the copy with the extra environment, its protocol log
# in DIR/out.log; sets STARTED to its process id.
start_copy() {
  local dir=$1
  shift
  (cd "$dir" && exec env WAYLAND_DEBUG=client "$@" ./quillop) >"$dir/out.log" 2>&1 &
  STARTED=$!
  E2E_PIDS+=("$STARTED")
}

# shown_on_wayland LOG TITLE-REGEX: a toplevel with that title was made.
shown_on_wayland() {
  grep -aqE "xdg_toplevel@[0-9]+\.set_title\(\"$2\"\)" "$1"
}

# keep_files DIR: a destination with text in it, and copies of it and of the settings file.
keep_files() {
  printf 'the signature before\n' >"$1/signature.txt"
  cp -p "$1/quillop.ini" "$1/quillop.ini.before"
  cp -p "$1/signature.txt" "$1/signature.txt.before"
}

# refuse_second_copy DIR PID BOX-SHOWN-COMMAND...: the refused copy shows its box; SIGTERM
# (nobody can press OK here) closes it, after which the copy asks the first copy forward and
# ends, its files (see keep_files) as they were and its main window never made.
refuse_second_copy() {
  local dir=$1 pid=$2
  shift 2
  e2e_wait_for 20 "$@" || e2e_fail "the second copy showed no message box"
  kill -TERM "$pid"
  e2e_expect_ended 15 "$pid" "the second copy did not end"
  cmp "$dir/quillop.ini.before" "$dir/quillop.ini" || e2e_fail "the refused copy changed its settings file"
  cmp "$dir/signature.txt.before" "$dir/signature.txt" || e2e_fail "the refused copy wrote the destination"
  ! grep -aq 'Quillop 1\.60' "$dir/out.log" || e2e_fail "the refused copy made its main window"
}

# How many items the watcher lists.
item_count() {
  watcher_get RegisteredStatusNotifierItems | grep -oE "'[^']+'" | wc -l
}

scenario_native() {
  e2e_start_weston
  e2e_start_session_bus
  start_watcher
  DISPLAY=$XWAYLAND GDK_BACKEND=x11 start_host

  local first second
  first=$(make_copy first OneInstance=1 StartMinimized=1)
  second=$(make_copy second OneInstance=1 StartMinimized=0)

  START=$(date +%s%3N)
  start_copy "$first"
  PID=$STARTED
  e2e_wait_for 30 program_item || e2e_fail "the item did not register on Wayland"
  echo "measured: item registered $(($(date +%s%3N) - START)) ms after start (native Wayland)"
  grep -aq 'xdg_wm_base' "$first/out.log" || e2e_fail "the program does not run on Wayland"
  shown_on_wayland "$first/out.log" 'Quillop 1\.60.*' && e2e_fail "shown although started minimized"
  check_item_menu

  keep_files "$second"
  start_copy "$second" QT_QPA_PLATFORM=wayland DISPLAY="$XWAYLAND"
  refuse_second_copy "$second" "$STARTED" shown_on_wayland "$second/out.log" Quillop
  [ "$(item_count)" -eq 1 ] || e2e_fail "items in the tray: $(watcher_get RegisteredStatusNotifierItems)"
  e2e_wait_for 10 shown_on_wayland "$first/out.log" 'Quillop 1\.60.*' ||
    e2e_fail "the refused copy did not bring the first copy's main window"
  e2e_process_ended "$PID" && e2e_fail "the first copy ended"

  rm -f "$first/quillop.ini"
  click_item_menu "Exit program"
  e2e_expect_ended 15 "$PID" "\"Exit program\" did not end the program"
  e2e_expect_saved "$first" 60 "at \"Exit program\""
}

# No tray when the program starts natively: the main window shows although "Start minimized"
# is set, and the item appears once a host comes.
scenario_late() {
  e2e_start_weston
  e2e_start_session_bus
  local dir
  dir=$(make_copy app OneInstance=1 StartMinimized=1)
  start_copy "$dir"
  PID=$STARTED
  e2e_wait_for 30 shown_on_wayland "$dir/out.log" 'Quillop 1\.60.*' ||
    e2e_fail "the main window did not show without a tray"
  START=$(date +%s%3N)
  start_watcher
  DISPLAY=$XWAYLAND GDK_BACKEND=x11 start_host
  e2e_wait_for 30 program_item || e2e_fail "the item did not appear with the late tray"
  echo "measured: item registered $(($(date +%s%3N) - START)) ms after the tray started (Wayland)"
  check_item_menu
}

scenario_xwayland() {
  e2e_start_weston
  export DISPLAY=$XWAYLAND
  local first second pid1
  first=$(make_copy first OneInstance=1 StartMinimized=0)
  second=$(make_copy second OneInstance=1 StartMinimized=0)

  start_copy "$first"
  pid1=$STARTED
  e2e_wait_for 30 e2e_window_of "$pid1" '^Quillop 1\.60' >/dev/null ||
    e2e_fail "the main window did not show through XWayland"

  keep_files "$second"
  start_copy "$second"
  refuse_second_copy "$second" "$STARTED" e2e_window_of "$STARTED" '^Quillop$'
  e2e_process_ended "$pid1" && e2e_fail "the first copy ended"

  rm -f "$first/quillop.ini"
  kill "$WESTON"
  e2e_expect_ended 15 "$pid1" "the program outlived its display"
  e2e_expect_saved "$first" 60 "when the display went"
}

# Natively, with no session bus to meet on: the copies meet in the runtime folder.
scenario_nobus() {
  e2e_start_weston
  local first second pid1
  first=$(make_copy first OneInstance=1 StartMinimized=0)
  second=$(make_copy second OneInstance=1 StartMinimized=0)
  start_copy "$first"
  pid1=$STARTED
  e2e_wait_for 30 shown_on_wayland "$first/out.log" 'Quillop 1\.60.*' ||
    e2e_fail "the main window did not show on Wayland"
  grep -aq 'xdg_wm_base' "$first/out.log" || e2e_fail "the program does not run on Wayland"

  keep_files "$second"
  start_copy "$second"
  refuse_second_copy "$second" "$STARTED" shown_on_wayland "$second/out.log" Quillop
  e2e_process_ended "$pid1" && e2e_fail "the first copy ended"
}

scenario_xlost() {
  e2e_start_display tray
  local dir
  dir=$(make_copy app OneInstance=1 StartMinimized=1)
  start_copy "$dir"
  e2e_wait_for 30 e2e_tray_icon_window "$STARTED" >/dev/null || e2e_fail "the icon did not dock"
  rm -f "$dir/quillop.ini"
  kill "$E2E_XVFB"
  e2e_expect_ended 15 "$STARTED" "the program outlived its display"
  e2e_expect_saved "$dir" 60 "when the display went"
}

"scenario_$1"
echo "PASS: $1"
