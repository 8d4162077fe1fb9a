#!/usr/bin/env bash
# What the worker threads of the parallel entries cost: each run headless at brake 0,
# pinned to two cores, with its wall, user and system time, the threads it started and
# the system threads it made for them (where perf can count them).
# Goals: the pair-per-thread entries at screen size and every parallel entry at 4096
# under 10 s, system time below user time.
#
# Usage: bench/parallel_threads.sh [screen|4096|65535|all] [BUILD_DIR]
#   screen  72, 165, 168, 211 at 1920 x 1080
#   4096    every parallel entry at 4096 columns
#   65535   every parallel entry at 65535 columns (each cut off after 60 s)
# ORD_BENCH_CORES (default 0,1) names the two cores.
set -euo pipefail
cd "$(dirname "$0")/.."
set_name=${1:-all}
build=${2:-build}
batch="$build/app/ordnarium-batch"
[ -x "$batch" ] || { echo "no $batch: build the target ordnarium-batch first" >&2; exit 2; }
cores=${ORD_BENCH_CORES:-0,1}

parallel_entries=(7 9 13 15 19 21 22 23 24 25 26 44 46 72 126 127 161 162 165 168 170 171 183
                  198 199 200 201 204 205 211 213 214 216 217 219 220 227 228 245)
# ORD_BENCH_ENTRIES="72 211" measures only these in the 4096 and 65535 sets.
if [ -n "${ORD_BENCH_ENTRIES:-}" ]; then read -r -a parallel_entries <<<"$ORD_BENCH_ENTRIES"; fi

# The system threads made (clone3 calls), where perf may count them; else "-".
count_clones=()
if perf stat -x, -e syscalls:sys_enter_clone3 true >/dev/null 2>&1; then
  count_clones=(perf stat -x, -e syscalls:sys_enter_clone3 -o)
fi

total_wall=0 total_user=0 total_sys=0
# run ENTRY COLUMNS ROWS LIMIT: one line of the table.
run() {
  local entry=$1 columns=$2 rows=$3 limit=$4 times clones json system=-
  times=$(mktemp)
  clones=$(mktemp)
  local counter=()
  [ ${#count_clones[@]} -gt 0 ] && counter=("${count_clones[@]}" "$clones")
  json=$(taskset -c "$cores" /usr/bin/time -f '%e %U %S' -o "$times" "${counter[@]}" \
    "$batch" --entry "$entry" --columns "$columns" --rows "$rows" --quiet --time-limit "$limit" || true)
  read -r wall user sys <"$times"
  [ ${#counter[@]} -gt 0 ] && system=$(awk -F, '/clone3/ {print $1}' "$clones")
  rm -f "$times" "$clones"
  local threads sorted timed_out
  threads=$(jq -r .threads <<<"$json")
  sorted=$(jq -r .sorted <<<"$json")
  timed_out=$(jq -r .timed_out <<<"$json")
  printf '%5s %6s %5s %8s %8s %8s %9s %8s %-6s %s\n' "$entry" "$columns" "$rows" "$wall" "$user" "$sys" \
    "$threads" "$system" "$sorted" "$timed_out"
  total_wall=$(echo "$total_wall + $wall" | bc)
  total_user=$(echo "$total_user + $user" | bc)
  total_sys=$(echo "$total_sys + $sys" | bc)
}

header() {
  echo "$1 (cores $cores)"
  printf '%5s %6s %5s %8s %8s %8s %9s %8s %-6s %s\n' entry cols rows wall_s user_s sys_s threads system sorted \
    timed_out
  total_wall=0 total_user=0 total_sys=0
}
footer() {
  printf 'total %22s %8s %8s\n\n' "$total_wall" "$total_user" "$total_sys"
}

if [ "$set_name" = screen ] || [ "$set_name" = all ]; then
  header "pair-per-thread entries at screen size"
  for e in 72 165 168 211; do run "$e" 1920 1080 60; done
  footer
fi
if [ "$set_name" = 4096 ] || [ "$set_name" = all ]; then
  header "every parallel entry at 4096"
  for e in "${parallel_entries[@]}"; do run "$e" 4096 4096 60; done
  footer
fi
if [ "$set_name" = 65535 ]; then
  header "every parallel entry at 65535 (cut off after 60 s)"
  for e in "${parallel_entries[@]}"; do run "$e" 65535 65535 60; done
  footer
fi
