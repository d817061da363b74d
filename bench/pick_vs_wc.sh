#!/usr/bin/env bash
# Times one `quillop-pick --destination -` against `wc -l` on the same generated tagline
# files (in the page cache), side by side, and reports the peak memory of the pick.
#   bench/pick_vs_wc.sh [path/to/quillop-pick] [runs]
set -euo pipefail
# shellcheck source=versus.sh
source "$(dirname "$0")/versus.sh"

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

for name in 10MB 1GB; do
  file="$work/taglines-$name.txt"
  cat "$file" >/dev/null  # into the page cache
  # shellcheck disable=SC2034  # named by bench_versus and bench_peak_rss
  pick_cmd=("$pick" --tagfile "$file" --source "$work/signature.txt" --destination -)
  # shellcheck disable=SC2034
  wc_cmd=(wc -l "$file")
  echo "== $name ($(stat -c %s "$file") bytes, $(wc -l <"$file") lines)"
  bench_versus "$runs" "$work" "quillop-pick --destination -" pick_cmd "wc -l" wc_cmd
  bench_peak_rss "the pick" pick_cmd
done
