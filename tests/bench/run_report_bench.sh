#!/usr/bin/env bash
# Runs the report benchmark one case per process, so that each line's peak memory is that case's:
# median build time, peak resident memory, file size; then one saving run of each command.
#   tests/bench/run_report_bench.sh <build-dir>   (configured with -DVZ_BUILD_BENCHMARKS=ON)
set -euo pipefail
bench="${1:?build directory}/tests/bench/report_bench"
printf '%-28s %14s %14s %12s\n' case median_ms peak_rss_MiB file_bytes
for report in Hr Details; do
  for rows in 10 100 1000 10000; do
    "$bench" --benchmark_filter="^BM_Build${report}Report/${rows}_median\$|^BM_Build${report}Report/${rows}/" \
      --benchmark_format=csv 2>/dev/null |
      awk -F, -v name="Build${report}Report/${rows}" '
        NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
        $1 ~ /_median"?$/ {
          printf "%-28s %14.2f %14.1f %12d\n", name, $col["real_time"], $col["\"peak_rss_MiB\""], $col["\"file_bytes\""]
        }'
  done
done
"$bench" --benchmark_filter='^BM_Save' 2>/dev/null | grep -E '^BM_Save'
