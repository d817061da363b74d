#!/usr/bin/env bash
# Times one `quillop-pick --destination -` on a folder of fortune files against `fortune` on the
# same folder (in the page cache), side by side: medians and their ratio, and the peak memory
# of each. quillop-pick counts every file of the folder at each pick; fortune reads its indexes.
#   bench/fortune_vs_pick.sh [path/to/quillop-pick] [runs] [fortune folder]
set -euo pipefail

pick=${1:-"$(dirname "$0")/../build/bin/quillop-pick"}
runs=${2:-21}
folder=${3:-/usr/share/games/fortunes}
fortune=/usr/games/fortune
[ -x "$pick" ] || { echo "no quillop-pick at $pick (build first)" >&2; exit 1; }
[ -x "$fortune" ] || { echo "no $fortune (install fortune-mod)" >&2; exit 1; }
[ -d "$folder" ] || { echo "no fortune folder at $folder" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The tagline alone, as fortune prints its cookie.
printf -- '%%TAG%%\n' >"$work/template.txt"
cat "$folder"/* >/dev/null  # into the page cache

pick_cmd=("$pick" --tagfile "$folder" --source "$work/template.txt" --destination -)
fortune_cmd=("$fortune" "$folder")

now_ns() { date +%s%N; }

# Median of the numbers on standard input.
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "== $folder ($("$pick" --tagfile "$folder" --count) taglines," \
  "$(du -shL --exclude='*.dat' "$folder" | cut -f1) without the indexes)"
if command -v hyperfine >/dev/null; then
  hyperfine --warmup 2 --runs "$runs" -N "${pick_cmd[*]}" "${fortune_cmd[*]}"
else
  : >"$work/pick.times"
  : >"$work/fortune.times"
  for ((i = 0; i < runs + 1; i++)); do
    start=$(now_ns); "${pick_cmd[@]}" >/dev/null; end=$(now_ns)
    [ "$i" -gt 0 ] && echo $(((end - start) / 1000)) >>"$work/pick.times"
    start=$(now_ns); "${fortune_cmd[@]}" >/dev/null; end=$(now_ns)
    [ "$i" -gt 0 ] && echo $(((end - start) / 1000)) >>"$work/fortune.times"
  done
  pick_us=$(median <"$work/pick.times")
  fortune_us=$(median <"$work/fortune.times")
  awk -v p="$pick_us" -v f="$fortune_us" -v n="$runs" 'BEGIN {
    printf "quillop-pick --destination -  median %9.2f ms  (%d runs)\n", p / 1000, n
    printf "fortune                       median %9.2f ms\n", f / 1000
    printf "ratio pick / fortune          %9.2f\n", p / f
  }'
fi
if [ -x /usr/bin/time ]; then
  rss=$(/usr/bin/time -f %M "${pick_cmd[@]}" 2>&1 >/dev/null | tail -n 1)
  echo "peak RSS of the pick            $rss KiB"
  rss=$(/usr/bin/time -f %M "${fortune_cmd[@]}" 2>&1 >/dev/null | tail -n 1)
  echo "peak RSS of fortune             $rss KiB"
fi
