#!/usr/bin/env bash
# The web page's cost: its files compressed (gzip -9; the module travels inside
# xolrc-core.js), against the goal of 150 KB, and the time to a usable form, shown and taking
# input, against a plain HTML page holding the same form and style without the core, both from
# file:// in the same headless chromium (web/tests/bench.mjs), against the goal of 1.5 times.
# Prints the figures; exits 1 when a goal is missed.
# Usage: scripts/bench-web.sh [build-dir]   (default build/web, built with the web preset;
# the test packages installed, as scripts/test-web.sh does). XOLRC_BENCH_RUNS sets the loads
# of each page (default 21).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
site=$(realpath "${1:-$repo/build/web}")/web/site
runs=${XOLRC_BENCH_RUNS:-21}
if [[ ! -f $site/xolrc-core.js ]]; then
  echo "bench-web: $site/xolrc-core.js is missing; build with cmake --preset web && cmake --build --preset web" >&2
  exit 1
fi
if [[ ! -d $repo/web/tests/node_modules/playwright-core ]]; then
  echo "bench-web: the test packages are missing; run (cd web/tests && npm ci)" >&2
  exit 1
fi

total=0
echo "gzip -9 of each file:"
for file in index.html style.css page.js xolrc-core.js xolrc.svg; do
  bytes=$(gzip -9 -c "$site/$file" | wc -c)
  printf '  %-14s %7d bytes (%d uncompressed)\n' "$file" "$bytes" "$(wc -c <"$site/$file")"
  total=$((total + bytes))
done
printf 'page compressed: %d bytes (goal: at most %d)\n' "$total" $((150 * 1024))

echo "time to a usable form, the median of $runs loads each, alternating:"
results=$(cd "$repo/web/tests" && node bench.mjs "$site" "$runs")
echo "$results" | sed 's/^/  /'
ratio=$(echo "$results" | sed -n 's/^ratio=//p')
echo "ratio against the plain page: $ratio (goal: at most 1.5)"

failed=0
if [ "$total" -gt $((150 * 1024)) ]; then
  echo "bench-web: the page is over 150 KB compressed" >&2
  failed=1
fi
if awk -v r="$ratio" 'BEGIN { exit !(r > 1.5) }'; then
  echo "bench-web: the page takes more than 1.5 times the plain page's time" >&2
  failed=1
fi
exit "$failed"
