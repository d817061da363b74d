#!/usr/bin/env bash
# The Debian package: scripts/package builds it (packing it a second time, with the generated
# pages and resources made anew, gives the same bytes), lintian passes it, apt-get installs it;
# then, with a scratch HOME, quillop-pick and quillop from /usr/bin keep their settings in
# ~/.config/quillop/quillop.ini (quillop makes that folder private at its first save), the
# installed desktop entry starts quillop, and apt-get purge leaves no file of the package.
# Whatever happens, the package and anything its install brought in are purged again.
# Needs root (apt-get); exit status 77 (skipped) without it.
#   package_test.sh SOURCE_DIR BUILD_DIR
root=${1:?source folder} build=${2:?build folder}
source "$(dirname "$0")/lib.sh"

[ "$(id -u)" -eq 0 ] || { echo "SKIP: installing a package needs root"; exit 77; }
if dpkg-query -W -f='${Status}' quillop 2>/dev/null | grep -q 'installed'; then
  e2e_fail "a quillop package is installed on this machine already; the test would replace it"
fi

# The machine as it was: every package with its version, and the files of none of them.
packages_now() { dpkg-query -W -f='${db:Status-Abbrev} ${Package}:${Architecture}\n' | sort; }
before=$(packages_now)
restore() {
  if dpkg-query -W -f='${Status}' quillop 2>/dev/null | grep -q 'installed'; then
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq quillop >>"$E2E_TMP/apt.log" 2>&1 ||
      echo "could not purge quillop: $(tail -n 5 "$E2E_TMP/apt.log")" >&2
  fi
  # Packages that came in with it (none where the build's Qt is installed).
  local added
  added=$(comm -13 <(echo "$before") <(packages_now) | awk '$1 == "ii" { print $2 }')
  if [ -n "$added" ]; then
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq $added >>"$E2E_TMP/apt.log" 2>&1 ||
      echo "could not purge $added" >&2
  fi
}
trap 'restore; e2e_cleanup' EXIT

# --- build, twice the packing -------------------------------------------------------------
start=$SECONDS
bash "$root/scripts/package" --build-dir "$build" --output "$E2E_TMP/first" \
  >"$E2E_TMP/package.log" 2>&1 || e2e_fail "scripts/package failed: $(tail -n 30 "$E2E_TMP/package.log")"
deb=$(tail -n 1 "$E2E_TMP/package.log")
echo "scripts/package: $((SECONDS - start)) s"
[[ "$(basename "$deb")" =~ ^quillop_[0-9.]+~beta1-1_[a-z0-9]+\.deb$ ]] ||
  e2e_fail "package name: $(basename "$deb")"
dpkg --compare-versions "$(dpkg-deb -f "$deb" Version)" lt 1.60 ||
  e2e_fail "the beta's version does not sort before 1.60: $(dpkg-deb -f "$deb" Version)"
# The man pages, the changelog and the compiled-in resources made again, at another moment:
# the package keeps its bytes.
find "$build" \( -name '*.1' -o -name '*.1.gz' -o -name 'changelog.Debian*' -o -name 'qrc_*.cpp' \) \
  -delete
bash "$root/scripts/package" --build-dir "$build" --output "$E2E_TMP/second" \
  >"$E2E_TMP/package2.log" 2>&1 || e2e_fail "second scripts/package failed"
cmp "$deb" "$(tail -n 1 "$E2E_TMP/package2.log")" || e2e_fail "packed twice, the package differs"

# --- what the package holds ---------------------------------------------------------------
depends=$(dpkg-deb -f "$deb" Depends)
[[ "$depends" == *libqt6widgets6* && "$depends" == *libc6* ]] ||
  e2e_fail "dependencies not found from the programs: $depends"
contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|; s|/$||')
for path in /usr/bin/quillop /usr/bin/quillop-pick /usr/share/applications/quillop.desktop \
  /usr/share/metainfo/org.example.quillop.metainfo.xml /usr/share/man/man1/quillop.1.gz \
  /usr/share/man/man1/quillop-pick.1.gz /usr/share/bash-completion/completions/quillop-pick \
  /usr/share/doc/quillop/copyright /usr/share/doc/quillop/changelog.Debian.gz \
  /usr/share/icons/hicolor/48x48/apps/quillop.png /usr/share/quillop/examples/taglines.txt \
  /usr/share/quillop/examples/signature.txt /usr/lib/systemd/user/quillop-pick@.service \
  /usr/lib/systemd/user/quillop-pick@.timer; do
  grep -qx "$path" <<<"$contents" || e2e_fail "the package lacks $path"
done
grep -q '^/usr/lib/quillop' <<<"$contents" && e2e_fail "the package has a program folder in /usr/lib"

# --- lintian: no error, and every warning overridden with its reason -----------------------
lintian --fail-on error,warning --info "$deb" >"$E2E_TMP/lintian.txt" 2>&1 ||
  e2e_fail "lintian: $(cat "$E2E_TMP/lintian.txt")"
sed 's/^/lintian: /' "$E2E_TMP/lintian.txt"

# --- install --------------------------------------------------------------------------------
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >"$E2E_TMP/apt.log" 2>&1 ||
  e2e_fail "apt-get install failed: $(tail -n 20 "$E2E_TMP/apt.log")"
installed=$(dpkg -L quillop)
[ "$(command -v quillop-pick)" = /usr/bin/quillop-pick ] || e2e_fail "quillop-pick is not on PATH"
man -w quillop-pick >/dev/null 2>&1 || e2e_fail "man does not find quillop-pick(1)"
e2e_check_pick_units /usr/lib/systemd/user

# --- quillop-pick with its settings in ~/.config/quillop -----------------------------------
unset XDG_CONFIG_HOME
config="$HOME/.config/quillop"
files="$E2E_TMP/files"
mkdir -p "$files"
printf 'Packaged tagline\r\n' >"$files/taglines.txt"
printf -- '-- \r\n%%TAG%%\r\n' >"$files/source.txt"
dest="$files/dest.txt"
# No settings yet: nothing to pick with, and nothing written.
rc=0
(cd "$E2E_TMP" && /usr/bin/quillop-pick >"$E2E_TMP/pick.txt" 2>&1) || rc=$?
[ "$rc" -eq 1 ] || e2e_fail "quillop-pick without settings: exit status $rc: $(cat "$E2E_TMP/pick.txt")"
[ ! -e "$HOME/.config" ] || e2e_fail "quillop-pick made $(find "$HOME/.config")"
mkdir -p "$config"
e2e_write_ini "$config" "Tagfile=$files/taglines.txt" "Source=$files/source.txt" \
  "Destination=$dest" Time=0 CloseAfterPick=1 StartMinimized=1 OneInstance=0
(cd "$E2E_TMP" && /usr/bin/quillop-pick >"$E2E_TMP/pick.txt" 2>&1) ||
  e2e_fail "quillop-pick: $(cat "$E2E_TMP/pick.txt")"
[ "$(cat "$E2E_TMP/pick.txt")" = "Packaged tagline" ] || e2e_fail "printed: $(cat "$E2E_TMP/pick.txt")"
[ "$(cat "$dest")" = $'-- \r\nPackaged tagline\r' ] || e2e_fail "destination: $(od -c "$dest")"
rm -f "$dest"

# --- quillop: a pick at start-up, the settings written there at exit ------------------------
e2e_start_display tray
/usr/bin/quillop >"$E2E_TMP/quillop.log" 2>&1 &
pid=$!
E2E_PIDS+=("$pid")
e2e_expect_ended 60 "$pid" "quillop did not end by itself"
wait "$pid" || e2e_fail "quillop: exit status $?"
[ "$(cat "$dest" 2>/dev/null)" = $'-- \r\nPackaged tagline\r' ] ||
  e2e_fail "no pick at start-up: $(od -c "$dest" 2>&1 | head)"
[ "$(e2e_ini_value "$config/quillop.ini" CurrentVersion Version)" = 1.52 ] ||
  e2e_fail "the settings were not written to $config: $(cat "$config/quillop.ini")"
[ ! -e /usr/bin/quillop.ini ] || e2e_fail "a settings file was written into /usr/bin"
rm -f "$dest"

# --- from the installed desktop entry ---------------------------------------------------------
gio launch /usr/share/applications/quillop.desktop >"$E2E_TMP/gio.log" 2>&1 ||
  e2e_fail "gio launch failed: $(cat "$E2E_TMP/gio.log")"
e2e_wait_for_process 15 /usr/bin/quillop ||
  e2e_fail "quillop did not start from its desktop entry"
pid=$E2E_FOUND_PID
E2E_PIDS+=("$pid")
e2e_wait_for 60 e2e_process_ended "$pid" || {
  e2e_describe_process "$pid"
  e2e_fail "quillop from the menu did not end by itself"
}
[ "$(cat "$dest" 2>/dev/null)" = $'-- \r\nPackaged tagline\r' ] ||
  e2e_fail "no pick from the desktop entry: $(od -c "$dest" 2>&1 | head)"

# --- a first start with no config folder at all: the examples offered and copied, the ------
# --- folders made private ----------------------------------------------------------------------
export HOME="$E2E_TMP/fresh-home"
mkdir -p "$HOME"
umask 022
/usr/bin/quillop >"$E2E_TMP/fresh.log" 2>&1 &
pid=$!
E2E_PIDS+=("$pid")
e2e_wait_for 30 e2e_tray_icon_window "$pid" || e2e_fail "quillop did not come up in a fresh home"
e2e_wait_for 30 sh -c "xdotool search --onlyvisible --pid $pid --name '^Confirm\$'" ||
  e2e_fail "no offer of the examples at the first start"
box=$(xdotool search --onlyvisible --pid "$pid" --name '^Confirm$' | head -n1)
xdotool windowactivate --sync "$box" key alt+y
config="$HOME/.config/quillop"
e2e_wait_for 30 test -s "$config/signature.txt" || e2e_fail "the examples were not copied"
cmp -s "$config/taglines.txt" /usr/share/quillop/examples/taglines.txt ||
  e2e_fail "the copied tagline file differs from the example"
kill -TERM "$pid"
e2e_expect_ended 30 "$pid" "quillop did not end on SIGTERM"
for folder in "$HOME/.config" "$HOME/.config/quillop"; do
  [ "$(stat -c %a "$folder" 2>&1)" = 700 ] || e2e_fail "$folder: $(stat -c %a "$folder" 2>&1)"
done
[ "$(e2e_ini_value "$HOME/.config/quillop/quillop.ini" Options Time)" = 5 ] ||
  e2e_fail "no settings saved in the fresh home: $(ls -la "$HOME/.config/quillop" 2>&1)"
[ "$(e2e_ini_value "$config/quillop.ini" Options Tagfile)" = "$config/taglines.txt" ] ||
  e2e_fail "the copied examples were not chosen: $(cat "$config/quillop.ini")"

# --- purge: no file of the package left ------------------------------------------------------
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq quillop >"$E2E_TMP/apt.log" 2>&1 ||
  e2e_fail "apt-get purge failed: $(tail -n 20 "$E2E_TMP/apt.log")"
dpkg-query -W -f='${Status}' quillop 2>/dev/null | grep -q 'installed\|config-files' &&
  e2e_fail "dpkg still knows quillop: $(dpkg-query -W -f='${Status}' quillop)"
left=()
while IFS= read -r path; do
  [ -e "$path" ] || [ -L "$path" ] || continue
  # Folders that other packages share stay.
  [ -d "$path" ] && [ ! -L "$path" ] && dpkg-query -S "$path" >/dev/null 2>&1 && continue
  [ -d "$path" ] && [ -n "$(ls -A "$path")" ] && continue
  left+=("$path")
done <<<"$installed"
[ ${#left[@]} -eq 0 ] || e2e_fail "left after purge: ${left[*]}"
[ "$(comm -3 <(echo "$before") <(packages_now))" = "" ] ||
  e2e_fail "the packages differ from before: $(comm -3 <(echo "$before") <(packages_now))"
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
