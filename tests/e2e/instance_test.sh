#!/usr/bin/env bash
# The instance guard with the real program: copies on one private display, no session bus.
#   instance_test.sh refused PROGRAM   OneInstance=1: the second copy shows no window and no
#                                      icon, writes no file, tells the user, brings the first
#                                      copy's main window forward and ends
#   instance_test.sh allowed PROGRAM   OneInstance=0: both copies run
#   instance_test.sh counted PROGRAM   two copies that allow others run: a third with
#                                      OneInstance=1 is refused all the same
#   instance_test.sh crashed PROGRAM   a copy killed outright neither counts nor blocks
# Exits 77 (skipped) while the program has not been built.

scenario=${1:?scenario}
QUILLOP_BIN=${2:?program}
if [ ! -x "$QUILLOP_BIN" ]; then
  echo "SKIP: $QUILLOP_BIN has not been built"
  exit 77
fi
export QUILLOP_BIN

source "$(dirname "$0")/lib.sh"

# A copy that neither switches on its own nor closes after a pick; prints the folder.
make_copy() {
  local name=$1
  shift
  e2e_make_copy "$name" Time=0 CloseAfterPick=0 "$@"
}

# Starts the copy in DIR; sets STARTED to its process id.
start_copy() {
  (cd "$1" && exec ./quillop) >"$1/out.log" 2>&1 &
  STARTED=$!
  E2E_PIDS+=("$STARTED")
}

# The copy's icon is in the tray: it has joined the running copies, which comes first.
icon_docked() { e2e_tray_icon_window "$1"; }

# start_refused DIR: starts a copy that another copy refuses, checks it shows its box and
# nothing else, answers the box, and checks the copy ended and left its files as they were.
start_refused() {
  local dir=$1 pid box answered rc
  printf 'the signature before\n' >"$dir/signature.txt"
  cp -p "$dir/quillop.ini" "$dir/quillop.ini.before"
  cp -p "$dir/signature.txt" "$dir/signature.txt.before"
  start_copy "$dir"
  pid=$STARTED
  e2e_wait_for 20 e2e_window_of "$pid" '^Quillop$' || e2e_fail "the refused copy showed no message box"
  [ -z "$(e2e_window_of "$pid" '^Quillop 1\.60')" ] || e2e_fail "the refused copy showed its main window"
  ! e2e_tray_icon_window "$pid" >/dev/null || e2e_fail "the refused copy put an icon in the tray"
  box=$(e2e_window_of "$pid" '^Quillop$')
  xdotool windowactivate --sync "$box" || e2e_fail "the message box cannot be activated"
  xdotool key Return
  answered=$(date +%s%N)
  # A deadline, not a timing check: the time taken is printed for the record.
  e2e_expect_ended 15 "$pid" "the refused copy did not end after OK"
  echo "refused copy ended $(( ($(date +%s%N) - answered) / 1000000 )) ms after OK"
  wait "$pid"
  rc=$?
  [ "$rc" -eq 0 ] || e2e_fail "the refused copy ended with exit code $rc"
  cmp "$dir/quillop.ini.before" "$dir/quillop.ini" || e2e_fail "the refused copy changed its settings file"
  cmp "$dir/signature.txt.before" "$dir/signature.txt" || e2e_fail "the refused copy wrote the destination"
  [ "$(e2e_tray_icon_windows | wc -l)" -eq "$2" ] || e2e_fail "icons in the tray: $(e2e_tray_icon_windows | wc -l)"
}


# True when the active window is the main window ("Quillop 1.60ß1") of the process.
main_window_active() {
  local w
  w=$(xdotool getactivewindow 2>/dev/null) || return 1
  [ "$(xdotool getwindowpid "$w" 2>/dev/null)" = "$1" ] &&
    xdotool getwindowname "$w" | grep -q '^Quillop 1\.60'
}

running() { ! e2e_process_ended "$1"; }

# With a tray: a copy started minimized stays hidden only where its icon can dock.
e2e_start_display tray

case $scenario in
  refused)
    first=$(make_copy first OneInstance=1 StartMinimized=1)
    second=$(make_copy second OneInstance=1 StartMinimized=0)

    start_copy "$first"
    pid1=$STARTED
    e2e_wait_for 20 icon_docked "$pid1" || e2e_fail "the first copy's icon never docked"
    # The first copy started minimised: only the second copy's request can show its main window.
    [ -z "$(e2e_window_of "$pid1" '^Quillop 1\.60')" ] || e2e_fail "the first copy's main window is shown"

    start_refused "$second" 1

    e2e_wait_for 5 main_window_active "$pid1" ||
      e2e_fail "the first copy's main window was not brought forward (active window: $(xdotool getactivewindow 2>/dev/null))"
    running "$pid1" || e2e_fail "the first copy ended"
    ;;

  allowed)
    first=$(make_copy first OneInstance=0)
    second=$(make_copy second OneInstance=0)

    start_copy "$first"
    pid1=$STARTED
    e2e_wait_for 20 icon_docked "$pid1" || e2e_fail "the first copy's icon never docked"
    start_copy "$second"
    pid2=$STARTED
    e2e_wait_for 20 icon_docked "$pid2" || e2e_fail "the second copy's icon never docked"
    e2e_wait_for 20 test -s "$second/signature.txt" || e2e_fail "the second copy's start-up did not finish"
    [ -z "$(e2e_window_of "$pid2" '^Quillop$')" ] || e2e_fail "the second copy showed a message box"
    running "$pid1" || e2e_fail "the first copy ended"
    running "$pid2" || e2e_fail "the second copy ended"
    ;;

  counted)
    pids=()
    for name in first second; do
      dir=$(make_copy "$name" OneInstance=0 StartMinimized=1)
      start_copy "$dir"
      e2e_wait_for 20 icon_docked "$STARTED" || e2e_fail "the $name copy's icon never docked"
      pids+=("$STARTED")
    done
    start_refused "$(make_copy third OneInstance=1 StartMinimized=0)" 2
    e2e_wait_for 5 main_window_active "${pids[0]}" ||
      e2e_fail "the oldest copy's main window was not brought forward"
    ;;

  crashed)
    first=$(make_copy first OneInstance=1 StartMinimized=1)
    start_copy "$first"
    pid1=$STARTED
    e2e_wait_for 20 icon_docked "$pid1" || e2e_fail "the first copy's icon never docked"
    kill -KILL "$pid1"
    e2e_expect_ended 15 "$pid1" "the first copy outlived SIGKILL"
    [ -n "$(ls -A "$XDG_RUNTIME_DIR/quillop")" ] || e2e_fail "the crashed copy left nothing to trip over"

    second=$(make_copy second OneInstance=1 StartMinimized=0)
    start_copy "$second"
    pid2=$STARTED
    e2e_wait_for 20 e2e_window_of "$pid2" '^Quillop 1\.60' || e2e_fail "the copy after the crash did not start"
    e2e_wait_for 20 test -s "$second/signature.txt" || e2e_fail "its start-up did not finish"
    [ -z "$(e2e_window_of "$pid2" '^Quillop$')" ] || e2e_fail "it was refused"

    # It is the one a later copy finds and brings forward.
    xdotool windowminimize --sync "$(e2e_window_of "$pid2" '^Quillop 1\.60')" ||
      e2e_fail "the main window cannot be minimised"
    start_refused "$(make_copy third OneInstance=1 StartMinimized=0)" 1
    e2e_wait_for 5 main_window_active "$pid2" || e2e_fail "the running copy was not brought forward"
    ;;

  *)
    e2e_fail "unknown scenario $scenario"
    ;;
esac

echo "PASS: instance $scenario"
