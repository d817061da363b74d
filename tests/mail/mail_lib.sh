#!/usr/bin/env bash
# Shared pieces of the mail program tests: the tagline files and settings of the README's
# recipes, the desktop program renewing the destination from the tray, and the check of the
# messages a mail program made. Source it from a test script; it sources the end-to-end
# helpers (own HOME, clean-up of every process, e2e_start_display, e2e_wait_for).
# QUILLOP_BIN names the desktop program and QUILLOP_PICK_BIN quillop-pick.

# shellcheck source=../e2e/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"

MAIL_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# mail_need PROGRAM...: ends the test as skipped (77) when a program is not installed.
mail_need() {
  local p
  for p in "$@"; do
    # bash names a file it cannot run when no runnable one is on PATH.
    [ -x "$(command -v "$p")" ] || { echo "SKIP: $p is not installed"; exit 77; }
  done
}

# mail_make_files [DESTINATION]: three taglines, each with a character outside ASCII and a
# line break, a template without a "-- " line (the mail program adds it), and
# $HOME/quillop.ini naming them with the destination (default ~/.signature) and the shuffled
# order, so that two picks in a row never give the same tagline. Sets MAIL_SETTINGS and
# MAIL_DEST, and MAIL_PICK to the command recipe: a signature on stdout, nothing written.
mail_make_files() {
  MAIL_DEST=${1:-$HOME/.signature}
  printf '%s\n' 'Straße € 1%LINE%the first tagline' 'Straße € 2%LINE%the second tagline' \
    'Straße € 3%LINE%the third tagline' >"$HOME/taglines.txt"
  printf 'Jane Doe\n%%TAG%%\n' >"$HOME/template.txt"
  MAIL_SETTINGS="$HOME/quillop.ini"
  mail_write_settings "$MAIL_SETTINGS"
  # shellcheck disable=SC2034  # read by the tests that source this file
  MAIL_PICK="$QUILLOP_PICK_BIN --settings $MAIL_SETTINGS --destination -"
}

# mail_write_settings FILE [KEY=VALUE...]: a settings file naming the files above.
mail_write_settings() {
  local file=$1
  shift
  {
    printf '[Options]\n'
    printf '%s\n' "Tagfile=$HOME/taglines.txt" "Source=$HOME/template.txt" \
      "Destination=$MAIL_DEST" PickOrder=shuffle "$@"
  } >"$file"
}

# mail_make_work_identity [TEMPLATE]: a second identity's own tagline file and settings
# file, ~/work.txt and ~/work.ini (shuffled; the template given, or the first identity's).
mail_make_work_identity() {
  printf '%s\n' 'Work € 1%LINE%from the office' 'Work € 2%LINE%from the office' >"$HOME/work.txt"
  printf '[Options]\nTagfile=%s\nSource=%s\nPickOrder=shuffle\n' "$HOME/work.txt" \
    "${1:-$HOME/template.txt}" >"$HOME/work.ini"
}

# mail_check_work_signature MESSAGE_FILE: the one message carries a tagline of the second
# identity's own file below the "-- " line.
mail_check_work_signature() {
  python3 "$MAIL_DIR/signature_check.py" --taglines "$HOME/work.txt" \
    --template "$HOME/template.txt" --count 1 "$@" ||
    e2e_fail "the second identity's message has no tagline of its own"
}

# mail_start_desktop [MINUTES]: the desktop program in the tray of the display already
# started (e2e_start_display tray), with the settings above and MINUTES between picks (0:
# none); returns once it has made its start-up pick and its icon is in the tray. The
# destination's renewals are counted from then on (mail_desktop_pick, mail_wait_timed_pick).
mail_start_desktop() {
  [ -x "${QUILLOP_BIN:-}" ] || e2e_fail "QUILLOP_BIN is not set to the desktop program"
  local dir
  dir=$(e2e_install_copy desktop)
  mail_write_settings "$dir/quillop.ini" "Time=${1:-0}" StartMinimized=1 CloseAfterPick=0 \
    OneInstance=0
  rm -f "$MAIL_DEST"
  "$dir/quillop" >"$dir/out.log" 2>&1 &
  MAIL_DESKTOP_PID=$!
  E2E_PIDS+=("$MAIL_DESKTOP_PID")
  e2e_wait_for 30 test -s "$MAIL_DEST" || e2e_fail "the desktop program made no start-up pick"
  e2e_wait_for 30 e2e_tray_icon_window || e2e_fail "the desktop program's icon is not in the tray"
  # Each pick renames a new file over the destination.
  MAIL_WRITES="$E2E_TMP/destination-writes"
  inotifywait -m -e moved_to --format '%f' "$(dirname "$MAIL_DEST")" >"$MAIL_WRITES" \
    2>"$E2E_TMP/inotify.log" &
  E2E_PIDS+=($!)
  e2e_wait_for 10 grep -q 'Watches established' "$E2E_TMP/inotify.log" ||
    e2e_fail "inotifywait did not start"
}

# How often the desktop program has renewed the destination since mail_start_desktop.
mail_desktop_writes() {
  grep -cxF "$(basename "$MAIL_DEST")" "$MAIL_WRITES"
}

mail_written_more_than() {
  [ "$(mail_desktop_writes)" -gt "$1" ]
}

# A pick asked for from the tray menu ("Quillop automatic"); returns once it is written.
mail_desktop_pick() {
  local before
  before=$(mail_desktop_writes)
  e2e_open_tray_menu "$MAIL_DESKTOP_PID"
  xdotool key Down Return
  e2e_wait_for 15 mail_written_more_than "$before" ||
    e2e_fail "the desktop program did not renew the destination from its tray menu"
}

# mail_wait_timed_pick SECONDS: returns once the desktop program's timer has renewed the
# destination.
mail_wait_timed_pick() {
  local before
  before=$(mail_desktop_writes)
  e2e_wait_for "$1" mail_written_more_than "$before" ||
    e2e_fail "the desktop program's timer did not renew the destination within $1 s"
}

# mail_check_signatures [--mbox] [--html] FILE...: each message (a file each, or every
# message of each mbox) ends with the mail program's own "-- " line and the template filled
# with one of the taglines, in the character set it declares, without a stray CR, and no two
# messages carry the same tagline. Prints the tagline each message carries.
mail_check_signatures() {
  python3 "$MAIL_DIR/signature_check.py" --taglines "$HOME/taglines.txt" \
    --template "$HOME/template.txt" "$@" || e2e_fail "the messages' signatures are wrong"
}

# A terminal for programs driven by their screen: its own tmux server, ended with the test.
MAIL_TMUX=(tmux -S "$E2E_TMP/tmux.socket" -f /dev/null)

mail_tmux_cleanup() {
  "${MAIL_TMUX[@]}" kill-server 2>/dev/null
  e2e_cleanup
}
trap mail_tmux_cleanup EXIT

# mail_terminal_start COMMAND...: runs COMMAND in an 80×24 terminal (a UTF-8 locale, as a
# desktop session has); it ends with the command.
mail_terminal_start() {
  "${MAIL_TMUX[@]}" new-session -d -s mail -x 80 -y 24 \
    env TERM=screen LANG=C.UTF-8 LC_ALL=C.UTF-8 "$@" || e2e_fail "tmux did not start $1"
}

mail_terminal_screen() {
  "${MAIL_TMUX[@]}" capture-pane -p -t mail 2>/dev/null
}

mail_screen_shows() {
  mail_terminal_screen | grep -qF -- "$1"
}

# mail_terminal_wait_for SECONDS TEXT: fails with the screen unless TEXT shows in time.
mail_terminal_wait_for() {
  e2e_wait_for "$1" mail_screen_shows "$2" ||
    e2e_fail "the terminal did not show \"$2\" within $1 s; it shows:
$(mail_terminal_screen)"
}

# mail_terminal_keys KEY...: tmux key names or literal text.
mail_terminal_keys() {
  "${MAIL_TMUX[@]}" send-keys -t mail "$@"
}

mail_terminal_running() {
  "${MAIL_TMUX[@]}" has-session -t mail 2>/dev/null
}

# mail_terminal_wait_ended SECONDS: the command in the terminal has ended.
mail_terminal_gone() {
  ! mail_terminal_running
}

mail_terminal_wait_ended() {
  e2e_wait_for "$1" mail_terminal_gone ||
    e2e_fail "the program in the terminal did not end; it shows:
$(mail_terminal_screen)"
}

# mail_capturing_sendmail FOLDER: prints the path of a sendmail stand-in that keeps each
# message it is given as a file in FOLDER (nothing is sent).
mail_capturing_sendmail() {
  mkdir -p "$1"
  printf '#!/bin/sh\ncat >"%s/new.$$"\n' "$1" >"$HOME/sendmail"
  chmod 755 "$HOME/sendmail"
  printf '%s' "$HOME/sendmail"
}
