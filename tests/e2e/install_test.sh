#!/usr/bin/env bash
# scripts/install and scripts/uninstall with HOME and the XDG folders in a scratch folder:
# refused prefixes leave nothing behind; the installed layout; Quillop started from its
# desktop entry writes its settings beside the installed program; the uninstall removes
# exactly what the install made and keeps quillop.ini until --purge.
#   install_test.sh SOURCE_DIR BUILD_DIR
root=${1:?source folder} build=${2:?build folder}
source "$(dirname "$0")/lib.sh"

export HOME="$E2E_TMP/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$E2E_TMP/data" XDG_CACHE_HOME="$E2E_TMP/cache"
prefix="$HOME/.local"
appdir="$prefix/lib/quillop"
# What the user had before: a bin folder with a program of another package, a config folder.
mkdir -p "$prefix/bin" "$XDG_CONFIG_HOME"
printf '#!/bin/sh\n' >"$prefix/bin/other-tool"
printf 'keep\n' >"$XDG_CONFIG_HOME/other.conf"

snapshot() { (cd "$HOME" && find . -mindepth 1 | sort); }

# --- refused prefixes: exit status 1, the reason, and nothing written ---------------------
# Permissions do not stop root: the unwritable cases run as an unprivileged user.
as_user=()
[ "$(id -u)" -eq 0 ] && as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
ro="$E2E_TMP/readonly"
mkdir -p "$ro/prefix" "$ro/owned/lib/quillop"
chmod 755 "$ro" "$ro/owned" "$ro/owned/lib"
chmod 555 "$ro/prefix" "$ro/owned/lib/quillop"
[ "$(id -u)" -eq 0 ] && chown -R nobody "$ro/owned" && chown root "$ro/owned/lib/quillop"
# The script is copied where any user may read it; a refused prefix stops it before it looks
# for a build.
mkdir -p "$E2E_TMP/copy/scripts"
cp "$root/scripts/install" "$E2E_TMP/copy/scripts/"
chmod -R a+rX "$E2E_TMP/copy"
refusals=(
  "system prefix|/usr/local|"
  "unwritable prefix|$ro/prefix|user"
  "unwritable programs' folder|$ro/owned|user"
)
before=$(snapshot)
for refusal in "${refusals[@]}"; do
  IFS='|' read -r name dir who <<<"$refusal"
  run=()
  [ "$who" = user ] && run=("${as_user[@]}")
  existed=$(ls -A "$dir/lib/quillop" 2>/dev/null)
  rc=0
  "${run[@]}" env HOME="$HOME" bash "$E2E_TMP/copy/scripts/install" --prefix "$dir" \
    --build-dir "$E2E_TMP/no-build" >"$E2E_TMP/refused.txt" 2>&1 || rc=$?
  [ "$rc" -eq 1 ] || e2e_fail "$name: exit status $rc: $(cat "$E2E_TMP/refused.txt")"
  grep -q 'settings file beside the program' "$E2E_TMP/refused.txt" ||
    e2e_fail "$name: no reason given: $(cat "$E2E_TMP/refused.txt")"
  [ "$(ls -A "$dir/lib/quillop" 2>/dev/null)" = "$existed" ] || e2e_fail "$name: files were written"
done
[ "$(snapshot)" = "$before" ] || e2e_fail "a refused install changed the home folder"

# --- install, twice (the second, without --autostart, must keep the first one's records) --
bash "$root/scripts/install" --autostart --build-dir "$build" >"$E2E_TMP/install.log" 2>&1 ||
  e2e_fail "scripts/install --autostart failed: $(tail -n 30 "$E2E_TMP/install.log")"
grep -q 'ninja: no work to do' "$E2E_TMP/install.log" ||
  e2e_fail "the install built something: $(grep -m5 '^\[' "$E2E_TMP/install.log")"
bash "$root/scripts/install" --build-dir "$build" >"$E2E_TMP/install.log" 2>&1 ||
  e2e_fail "second scripts/install failed: $(tail -n 30 "$E2E_TMP/install.log")"

# --- the layout ---------------------------------------------------------------------------
for program in quillop quillop-pick; do
  [ -f "$appdir/$program" ] && [ ! -L "$appdir/$program" ] && [ -x "$appdir/$program" ] ||
    e2e_fail "$appdir/$program is not an installed program"
  [ "$(readlink "$prefix/bin/$program")" = "../lib/quillop/$program" ] ||
    e2e_fail "$prefix/bin/$program is no relative link: $(ls -l "$prefix/bin/$program")"
done
[ -w "$appdir" ] || e2e_fail "$appdir cannot be written"
# The user units of a pick per identity, where the user's systemd finds them.
e2e_check_pick_units "$prefix/share/systemd/user" --man=no
[ -s "$appdir/install-manifest.txt" ] || e2e_fail "no install manifest in $appdir"
entry="$prefix/share/applications/quillop.desktop"
autostart="$XDG_CONFIG_HOME/autostart/quillop.desktop"
for desktop in "$entry" "$autostart"; do
  desktop-file-validate "$desktop" >"$E2E_TMP/validate.txt" 2>&1 ||
    e2e_fail "$desktop: $(cat "$E2E_TMP/validate.txt")"
  grep -qx "Exec=\"$appdir/quillop\"" "$desktop" || e2e_fail "$desktop: $(grep Exec "$desktop")"
done
for size in 16 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/quillop.png"
  [ "$(identify -format '%wx%h' "$icon" 2>&1)" = "${size}x${size}" ] || e2e_fail "icon $icon"
done
metainfo="$prefix/share/metainfo/org.example.quillop.metainfo.xml"
appstreamcli validate --no-net "$metainfo" >"$E2E_TMP/validate.txt" 2>&1 ||
  e2e_fail "$metainfo: $(cat "$E2E_TMP/validate.txt")"
grep -q '<launchable type="desktop-id">quillop.desktop</launchable>' "$metainfo" ||
  e2e_fail "the metainfo does not name the installed desktop entry"

for example in taglines.txt signature.txt; do
  cmp -s "$prefix/share/quillop/examples/$example" "$root/examples/$example" ||
    e2e_fail "the example $example is not installed"
done

# --- the programs find quillop.ini beside their real file, not beside the link -------------
files="$E2E_TMP/files"
mkdir -p "$files"
printf 'Installed tagline\r\n' >"$files/taglines.txt"
printf -- '-- \r\n%%TAG%%\r\n' >"$files/source.txt"
dest="$files/dest.txt"
e2e_write_ini "$appdir" "Tagfile=$files/taglines.txt" "Source=$files/source.txt" \
  "Destination=$dest" Time=0 CloseAfterPick=1 StartMinimized=1 OneInstance=0
(cd "$E2E_TMP" && "$prefix/bin/quillop-pick" >"$E2E_TMP/pick.txt" 2>&1) ||
  e2e_fail "quillop-pick through its link: $(cat "$E2E_TMP/pick.txt")"
[ "$(cat "$dest")" = $'-- \r\nInstalled tagline\r' ] || e2e_fail "destination: $(od -c "$dest")"
rm -f "$dest"

# --- started from the desktop entry --------------------------------------------------------
e2e_start_display tray
gio launch "$entry" >"$E2E_TMP/gio.log" 2>&1 || e2e_fail "gio launch failed"
# gio does not wait for the program: it is found by its program file.
e2e_wait_for_process 15 "$appdir/quillop" || e2e_fail "the program did not start from $entry"
pid=$E2E_FOUND_PID
E2E_PIDS+=("$pid")
e2e_wait_for 60 e2e_process_ended "$pid" || {
  e2e_describe_process "$pid"
  e2e_fail "the program did not end by itself"
}
[ "$(cat "$dest" 2>/dev/null)" = $'-- \r\nInstalled tagline\r' ] ||
  e2e_fail "destination: $(od -c "$dest" 2>&1 | head)"
[ -n "$(e2e_ini_value "$appdir/quillop.ini" CurrentVersion Version)" ] ||
  e2e_fail "the settings were not written beside the program: $(cat "$appdir/quillop.ini")"
[ ! -e "$prefix/bin/quillop.ini" ] || e2e_fail "a settings file was written beside the link"

# --- uninstall: exactly the install's things go; quillop.ini and its state stay until --purge
bash "$root/scripts/uninstall" >"$E2E_TMP/uninstall.log" 2>&1 ||
  e2e_fail "scripts/uninstall failed: $(cat "$E2E_TMP/uninstall.log")"
# What the program wrote to each destination is the user's, for every copy of the program: it
# stays in the user's state folder whatever is removed.
kept=$(printf '%s\n' "$before" ./.local/state ./.local/state/quillop \
  ./.local/state/quillop/written-destinations ./.local/state/quillop/written-destinations.lock |
  sort)
expected=$(printf '%s\n' "$kept" ./.local/lib ./.local/lib/quillop \
  ./.local/lib/quillop/quillop.ini ./.local/lib/quillop/install-folders.txt | sort)
[ "$(snapshot)" = "$expected" ] ||
  e2e_fail "after uninstall: $(diff <(echo "$expected") <(snapshot))"
bash "$root/scripts/uninstall" --purge >"$E2E_TMP/uninstall.log" 2>&1 ||
  e2e_fail "scripts/uninstall --purge failed: $(cat "$E2E_TMP/uninstall.log")"
[ "$(snapshot)" = "$kept" ] || e2e_fail "after --purge: $(diff <(echo "$kept") <(snapshot))"
rc=0
bash "$root/scripts/uninstall" >"$E2E_TMP/uninstall.log" 2>&1 || rc=$?
[ "$rc" -eq 1 ] || e2e_fail "an uninstall with nothing installed gave exit status $rc"
