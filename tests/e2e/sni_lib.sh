#!/usr/bin/env bash
# Helpers for a StatusNotifierItem tray on the test's own session bus: the watcher, a host
# (on the X display $DISPLAY names), and the program's item found by its process ($PID).
# Source after lib.sh.

watcher_get() {
  gdbus call --session -d org.kde.StatusNotifierWatcher -o /StatusNotifierWatcher \
    -m org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher "$1" 2>/dev/null
}

# The program's item as "service path", found among the watcher's items by the process that
# owns it (an item is "service" or "service/path"; Qt registers by its unique bus name).
program_item() {
  local entry service path owner
  for entry in $(watcher_get RegisteredStatusNotifierItems | grep -oE "'[^']+'" | tr -d "'"); do
    service=${entry%%/*}
    path=/StatusNotifierItem
    [ "$service" != "$entry" ] && path=/${entry#*/}
    owner=$(gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
      -m org.freedesktop.DBus.GetConnectionUnixProcessID "$service" 2>/dev/null |
      grep -oE '[0-9]+' | tail -n1)
    if [ "$owner" = "$PID" ]; then
      printf '%s %s\n' "$service" "$path"
      return 0
    fi
  done
  return 1
}

start_watcher() {
  status-notifier-watcher >>"$E2E_TMP/watcher.log" 2>&1 &
  WATCHER=$!
  E2E_PIDS+=("$WATCHER")
  e2e_wait_for 15 watcher_get ProtocolVersion || e2e_fail "the watcher did not start"
}

start_host() {
  gtk-sni-tray-standalone --top >>"$E2E_TMP/host.log" 2>&1 &
  E2E_PIDS+=($!)
  e2e_wait_for 15 sh -c "$(declare -f watcher_get); watcher_get IsStatusNotifierHostRegistered |
    grep -q true" || e2e_fail "the tray host did not register"
}

# Calls a method of the program's item. Right after a watcher restarts, the item may be gone
# for a moment between two registrations: it is looked for until it is there again.
item_call() {
  local service path
  e2e_wait_for 10 program_item || { echo "the program has no item" >&2; return 1; }
  read -r service path < <(program_item)
  gdbus call --session -d "$service" -o "$path" -m "$@"
}


# Reads the item's menu as the host does and checks it holds the program's five commands in
# their order with two separators; sets MENU_SERVICE, MENU_PATH and MENU_LAYOUT.
check_item_menu() {
  MENU_PATH=$(item_call org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem Menu |
    grep -oE "objectpath '[^']+'" | cut -d"'" -f2)
  [ -n "$MENU_PATH" ] && [ "$MENU_PATH" != /NO_DBUSMENU ] ||
    e2e_fail "the item publishes no menu: '$MENU_PATH'"
  read -r MENU_SERVICE _ < <(program_item)
  MENU_LAYOUT=$(gdbus call --session -d "$MENU_SERVICE" -o "$MENU_PATH" \
    -m com.canonical.dbusmenu.GetLayout -- 0 -1 '@as []') || e2e_fail "GetLayout failed"
  local labels
  labels=$(grep -oE "'label': <'[^']*'>" <<<"$MENU_LAYOUT" | cut -d"'" -f4 | paste -sd'|')
  [ "$labels" = "Quillop automatic|Quillop manual|Restore main window|Settings|Exit program" ] ||
    e2e_fail "menu captions: $labels"
  [ "$(grep -o "'type': <'separator'>" <<<"$MENU_LAYOUT" | wc -l)" -eq 2 ] ||
    e2e_fail "the menu does not have two separators: $MENU_LAYOUT"
}

# click_item_menu CAPTION: clicks the menu entry as the host does (after check_item_menu).
click_item_menu() {
  local id
  id=$(grep -oP "\(\K[0-9]+(?=, \{[^{}]*'label': <'$1'>)" <<<"$MENU_LAYOUT")
  [ -n "$id" ] || e2e_fail "no id for \"$1\" in $MENU_LAYOUT"
  gdbus call --session -d "$MENU_SERVICE" -o "$MENU_PATH" -m com.canonical.dbusmenu.Event \
    "$id" clicked '<0>' 0 >/dev/null || e2e_fail "the menu event failed"
}
