#!/usr/bin/env bash
# End-to-end tests of the icon on a StatusNotifierItem tray (a private session bus,
# status-notifier-watcher and gtk-sni-tray-standalone as the host), on a tray that starts
# late or restarts, and with no tray at all.
#   sni_test.sh registered | tip | late | restarted | hung | notray | xembed
# QUILLOP_BIN names the built program.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sni_lib.sh"

[ -x "${QUILLOP_BIN:-}" ] || e2e_fail "QUILLOP_BIN is not set to the program"

visible_count() {
  xdotool search --onlyvisible --class '^quillop$' 2>/dev/null | wc -l
}

main_window() {
  xdotool search --onlyvisible --name '^Quillop 1\.60' 2>/dev/null | head -n1
}

# Starts the program with its main window hidden; sets PID and START (ms). Further settings
# may be given as KEY=VALUE.
# shellcheck disable=SC2120  # every caller takes the defaults today
start_program() {
  local dir
  dir=$(e2e_install_copy app)
  e2e_write_ini "$dir" Time=60 StartMinimized=1 OneInstance=0 "$@"
  APP_DIR=$dir
  START=$(date +%s%3N)
  "$dir/quillop" >"$E2E_TMP/out.log" 2>&1 &
  PID=$!
}

# Waits until the program's item is registered; prints how long that took since START.
wait_registered() {
  e2e_wait_for "$1" program_item || e2e_fail "$2"
  echo "measured: item registered $(($(date +%s%3N) - START)) ms after $3"
}

end_program() {
  kill -TERM "$PID"
  e2e_expect_ended 15 "$PID" "the program did not end"
}

# A display and a session bus with a watcher and a host, then the program, registered.
start_on_sni_tray() {
  e2e_start_display
  e2e_start_session_bus
  start_watcher
  start_host
  start_program
  wait_registered 30 "the item did not register" "start"
}

# (a) A host runs before the program: the item registers, Activate shows the main window,
# its menu lists the five commands, and "Exit program" from the menu ends the program.
scenario_registered() {
  start_on_sni_tray
  [ -z "$(main_window)" ] || e2e_fail "shown although started minimized"
  # The name a host shows for the item, in its list of hidden items for one.
  local title
  title=$(item_call org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem Title)
  [[ "$title" == *"'Quillop'"* ]] || e2e_fail "item title: $title"

  item_call org.kde.StatusNotifierItem.Activate 0 0 >/dev/null || e2e_fail "Activate failed"
  e2e_wait_for 10 main_window || e2e_fail "Activate did not show the main window"

  check_item_menu
  # A host that asks the item for its context menu gets the program's popup.
  local before
  before=$(visible_count)
  item_call org.kde.StatusNotifierItem.ContextMenu 200 10 >/dev/null || e2e_fail "ContextMenu failed"
  e2e_wait_for 10 sh -c "[ \$(xdotool search --onlyvisible --class '^quillop$' | wc -l) -gt $before ]" ||
    e2e_fail "ContextMenu did not pop the menu up"
  xdotool key Escape

  rm -f "$APP_DIR/quillop.ini"
  click_item_menu "Exit program"
  e2e_expect_ended 15 "$PID" "\"Exit program\" did not end the program"
  wait "$PID"
  local rc=$?
  [ "$rc" -eq 0 ] || e2e_fail "exit code $rc"
  [ "$(e2e_ini_value "$APP_DIR/quillop.ini" Options Time)" = 60 ] ||
    e2e_fail "settings not written: $(cat "$APP_DIR/quillop.ini" 2>&1)"
}

# The title of the item's tooltip.
item_tip_title() {
  item_call org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem ToolTip |
    grep -oP "'\K[^']*(?=', '[^']*'\)>)"
}

# N Cyrillic letters Zhe (two bytes each in UTF-8).
cyrillic() {
  printf '\xd0\x96%.0s' $(seq "$1")
}

tip_is() {
  [ "$(item_tip_title)" = "$1" ]
}

# (f) The tip after a pick at start-up: the tagline's first 62 characters, not bytes, escaped
# because hosts read the tip as markup, and on one line.
scenario_tip() {
  e2e_start_display
  e2e_start_session_bus
  start_watcher
  start_host
  APP_DIR=$(e2e_make_copy tip Time=0 StartMinimized=1 OneInstance=0)
  # 17 characters of markup and blanks, an LF, then 60 two-byte letters.
  printf '<b>BOLD</b> & co\n%s\r\n' "$(cyrillic 60)" >"$APP_DIR/tags.txt"
  START=$(date +%s%3N)
  "$APP_DIR/quillop" >"$E2E_TMP/out.log" 2>&1 &
  PID=$!
  wait_registered 30 "the item did not register" "start"
  e2e_wait_for 15 test -s "$APP_DIR/signature.txt" || e2e_fail "no pick at start-up"
  local expected
  expected="&lt;b&gt;BOLD&lt;/b&gt; &amp; co$(printf '\xe2\x90\x8a')$(cyrillic 45)"
  e2e_wait_for 10 tip_is "$expected" ||
    e2e_fail "tip: '$(item_tip_title)', expected '$expected'"
  end_program
}

# (b) The tray starts after the program: the item appears then.
scenario_late() {
  e2e_start_display
  e2e_start_session_bus
  start_program
  e2e_wait_for 15 sh -c "xdotool search --class '^quillop$'" || e2e_fail "the program did not start"
  START=$(date +%s%3N)
  start_watcher
  start_host
  wait_registered 30 "the item did not appear with the late tray" "the tray started"
  kill -0 "$PID" || e2e_fail "the program ended"
  end_program
}

# (c) The watcher ends and starts again: the item registers with the new one.
scenario_restarted() {
  start_on_sni_tray
  kill "$WATCHER"
  e2e_expect_ended 10 "$WATCHER" "the watcher did not end"
  START=$(date +%s%3N)
  start_watcher
  wait_registered 30 "the item did not register again" "the watcher restarted"
  item_call org.kde.StatusNotifierItem.Activate 0 0 >/dev/null || e2e_fail "Activate failed"
  e2e_wait_for 10 main_window || e2e_fail "Activate on the new item did not show the main window"
  end_program
}

# A watcher that does not answer (stopped): the program comes up without an icon, its main
# window shown, well before D-Bus's 25 s timeout; once the watcher answers, the item registers.
scenario_hung() {
  e2e_start_display
  e2e_start_session_bus
  start_watcher
  start_host
  kill -STOP "$WATCHER"
  start_program
  e2e_wait_for 10 main_window || e2e_fail "the program hung on a watcher that does not answer"
  echo "measured: main window shown $(($(date +%s%3N) - START)) ms after start (watcher hung)"
  kill -CONT "$WATCHER"
  START=$(date +%s%3N)
  wait_registered 30 "the item did not register once the watcher answered" "the watcher answered"
  end_program
}

# No tray at all: the main window shows although "Start minimized" is set; the icon docks
# once an XEmbed tray appears.
scenario_notray() {
  e2e_start_display
  start_program
  e2e_wait_for 15 main_window || e2e_fail "the main window did not show without a tray"
  START=$(date +%s%3N)
  trayer --edge top --align right --widthtype request --height 32 --transparent false \
    >"$E2E_TMP/trayer.log" 2>&1 &
  E2E_PIDS+=($!)
  e2e_wait_for 30 e2e_tray_icon_window >/dev/null ||
    e2e_fail "the icon did not dock in the late tray"
  echo "measured: icon docked $(($(date +%s%3N) - START)) ms after the XEmbed tray started"
  end_program
}

# The XEmbed tray runs before the program: how long until the icon docks.
scenario_xembed() {
  e2e_start_display tray
  start_program
  e2e_wait_for 30 e2e_tray_icon_window >/dev/null ||
    e2e_fail "the icon did not dock"
  echo "measured: icon docked $(($(date +%s%3N) - START)) ms after start (XEmbed)"
  [ -z "$(main_window)" ] || e2e_fail "shown although started minimized on a tray"
  end_program
}

"scenario_$1"
echo "PASS: $1"
