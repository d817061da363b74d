#!/usr/bin/env bash
# Time and peak memory of --count, --list and a pick on two generated 1 GB tagline files (in
# the page cache): 13 million lines of 77 bytes, and one line of 1 GB. Give several builds of
# quillop-pick to compare them (before and after a change to the reading path).
#   bench/big_file_reads.sh [path/to/quillop-pick]...
set -euo pipefail

picks=("$@")
[ ${#picks[@]} -gt 0 ] || picks=("$(dirname "$0")/../build/bin/quillop-pick")
for pick in "${picks[@]}"; do
  [ -x "$pick" ] || { echo "no quillop-pick at $pick (build first)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

line=$(printf '%-75s\r' 'Be kind whenever possible. It is always possible. %LINE%A tagline.')
printf -- '-- \r\n%%TAG%%\r\n' >"$work/signature.txt"
# The writers end on SIGPIPE when head has what it needs.
{ yes "$line" || true; } | head -c 1000000000 >"$work/lines.txt"
{ yes 'x' || true; } | tr -d '\n' | head -c 1000000000 >"$work/one-line.txt" || true

# One run: seconds and peak resident memory in MB.
measure() {
  /usr/bin/time -f '%e s  %M' "$@" 2>&1 >/dev/null | awk '{ printf "%6s s  %6.0f MB\n", $1, $3 / 1024 }'
}

for file in lines one-line; do
  cat "$work/$file.txt" >/dev/null  # into the page cache
  echo "== $file.txt ($(stat -c %s "$work/$file.txt") bytes)"
  for pick in "${picks[@]}"; do
    echo "-- $pick"
    for mode in count list pick; do
      args=(--tagfile "$work/$file.txt")
      case $mode in
        count) args+=(--count) ;;
        list) args+=(--list) ;;
        pick) args+=(--source "$work/signature.txt" --destination "$work/destination.txt") ;;
      esac
      printf '%-6s' "$mode"
      measure "$pick" "${args[@]}"
    done
  done
done
