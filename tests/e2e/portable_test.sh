#!/usr/bin/env bash
# The portable archive: made by cpack from the build, unpacked into a scratch folder, and run
# from there: quillop-pick --help, then a start-up pick of the desktop program that ends by
# itself and writes its settings file beside the unpacked program.
#   portable_test.sh CPACK CPACK_CONFIG
cpack=${1:?cpack} config=${2:?CPackConfig.cmake}
source "$(dirname "$0")/lib.sh"

"$cpack" --config "$config" -B "$E2E_TMP/package" >"$E2E_TMP/cpack.log" 2>&1 ||
  e2e_fail "cpack failed: $(tail -n 20 "$E2E_TMP/cpack.log")"
archives=("$E2E_TMP"/package/*.tar.gz)
[ ${#archives[@]} -eq 1 ] && [ -f "${archives[0]}" ] || e2e_fail "expected one archive: ${archives[*]}"

# One top folder holding exactly the self-contained set.
tops=$(tar -tzf "${archives[0]}" | cut -d/ -f1 | sort -u)
[ "$(printf '%s\n' "$tops" | wc -l)" -eq 1 ] || e2e_fail "more than one top folder: $tops"
listed=$(tar -tzf "${archives[0]}" | grep -v '/$' | sed "s|^$tops/||" | sort | tr '\n' ' ')
[ "$listed" = "COPYING LICENSE README.md examples/signature.txt examples/taglines.txt quillop quillop-pick quillop.png " ] ||
  e2e_fail "the archive holds: $listed"

unpacked="$E2E_TMP/unpacked"
mkdir -p "$unpacked"
tar -xzf "${archives[0]}" -C "$unpacked" || e2e_fail "tar could not unpack the archive"
dir="$unpacked/$tops"
"$dir/quillop-pick" --help >"$E2E_TMP/help.txt" 2>&1 || e2e_fail "quillop-pick --help failed"
grep -q -- '--tagfile' "$E2E_TMP/help.txt" || e2e_fail "no usage text: $(cat "$E2E_TMP/help.txt")"

files="$E2E_TMP/files"
mkdir -p "$files"
printf 'Packed tagline\r\n' >"$files/taglines.txt"
printf -- '-- \r\n%%TAG%%\r\n' >"$files/source.txt"
e2e_write_ini "$dir" "Tagfile=$files/taglines.txt" "Source=$files/source.txt" \
  "Destination=$files/dest.txt" Time=0 CloseAfterPick=1 StartMinimized=1 OneInstance=0

e2e_start_display tray
"$dir/quillop" >"$E2E_TMP/quillop.log" 2>&1 &
pid=$!
E2E_PIDS+=("$pid")
e2e_expect_ended 60 "$pid" "the program did not end by itself"
wait "$pid"
rc=$?
[ "$rc" -eq 0 ] || e2e_fail "exit code $rc"
[ "$(cat "$files/dest.txt" 2>/dev/null)" = $'-- \r\nPacked tagline\r' ] ||
  e2e_fail "destination holds: $(od -c "$files/dest.txt" 2>&1 | head)"
# The settings written at exit carry keys the file above did not have.
[ -n "$(e2e_ini_value "$dir/quillop.ini" CurrentVersion Version)" ] ||
  e2e_fail "the settings file was not rewritten beside the program: $(cat "$dir/quillop.ini")"
echo "portable archive: $(basename "${archives[0]}"), $(stat -c %s "${archives[0]}") bytes"
