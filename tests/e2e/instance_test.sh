#!/usr/bin/env bash
# The instance guard with the real program: two copies on one private display.
#   instance_test.sh refused PROGRAM   OneInstance=1: the second copy tells the user, brings
#                                      the first copy's main window forward and ends
#   instance_test.sh allowed PROGRAM   OneInstance=0: both copies run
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

# The never-shown application window of a process, by which other copies find it.
application_window() {
  local w
  for w in $(xdotool search --all --pid "$1" --class '^TApplication$' 2>/dev/null); do
    [ "$(xdotool getwindowname "$w")" = Quillop ] && return 0
  done
  return 1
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
    e2e_wait_for 20 application_window "$pid1" || e2e_fail "the first copy's application window never appeared"
    # The first copy started minimised: only the second copy's request can show its main window.
    [ -z "$(e2e_window_of "$pid1" '^Quillop 1\.60')" ] || e2e_fail "the first copy's main window is shown"

    start_copy "$second"
    pid2=$STARTED
    e2e_wait_for 20 e2e_window_of "$pid2" '^Quillop$' || e2e_fail "the second copy showed no message box"
    box=$(e2e_window_of "$pid2" '^Quillop$')
    xdotool windowactivate --sync "$box" || e2e_fail "the message box cannot be activated"
    xdotool key Return

    answered=$(date +%s%N)

    # A deadline, not a timing check: the time taken is printed for the record.
    e2e_wait_for 15 e2e_process_ended "$pid2" || e2e_fail "the second copy did not end after OK"
    echo "second copy ended $(( ($(date +%s%N) - answered) / 1000000 )) ms after OK"
    wait "$pid2"
    rc=$?
    [ "$rc" -eq 0 ] || e2e_fail "the second copy ended with exit code $rc"
    [ "$(e2e_ini_value "$second/quillop.ini" CurrentVersion Version)" = 1.52 ] ||
      e2e_fail "the second copy did not save its settings"
    [ "$(e2e_ini_value "$second/quillop.ini" Options OneInstance)" = 1 ] ||
      e2e_fail "the second copy's settings lack OneInstance"
    [ -s "$second/signature.txt" ] || e2e_fail "the second copy's start-up pick did not run"

    e2e_wait_for 5 main_window_active "$pid1" ||
      e2e_fail "the first copy's main window was not brought forward (active window: $(xdotool getactivewindow 2>/dev/null))"
    running "$pid1" || e2e_fail "the first copy ended"
    ;;

  allowed)
    first=$(make_copy first OneInstance=0)
    second=$(make_copy second OneInstance=0)

    start_copy "$first"
    pid1=$STARTED
    e2e_wait_for 20 application_window "$pid1" || e2e_fail "the first copy's application window never appeared"
    start_copy "$second"
    pid2=$STARTED
    e2e_wait_for 20 application_window "$pid2" || e2e_fail "the second copy's application window never appeared"
    # The start-up pick comes after the guard's place in the start-up, which a message box
    # would hold up.
    e2e_wait_for 20 test -s "$second/signature.txt" || e2e_fail "the second copy's start-up did not finish"
    [ -z "$(e2e_window_of "$pid2" '^Quillop$')" ] || e2e_fail "the second copy showed a message box"
    running "$pid1" || e2e_fail "the first copy ended"
    running "$pid2" || e2e_fail "the second copy ended"
    ;;

  *)
    e2e_fail "unknown scenario $scenario"
    ;;
esac

echo "PASS: instance $scenario"
