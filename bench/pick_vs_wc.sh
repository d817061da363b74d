#!/usr/bin/env bash
# Times one `quillop-pick --destination -` against `wc -l` on the same generated tagline
# files (in the page cache), side by side, and reports the peak memory of the pick.
#   bench/pick_vs_wc.sh [path/to/quillop-pick] [runs]
set -euo pipefail

pick=${1:-"$(dirname "$0")/../build/bin/quillop-pick"}
runs=${2:-7}
[ -x "$pick" ] || { echo "no quillop-pick at $pick (build first)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Lines of 80 bytes: 78 characters and CR LF.
line=$'Be kind whenever possible. It is always possible. %LINE%A tagline of exactly 78.\r'
line=${line:0:78}$'\r'
printf -- '-- \r\n%%TAG%%\r\n' >"$work/signature.txt"
(yes "$line" || true) | head -n 125000 >"$work/taglines-10MB.txt"
(yes "$line" || true) | head -n 12500000 >"$work/taglines-1GB.txt"

now_ns() { date +%s%N; }

# Median of the numbers on standard input.
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for name in 10MB 1GB; do
  file="$work/taglines-$name.txt"
  cat "$file" >/dev/null  # into the page cache
  pick_cmd=("$pick" --tagfile "$file" --source "$work/signature.txt" --destination -)
  wc_cmd=(wc -l "$file")
  echo "== $name ($(stat -c %s "$file") bytes, $(wc -l <"$file") lines)"
  if command -v hyperfine >/dev/null; then
    hyperfine --warmup 2 --runs "$runs" -N "${pick_cmd[*]}" "${wc_cmd[*]}"
  else
    : >"$work/pick.times"
    : >"$work/wc.times"
    for ((i = 0; i < runs + 1; i++)); do
      start=$(now_ns); "${pick_cmd[@]}" >/dev/null; end=$(now_ns)
      [ "$i" -gt 0 ] && echo $(((end - start) / 1000)) >>"$work/pick.times"
      start=$(now_ns); "${wc_cmd[@]}" >/dev/null; end=$(now_ns)
      [ "$i" -gt 0 ] && echo $(((end - start) / 1000)) >>"$work/wc.times"
    done
    pick_us=$(median <"$work/pick.times")
    wc_us=$(median <"$work/wc.times")
    awk -v p="$pick_us" -v w="$wc_us" -v n="$runs" 'BEGIN {
      printf "quillop-pick --destination -  median %9.1f ms  (%d runs)\n", p / 1000, n
      printf "wc -l                         median %9.1f ms\n", w / 1000
      printf "ratio pick / wc               %9.2f\n", p / w
    }'
  fi
  if [ -x /usr/bin/time ]; then
    rss=$(/usr/bin/time -f %M "${pick_cmd[@]}" 2>&1 >/dev/null | tail -n 1)
    echo "peak RSS of the pick            $rss KiB"
  fi
done
