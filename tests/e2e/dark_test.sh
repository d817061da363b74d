#!/usr/bin/env bash
# The desktop program on a dark GTK theme under Xvfb + openbox: a screenshot of the main
# window, and the contrast of the status line's text against its panel, measured on the pixels.
#   dark_test.sh            QUILLOP_BIN names the built program
source "$(dirname "$0")/lib.sh"

[ -x "${QUILLOP_BIN:-}" ] || e2e_fail "QUILLOP_BIN is not set to the program"

e2e_start_display
# Its own home, and no session bus: the theme reads GTK_THEME, nothing of a desktop session.
export HOME="$E2E_TMP/home"
mkdir -p "$HOME"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_TMP/no-session-bus"
export QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark

dir=$(e2e_install_copy dark)
files="$E2E_TMP/files"
mkdir -p "$files"
printf 'Wide tagline WWW MMM for measuring the status line\r\n' >"$files/taglines.txt"
printf '%%TAG%%\r\n' >"$files/source.txt"
e2e_write_ini "$dir" "Tagfile=$files/taglines.txt" "Source=$files/source.txt" \
  "Destination=$files/dest.txt" Time=0 StartMinimized=0 CloseAfterPick=0 OneInstance=0

"$dir/quillop" >"$E2E_TMP/quillop.log" 2>&1 &
E2E_PIDS+=($!)
e2e_wait_for 30 test -s "$files/dest.txt" || e2e_fail "no pick at start"
# The main window: the visible window of ours whose title is the version text.
main_window() {
  local w
  for w in $(xdotool search --onlyvisible --class '^quillop$' 2>/dev/null); do
    case "$(xdotool getwindowname "$w")" in Quillop\ 1.*) echo "$w"; return 0 ;; esac
  done
  return 1
}
e2e_wait_for 30 main_window >/dev/null || e2e_fail "the main window did not appear"
wid=$(main_window)
eval "$(xdotool getwindowgeometry --shell "$wid")"

# The window is drawn once it is mapped; a screenshot is taken until the status line shows.
shot="$E2E_TMP/screen.png"
measure() {
  import -window root "$shot" 2>>"$E2E_TMP/import.log" || return 1
  convert "$shot" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -depth 8 txt:- |
    python3 "$(dirname "$0")/status_contrast.py" >"$E2E_TMP/contrast.txt"
}
e2e_wait_for 30 measure || { cat "$E2E_TMP/contrast.txt" >&2; e2e_fail "no status line found"; }
cat "$E2E_TMP/contrast.txt"
read -r background_luminance contrast <"$E2E_TMP/contrast.txt"
# The theme must really be dark, or the test measures nothing of interest.
awk -v l="$background_luminance" 'BEGIN { exit !(l < 0.18) }' ||
  e2e_fail "the window is not dark (background luminance $background_luminance)"
awk -v c="$contrast" 'BEGIN { exit !(c >= 4.5) }' ||
  e2e_fail "status line contrast $contrast:1 is below 4.5:1"
echo "status line contrast $contrast:1 on a background of luminance $background_luminance"
