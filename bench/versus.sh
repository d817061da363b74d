#!/usr/bin/env bash
# The side-by-side timing the bench scripts share. Source it, then
#   bench_versus RUNS WORK LABEL_A CMD_A LABEL_B CMD_B
# times the commands named by the arrays CMD_A and CMD_B, each with its output discarded: with
# hyperfine where it is installed, else RUNS timed runs of each after one warm-up, their
# medians and the ratio A / B. WORK is a scratch folder for the times.
#   bench_peak_rss LABEL CMD
# prints the peak memory of one run of the command named by the array CMD (needs GNU time).

now_ns() { date +%s%N; }

# Median of the numbers on standard input.
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

bench_versus() {
  local runs=$1 work=$2 label_a=$3 label_b=$5
  local -n bench_a=$4 bench_b=$6
  if command -v hyperfine >/dev/null; then
    hyperfine --warmup 2 --runs "$runs" -N "${bench_a[*]}" "${bench_b[*]}"
    return
  fi
  : >"$work/a.times"
  : >"$work/b.times"
  local i start end
  for ((i = 0; i < runs + 1; i++)); do
    start=$(now_ns); "${bench_a[@]}" >/dev/null; end=$(now_ns)
    [ "$i" -gt 0 ] && echo $(((end - start) / 1000)) >>"$work/a.times"
    start=$(now_ns); "${bench_b[@]}" >/dev/null; end=$(now_ns)
    [ "$i" -gt 0 ] && echo $(((end - start) / 1000)) >>"$work/b.times"
  done
  awk -v a="$(median <"$work/a.times")" -v b="$(median <"$work/b.times")" -v n="$runs" \
    -v la="$label_a" -v lb="$label_b" 'BEGIN {
    printf "%-30s median %9.2f ms  (%d runs)\n", la, a / 1000, n
    printf "%-30s median %9.2f ms\n", lb, b / 1000
    printf "%-30s %9.2f\n", "ratio", a / b
  }'
}

bench_peak_rss() {
  local -n bench_cmd=$2
  [ -x /usr/bin/time ] || return 0
  printf '%-30s  %s KiB\n' "peak RSS of $1" \
    "$(/usr/bin/time -f %M "${bench_cmd[@]}" 2>&1 >/dev/null | tail -n 1)"
}
