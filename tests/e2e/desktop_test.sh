#!/usr/bin/env bash
# End-to-end tests of the desktop program under Xvfb + openbox + trayer.
#   desktop_test.sh closeafterpick | traymenu | sigterm | sigtermreading | readonly
# QUILLOP_BIN names the built program.
source "$(dirname "$0")/lib.sh"

[ -x "${QUILLOP_BIN:-}" ] || e2e_fail "QUILLOP_BIN is not set to the program"

ALL_KEYS=(Options:Destination Options:Tagfile Options:Source Options:Time Options:StartMinimized
          Options:CloseAfterPick Options:OneInstance CurrentVersion:Version Position:XPos
          Position:YPos Options:FontName Options:FontSize)

# Tagline file, template and destination in a folder anyone may write (the read-only case runs
# the program as another user).
make_files() {
  FILES="$E2E_TMP/files"
  mkdir -p "$FILES" && chmod 777 "$FILES"
  printf 'First tagline\r\n\r\nSecond tagline\r\nThird tagline\r\n' >"$FILES/taglines.txt"
  printf -- '-- \r\n%%TAG%%\r\n' >"$FILES/source.txt"
  DEST="$FILES/dest.txt"
}

ini_has_all_keys() {
  local ini=$1 k
  for k in "${ALL_KEYS[@]}"; do
    grep -qi "^${k#*:}=" "$ini" || { echo "missing key $k" >&2; return 1; }
  done
  [ "$(e2e_ini_value "$ini" CurrentVersion Version)" = 1.52 ] || return 1
}

destination_is_a_pick() {
  local body
  body=$(cat "$DEST" 2>/dev/null) || return 1
  case "$body" in
    $'-- \r\nFirst tagline\r' | $'-- \r\nSecond tagline\r' | $'-- \r\nThird tagline\r') return 0 ;;
  esac
  return 1
}

# Waits for a process to end; sets RC. Fails after the given seconds.
wait_exit() {
  local pid=$1 seconds=$2
  e2e_expect_ended "$seconds" "$pid" "the program did not end within ${seconds}s"
  wait "$pid"
  RC=$?
}

scenario_closeafterpick() {
  e2e_start_display tray
  make_files
  local dir
  dir=$(e2e_install_copy app)
  e2e_write_ini "$dir" "Tagfile=$FILES/taglines.txt" "Source=$FILES/source.txt" \
    "Destination=$DEST" Time=0 CloseAfterPick=1 StartMinimized=1 OneInstance=0
  # Each pick renames a new file over the destination.
  inotifywait -m -e moved_to --format '%e %f' "$FILES" >"$E2E_TMP/writes" \
    2>"$E2E_TMP/inotify.log" &
  E2E_PIDS+=($!)
  e2e_wait_for 5 grep -q 'Watches established' "$E2E_TMP/inotify.log" || e2e_fail "inotifywait"
  local start=$SECONDS
  "$dir/quillop" >"$E2E_TMP/out.log" 2>&1 &
  local pid=$!
  wait_exit $pid 30
  local took=$((SECONDS - start))
  [ "$RC" -eq 0 ] || e2e_fail "exit code $RC"
  [ "$took" -ge 5 ] || e2e_fail "ended after ${took}s, before the countdown could run"
  destination_is_a_pick || e2e_fail "destination holds: $(od -c "$DEST" | head)"
  local picks
  picks=$(grep -c '^MOVED_TO dest.txt$' "$E2E_TMP/writes")
  [ "$picks" -eq 2 ] || e2e_fail "expected two start-up picks, the destination was written $picks times"
  ini_has_all_keys "$dir/quillop.ini" || e2e_fail "settings file incomplete: $(cat "$dir/quillop.ini")"
}

scenario_traymenu() {
  e2e_start_display tray
  make_files
  local dir
  dir=$(e2e_install_copy app)
  e2e_write_ini "$dir" "Tagfile=$FILES/taglines.txt" "Source=$FILES/source.txt" \
    "Destination=$DEST" Time=0 CloseAfterPick=0 StartMinimized=1 OneInstance=0
  "$dir/quillop" >"$E2E_TMP/out.log" 2>&1 &
  local pid=$!
  e2e_wait_for 15 destination_is_a_pick || e2e_fail "no start-up pick"
  e2e_wait_for 15 e2e_tray_icon_window || e2e_fail "the icon did not dock in the tray"
  rm -f "$DEST"

  e2e_open_tray_menu
  xdotool key Down Return  # first item: "Quillop automatic"
  e2e_wait_for 10 destination_is_a_pick || e2e_fail "\"Quillop automatic\" wrote no destination"

  e2e_open_tray_menu
  xdotool key Down Down Down Down Down Return  # last item: "Exit program"
  wait_exit $pid 15
  [ "$RC" -eq 0 ] || e2e_fail "exit code $RC"
  ini_has_all_keys "$dir/quillop.ini" || e2e_fail "settings not saved: $(cat "$dir/quillop.ini")"
}

skips_taskbar() {
  xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR
}

# In the window manager's list of the windows it manages, which taskbars show.
listed() {
  local w
  for w in $(xprop -root _NET_CLIENT_LIST | sed 's/.*# //; s/,//g'); do
    [ $((w)) -eq $(($1)) ] && return 0
  done
  return 1
}

# An ordinary window: listed, and not kept off the taskbar.
ordinary() { listed "$1" && ! skips_taskbar "$1"; }

main_window() {
  xdotool search --onlyvisible --name '^Quillop 1\.60' 2>/dev/null | head -n1
}

# The shown main window is an ordinary window, in the taskbar; closed, the program lives in the
# tray with no taskbar entry; restored from the tray menu it is an ordinary window again.
scenario_taskbar() {
  e2e_start_display tray
  local dir
  dir=$(e2e_install_copy app)
  e2e_write_ini "$dir" Time=0 StartMinimized=0 OneInstance=0
  "$dir/quillop" >"$E2E_TMP/out.log" 2>&1 &
  local pid=$!
  e2e_wait_for 15 main_window || e2e_fail "the main window did not appear"
  local main
  main=$(main_window)
  e2e_wait_for 5 ordinary "$main" || e2e_fail "shown without a taskbar entry"
  xdotool windowactivate --sync "$main" key alt+F4
  e2e_wait_for 10 sh -c '[ -z "$(xdotool search --onlyvisible --name "^Quillop 1\.60")" ]' ||
    e2e_fail "the close box did not hide the main window"
  e2e_wait_for 5 not listed "$main" || e2e_fail "hidden in the tray with a taskbar entry"
  kill -0 $pid || e2e_fail "closing the main window ended the program"

  e2e_open_tray_menu
  xdotool key Down Down Down Return  # "Restore main window"
  e2e_wait_for 10 main_window || e2e_fail "\"Restore main window\" did not show it"
  main=$(main_window)
  e2e_wait_for 5 ordinary "$main" || e2e_fail "restored without a taskbar entry"
  kill -TERM $pid
  wait_exit $pid 15
}

not() { ! "$@"; }

scenario_sigterm() {
  e2e_start_display tray
  make_files
  local dir
  dir=$(e2e_install_copy app)
  e2e_write_ini "$dir" "Tagfile=$FILES/taglines.txt" Time=60 StartMinimized=1 OneInstance=0
  "$dir/quillop" >"$E2E_TMP/out.log" 2>&1 &
  local pid=$!
  e2e_wait_for 15 e2e_tray_icon_window || e2e_fail "the program did not come up"
  kill -TERM $pid
  wait_exit $pid 15
  [ "$RC" -eq 0 ] || e2e_fail "exit code $RC after SIGTERM"
  ini_has_all_keys "$dir/quillop.ini" || e2e_fail "settings not saved: $(cat "$dir/quillop.ini")"
  [ "$(e2e_ini_value "$dir/quillop.ini" Options Tagfile)" = "$FILES/taglines.txt" ] ||
    e2e_fail "Tagfile not kept"
}

# Whether the process has the file open.
has_open() {
  local pid=$1 file=$2 fd
  for fd in /proc/"$pid"/fd/*; do
    [ "$(readlink "$fd")" = "$file" ] && return 0
  done
  return 1
}

# The tagline file is a FIFO whose writer never writes: start-up's reading of the list waits
# for it without end. Each signal that ends a session ends that wait, then the program, which
# saves its settings as at any end.
scenario_sigtermreading() {
  e2e_start_display tray
  make_files
  local fifo="$FILES/taglines.fifo" signal dir pid
  mkfifo "$fifo"
  exec 3<>"$fifo"  # the writer that never writes
  for signal in TERM INT HUP; do
    dir=$(e2e_install_copy "app-$signal")
    e2e_write_ini "$dir" "Tagfile=$fifo" Time=60 StartMinimized=1 OneInstance=0
    "$dir/quillop" 3>&- >"$E2E_TMP/out-$signal.log" 2>&1 &
    pid=$!
    e2e_wait_for 15 has_open "$pid" "$fifo" || e2e_fail "the program did not read the FIFO"
    kill -"$signal" "$pid"
    wait_exit "$pid" 15
    [ "$RC" -eq 0 ] || e2e_fail "exit code $RC after SIG$signal"
    ini_has_all_keys "$dir/quillop.ini" || e2e_fail "settings not saved after SIG$signal"
  done
  exec 3>&-
}

scenario_readonly() {
  e2e_start_display tray
  make_files
  local dir run=()
  dir=$(e2e_install_copy app)
  e2e_write_ini "$dir" "Tagfile=$FILES/taglines.txt" "Source=$FILES/source.txt" \
    "Destination=$DEST" Time=0 CloseAfterPick=1 StartMinimized=1 OneInstance=0
  chmod 444 "$dir/quillop.ini"
  chmod 555 "$dir"
  cp "$dir/quillop.ini" "$E2E_TMP/ini.before"
  if [ "$(id -u)" -eq 0 ]; then
    # Permissions do not stop root: run the program as an unprivileged user instead.
    local rt="$E2E_TMP/runtime-nobody"
    mkdir -p "$rt" && chown nobody "$rt" && chmod 700 "$rt"
    run=(env XDG_RUNTIME_DIR="$rt" HOME="$rt" setpriv --reuid=nobody --regid=nogroup --clear-groups)
  fi
  "${run[@]}" "$dir/quillop" >"$E2E_TMP/out.log" 2>&1 &
  local pid=$!
  e2e_wait_for 30 sh -c 'xdotool search --onlyvisible --name "^Quillop$"' ||
    e2e_fail "no error box at exit; log: $(cat "$E2E_TMP/out.log")"
  local box
  box=$(xdotool search --onlyvisible --name '^Quillop$' | head -n1)
  xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus "$box"
  # The box's text, copied the way a user would (Ctrl+C on a message box).
  xdotool key --window "$box" ctrl+c
  local text=""
  e2e_wait_for 5 sh -c 'xclip -o -selection clipboard | grep -q "Unable to write to"' &&
    text=$(xclip -o -selection clipboard)
  case "$text" in
    *"Unable to write to $dir/quillop.ini."*) ;;
    *) e2e_fail "error box text: '$text'" ;;
  esac
  xdotool key --window "$box" Return
  wait_exit $pid 15
  [ "$RC" -eq 0 ] || e2e_fail "exit code $RC"
  cmp -s "$dir/quillop.ini" "$E2E_TMP/ini.before" || e2e_fail "the settings file changed"
  [ -z "$(find "$dir" -mindepth 1 -maxdepth 1 ! -name quillop ! -name quillop.ini)" ] ||
    e2e_fail "stray files left"
}

"scenario_$1"
echo "PASS: $1"
