#!/usr/bin/env bash
# Times one `quillop-pick --destination -` on a folder of fortune files against `fortune` on the
# same folder (in the page cache), side by side: medians and their ratio, and the peak memory
# of each. quillop-pick counts every file of the folder at each pick; fortune reads its indexes.
#   bench/fortune_vs_pick.sh [path/to/quillop-pick] [runs] [fortune folder]
set -euo pipefail
# shellcheck source=versus.sh
source "$(dirname "$0")/versus.sh"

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

# shellcheck disable=SC2034  # named by bench_versus and bench_peak_rss
pick_cmd=("$pick" --tagfile "$folder" --source "$work/template.txt" --destination -)
# shellcheck disable=SC2034
fortune_cmd=("$fortune" "$folder")

echo "== $folder ($("$pick" --tagfile "$folder" --count) taglines," \
  "$(du -shL --exclude='*.dat' "$folder" | cut -f1) without the indexes)"
bench_versus "$runs" "$work" "quillop-pick --destination -" pick_cmd fortune fortune_cmd
bench_peak_rss "the pick" pick_cmd
bench_peak_rss fortune fortune_cmd
