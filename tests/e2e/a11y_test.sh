#!/usr/bin/env bash
# The desktop program as a screen reader sees it: under Xvfb + openbox, on a session bus of the
# test's own with the AT-SPI bus and registry, a pyatspi client walks the main window (each tab
# shown in turn) and the editor, and fails on a control without a name, two controls with one
# name, or a window that does not read as a frame.
#   a11y_test.sh            QUILLOP_BIN names the built program
# Exits 77 (skipped) only when at-spi2-core or pyatspi is missing; scripts/deps test installs them.
source "$(dirname "$0")/lib.sh"

[ -x "${QUILLOP_BIN:-}" ] || e2e_fail "QUILLOP_BIN is not set to the program"

launcher=""
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [ -x "$candidate" ] && launcher=$candidate && break
done
# pyatspi comes with Debian's python3, which a python3 earlier on the PATH may not see.
python=""
for candidate in python3 /usr/bin/python3; do
  "$candidate" -c 'import pyatspi' >/dev/null 2>&1 && python=$candidate && break
done
if [ -z "$launcher" ] || [ -z "$python" ]; then
  echo "SKIP: at-spi2-core or python3-pyatspi is not installed"
  exit 77
fi

# No tray: the main window shows at start.
# shellcheck disable=SC2119
e2e_start_display
e2e_start_session_bus
# Settings of the accessibility bus stay in memory, out of the test's home.
export GSETTINGS_BACKEND=memory
"$launcher" --launch-immediately --a11y=1 >"$E2E_TMP/at-spi.log" 2>&1 &
E2E_PIDS+=($!)
e2e_wait_for 30 gdbus call --session -d org.a11y.Bus -o /org/a11y/bus -m org.a11y.Bus.GetAddress ||
  e2e_fail "the accessibility bus did not start"

dir=$(e2e_make_copy a11y Time=5 StartMinimized=0 CloseAfterPick=0 OneInstance=0)
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$dir/quillop" >"$E2E_TMP/quillop.log" 2>&1 &
E2E_PIDS+=($!)

# The version text is the main window's title; the editor has its own.
"$python" "$(dirname "$0")/a11y_walk.py" Quillop "Quillop 1." "Quillop Editor" 60 \
  >"$E2E_TMP/walk.out" 2>"$E2E_TMP/walk.log"
status=$?
cat "$E2E_TMP/walk.out"
[ "$status" -eq 0 ] || e2e_fail "screen reader walk (exit $status)"
echo "every control of the main window and the editor has a name"
