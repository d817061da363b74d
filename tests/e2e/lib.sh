#!/usr/bin/env bash
# Shared helpers of the end-to-end tests: a private X server with a window manager and a
# tray host, deadline polling, and clean-up of every process a test started.
# Source it, then call e2e_start_display [with_tray].
# Every test has its own HOME and no session bus unless it starts its own
# (e2e_start_session_bus): nothing may autolaunch a bus or write into the real home.

set -uo pipefail

E2E_PIDS=()
E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/quillop-e2e.XXXXXX")
chmod 755 "$E2E_TMP"
export HOME="$E2E_TMP/home"
mkdir -p "$HOME"
export DBUS_SESSION_BUS_ADDRESS=disabled:

e2e_cleanup() {
  local pid
  for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
    pid=${E2E_PIDS[i]}
    kill "$pid" 2>/dev/null
  done
  for pid in "${E2E_PIDS[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null
  done
  # Under the sanitizer build a report in any program log fails the test, whatever its result.
  local log found=0
  while IFS= read -r log; do
    if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$log"; then
      echo "FAIL: sanitizer report in $(basename "$log")" >&2
      grep -E -A30 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$log" | head -n 60 >&2
      found=1
    fi
  done < <(find "$E2E_TMP" -name '*.log' -type f 2>/dev/null)
  if [ -n "${E2E_KEEP:-}" ]; then
    echo "kept $E2E_TMP"
  else
    chmod -R u+w "$E2E_TMP" 2>/dev/null
    rm -rf "$E2E_TMP"
  fi
  [ "$found" -eq 0 ] || exit 1
}
trap e2e_cleanup EXIT

e2e_fail() {
  echo "FAIL: $*" >&2
  local log
  for log in "$E2E_TMP"/*.log "$E2E_TMP"/*/out.log; do
    [ -s "$log" ] && { echo "--- $(basename "$log")" >&2; tail -n 20 "$log" >&2; }
  done
  exit 1
}

# e2e_wait_for SECONDS COMMAND...: polls COMMAND every 100 ms until it succeeds.
e2e_wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.1
  done
}

# True once the process has ended (a child not yet waited for is a zombie, which kill -0
# still reaches).
e2e_process_ended() {
  [ ! -e "/proc/$1" ] || grep -q '^[0-9]* (.*) Z' "/proc/$1/stat" 2>/dev/null
}

# e2e_expect_ended SECONDS PID MESSAGE: waits for the process to end; fails with MESSAGE and
# what the process was doing (its threads' stacks, where gdb is installed) if it does not.
e2e_expect_ended() {
  e2e_wait_for "$1" e2e_process_ended "$2" && return 0
  echo "--- process $2 still runs: $(cut -d' ' -f3 "/proc/$2/stat" 2>/dev/null)" >&2
  if command -v gdb >/dev/null; then
    timeout 60 gdb -batch -p "$2" -ex 'thread apply all bt 30' 2>/dev/null |
      grep -E '^(Thread|#)' >&2
  fi
  e2e_fail "$3"
}

# e2e_wait_for_process SECONDS PATH: polls until a process whose program file is PATH runs,
# and sets E2E_FOUND_PID to it (found and kept in one step: a second look could miss a
# process that has ended meanwhile).
# shellcheck disable=SC2034  # read by the scripts that source this file
e2e_wait_for_process() {
  local deadline=$((SECONDS + $1))
  E2E_FOUND_PID=""
  while [ $SECONDS -lt "$deadline" ]; do
    E2E_FOUND_PID=$(e2e_process_of "$2") && return 0
    sleep 0.1
  done
  return 1
}

# Writes what a process that should have ended is doing into $E2E_TMP/stuck.log (shown by
# e2e_fail): its state, where each thread waits, and the threads' stacks.
e2e_describe_process() {
  {
    grep -E '^(State|Threads):' "/proc/$1/status"
    for task in /proc/"$1"/task/*; do
      echo "thread ${task##*/}: $(cat "$task/wchan" 2>/dev/null) $(cut -d' ' -f3 "$task/stat")"
    done
    timeout 20 gdb -q -batch -p "$1" -ex 'thread apply all bt 12' 2>&1 | grep -E '^(Thread|#)'
  } >"$E2E_TMP/stuck.log" 2>&1
}

# Prints the id of a running process whose program file is PATH (for programs that something
# else starts, such as gio from a desktop entry); fails when there is none.
e2e_process_of() {
  local exe
  for exe in /proc/[0-9]*/exe; do
    [ "$(readlink "$exe" 2>/dev/null)" = "$1" ] || continue
    exe=${exe#/proc/}
    echo "${exe%/exe}"
    return 0
  done
  return 1
}

# Starts Xvfb on a free display (its process id in E2E_XVFB), openbox, and (with "tray")
# trayer as the tray host.
e2e_start_display() {
  local fdfile="$E2E_TMP/display"
  exec {dfd}>"$fdfile"
  Xvfb -displayfd "$dfd" -screen 0 1024x768x24 -nolisten tcp -ac >"$E2E_TMP/xvfb.log" 2>&1 &
  E2E_XVFB=$!
  E2E_PIDS+=("$E2E_XVFB")
  # The number is complete only with its line end ("1" may be the start of "10").
  e2e_wait_for 30 sh -c "[ \$(wc -l <'$fdfile') -ge 1 ]" || e2e_fail "Xvfb did not start"
  exec {dfd}>&-
  DISPLAY=":$(head -n1 "$fdfile")"
  export DISPLAY
  e2e_wait_for 30 xdpyinfo || e2e_fail "display $DISPLAY does not answer"
  # openbox now and then fails to open a display that has just answered; it is started again.
  local attempt wm
  for attempt in 1 2 3; do
    openbox --sm-disable >>"$E2E_TMP/openbox.log" 2>&1 &
    wm=$!
    E2E_PIDS+=("$wm")
    e2e_wait_for 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' && break
    e2e_process_ended "$wm" || e2e_fail "openbox did not start on $DISPLAY"
    echo "openbox ended at once on $DISPLAY (attempt $attempt)" >>"$E2E_TMP/openbox.log"
    xdpyinfo >/dev/null 2>&1 || e2e_fail "display $DISPLAY went away"
  done
  e2e_process_ended "$wm" && e2e_fail "openbox did not start on $DISPLAY"
  # openbox announces itself before it manages windows: wait until it frames a probe window.
  xmessage -name quillop-wm-probe probe >/dev/null 2>&1 &
  local probe=$!
  e2e_wait_for 30 sh -c 'xprop -name quillop-wm-probe WM_STATE | grep -q "window state"' ||
    e2e_fail "openbox does not manage windows"
  kill "$probe" 2>/dev/null || true
  wait "$probe" 2>/dev/null || true
  if [ "${1:-}" = tray ]; then
    trayer --edge top --align right --widthtype request --height 32 --transparent false \
      >"$E2E_TMP/trayer.log" 2>&1 &
    E2E_PIDS+=($!)
    e2e_wait_for 30 sh -c 'xdotool search --class "^trayer$"' || e2e_fail "trayer did not start"
  fi
  export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
}

# Starts weston headless with XWayland as a Wayland session of its own; exports
# WAYLAND_DISPLAY and XDG_RUNTIME_DIR, unsets DISPLAY, and sets XWAYLAND to the X display
# XWayland serves (started on the first X client) and WESTON to weston's process id.
e2e_start_weston() {
  export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  unset DISPLAY
  weston --backend=headless-backend.so --socket=quillop-wayland --xwayland --idle-time=0 \
    --no-config >"$E2E_TMP/weston.log" 2>&1 &
  WESTON=$!
  E2E_PIDS+=("$WESTON")
  e2e_wait_for 30 test -S "$XDG_RUNTIME_DIR/quillop-wayland" || e2e_fail "weston did not start"
  export WAYLAND_DISPLAY=quillop-wayland
  e2e_wait_for 30 grep -q 'xserver listening on display' "$E2E_TMP/weston.log" ||
    e2e_fail "weston offers no XWayland display"
  # shellcheck disable=SC2034  # read by the scripts that source this file
  XWAYLAND=$(grep -o 'xserver listening on display :[0-9]*' "$E2E_TMP/weston.log" | grep -o ':[0-9]*$')
}

# Starts a private session bus for this test and points DBUS_SESSION_BUS_ADDRESS at it.
e2e_start_session_bus() {
  local out
  out=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || e2e_fail "dbus-daemon"
  DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$out")
  export DBUS_SESSION_BUS_ADDRESS
  E2E_PIDS+=("$(sed -n 2p <<<"$out")")
  e2e_wait_for 10 gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
    -m org.freedesktop.DBus.ListNames || e2e_fail "the session bus does not answer"
}

# Copies the program into a fresh folder of its own; prints that folder.
e2e_install_copy() {
  local name=$1 dir="$E2E_TMP/$1"
  mkdir -p "$dir"
  cp "$QUILLOP_BIN" "$dir/quillop"
  printf '%s' "$dir"
}

# e2e_make_copy NAME KEY=VALUE...: a copy in a folder of its own with a two-line tagline file,
# a template and the given options; prints the folder.
e2e_make_copy() {
  local name=$1 dir
  shift
  dir=$(e2e_install_copy "$name")
  printf 'first tagline\nsecond tagline\n' >"$dir/tags.txt"
  printf -- '-- \n%%TAG%%\n' >"$dir/source.txt"
  e2e_write_ini "$dir" "Tagfile=$dir/tags.txt" "Source=$dir/source.txt" \
    "Destination=$dir/signature.txt" "$@"
  printf '%s' "$dir"
}

# e2e_expect_saved DIR TIME WHEN: the copy in DIR wrote its settings (Time as given).
e2e_expect_saved() {
  [ "$(e2e_ini_value "$1/quillop.ini" Options Time)" = "$2" ] ||
    e2e_fail "settings not saved $3: $(cat "$1/quillop.ini" 2>&1)"
}

# Writes a quillop.ini: e2e_write_ini DIR key=value... (Options section; CR LF lines).
e2e_write_ini() {
  local dir=$1
  shift
  {
    printf '[Options]\r\n'
    for kv in "$@"; do printf '%s\r\n' "$kv"; done
  } >"$dir/quillop.ini"
}

# e2e_ini_value FILE SECTION KEY: prints the value (without CR).
e2e_ini_value() {
  awk -v s="[$2]" -v k="$3" '
    { sub(/\r$/, "") }
    /^\[/ { in_s = (tolower($0) == tolower(s)); next }
    in_s && index($0, "=") { key = substr($0, 1, index($0, "=") - 1);
      if (tolower(key) == tolower(k)) { print substr($0, index($0, "=") + 1); exit } }' "$1"
}

# e2e_window_of PID TITLE-REGEX: the process's first visible window with that title; fails
# when there is none.
e2e_window_of() {
  xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -n1
}

# The main window ("Quillop 1.60ß1"), the first visible one.
e2e_main_window() {
  xdotool search --onlyvisible --name '^Quillop 1\.60' 2>/dev/null | head -n1
}

# Waits until the main window has the keyboard focus, so keys go where the test means them.
e2e_main_focused() {
  e2e_wait_for 15 sh -c "[ \"\$(xdotool getwindowfocus)\" = $(e2e_main_window) ]"
}

# e2e_focused TITLE: the window with the keyboard focus is titled TITLE (a dialog, a box).
e2e_focused() {
  local focused
  focused=$(xdotool getwindowfocus 2>/dev/null) || return 1
  [ "$(xdotool getwindowname "$focused" 2>/dev/null)" = "$1" ]
}

# e2e_gone TITLE: no window titled TITLE is shown.
e2e_gone() {
  [ -z "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ]
}

# e2e_type_into_dialog TITLE NAME: in the file dialog of that title (focus on its file name
# field) replaces the name with NAME, presses Return, waits until the dialog has closed, and
# gives the main window the focus back.
e2e_type_into_dialog() {
  e2e_wait_for 15 e2e_focused "$1" || e2e_fail "no \"$1\" dialog for $2"
  xdotool key --clearmodifiers ctrl+a BackSpace
  xdotool type --delay 20 "$2"
  xdotool key Return
  e2e_wait_for 15 e2e_gone "$1" || e2e_fail "the \"$1\" dialog did not take \"$2\""
  # The window manager need not hand the focus back; the window keeps its focused button.
  xdotool windowactivate --sync "$(e2e_main_window)"
  e2e_main_focused || e2e_fail "the main window did not take the focus back"
}

# Visible windows of the program's processes with the given title (regex).
e2e_visible_windows() {
  xdotool search --onlyvisible --name "$1" 2>/dev/null
}

# The program's tray icon windows on an XEmbed tray, one a line: the visible windows of ours
# titled "Quillop" (the application's name) that are icon-sized, since a message box carries
# the same caption and the main window and the editor carry their own; with a pid, only that
# copy's.
e2e_tray_icon_windows() {
  local w WIDTH HEIGHT
  for w in $(xdotool search --all --onlyvisible ${1:+--pid "$1"} --class '^quillop$' 2>/dev/null); do
    [ "$(xdotool getwindowname "$w")" = Quillop ] || continue
    eval "$(xdotool getwindowgeometry --shell "$w" | grep -E '^(WIDTH|HEIGHT)=')"
    if [ "$WIDTH" -le 64 ] && [ "$HEIGHT" -le 64 ]; then echo "$w"; fi
  done
}

# The first of them; fails when there is none.
e2e_tray_icon_window() {
  local first
  first=$(e2e_tray_icon_windows "$@" | head -n1)
  [ -n "$first" ] && echo "$first"
}

# True once the program shows more windows than the count given (an opened menu is one).
e2e_menu_is_open() {
  [ "$(xdotool search --onlyvisible --class '^quillop$' | wc -l)" -gt "$1" ]
}

# e2e_open_tray_menu [PID]: opens the tray icon's menu (of that copy) on the XEmbed tray with
# a right click, trying again while the icon is still docking.
e2e_open_tray_menu() {
  local icon before
  for _ in 1 2 3 4 5; do
    icon=$(e2e_tray_icon_window "$@")
    [ -n "$icon" ] || e2e_fail "no tray icon"
    eval "$(xdotool getwindowgeometry --shell "$icon")"
    before=$(xdotool search --onlyvisible --class '^quillop$' | wc -l)
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 3
    e2e_wait_for 3 e2e_menu_is_open "$before" && return 0
  done
  e2e_fail "the tray menu did not open"
}

# e2e_check_pick_units UNIT_DIR [VERIFY_OPTION...]: the installed quillop-pick@ service and
# timer pass systemd-analyze verify for an identity "work" (the service's program must
# exist), and the service's command, with that identity's settings file where the units say
# (XDG_CONFIG_HOME/quillop/work.ini, here in a config folder of its own), writes that
# identity's destination.
e2e_check_pick_units() {
  local units=$1 copy="$E2E_TMP/units" config="$E2E_TMP/units-config"
  shift
  mkdir -p "$copy" "$config/quillop"
  cp "$units/quillop-pick@.service" "$copy/quillop-pick@work.service" || e2e_fail "no service in $units"
  cp "$units/quillop-pick@.timer" "$copy/quillop-pick@work.timer" || e2e_fail "no timer in $units"
  local runtime=${XDG_RUNTIME_DIR:-$E2E_TMP/runtime}
  mkdir -p "$runtime" && chmod 700 "$runtime"
  XDG_RUNTIME_DIR=$runtime XDG_CONFIG_HOME=$config systemd-analyze --user verify "$@" \
    "$copy/quillop-pick@work.service" "$copy/quillop-pick@work.timer" >"$E2E_TMP/verify.txt" 2>&1 ||
    e2e_fail "systemd-analyze verify: $(cat "$E2E_TMP/verify.txt")"
  printf 'Work tagline\n' >"$E2E_TMP/work-taglines.txt"
  printf 'Work\n%%TAG%%\n' >"$E2E_TMP/work-template.txt"
  printf '[Options]\nTagfile=%s\nSource=%s\nDestination=%s\n' "$E2E_TMP/work-taglines.txt" \
    "$E2E_TMP/work-template.txt" "$E2E_TMP/work-signature" >"$config/quillop/work.ini"
  # The command line as systemd runs it: %E is the config folder, %i the identity; the
  # program's path is quoted as the shell quotes it, for a path without $, % or \.
  local exec
  exec=$(sed -n 's/^ExecStart=//p' "$copy/quillop-pick@work.service")
  exec=${exec//%E/$config}
  exec=${exec//%i/work}
  eval "$exec" >"$E2E_TMP/unit-pick.txt" 2>&1 || e2e_fail "the service's command: $(cat "$E2E_TMP/unit-pick.txt")"
  [ "$(cat "$E2E_TMP/work-signature")" = $'Work\nWork tagline' ] ||
    e2e_fail "the service's command wrote: $(od -c "$E2E_TMP/work-signature" | head)"
}
