# shellcheck shell=bash
# Sourced by bench.sh: says on which machine the figures were taken, so that a ratio can be set beside
# the processor, its vector extensions and simdjson's kernel, and beside how busy the machine was.
#   machine_header CORE    prints the header; remembers the load average
#   machine_footer CORE    prints the load average after, and warns again when the core was busy

# core_busy CORE: the percentage of the last second the core spent on work (from /proc/stat).
core_busy() {
  local a b
  a=$(awk -v c="cpu$1" '$1 == c { idle = $5 + $6; t = 0; for (i = 2; i <= NF; i++) t += $i; print t, idle }' /proc/stat)
  sleep 1
  b=$(awk -v c="cpu$1" '$1 == c { idle = $5 + $6; t = 0; for (i = 2; i <= NF; i++) t += $i; print t, idle }' /proc/stat)
  awk -v a="$a" -v b="$b" 'BEGIN { split(a, x, " "); split(b, y, " "); t = y[1] - x[1]; i = y[2] - x[2]
    printf "%.0f\n", (t > 0 ? 100 * (t - i) / t : 0) }'
}

core_warning() {  # CORE WHEN
  local busy
  busy=$(core_busy "$1")
  if [ "$busy" -gt 10 ]; then
    echo "WARNING: core $1 was ${busy}% busy $2 (other work shares it: compare ratios, not times)"
  else
    echo "core $1 was ${busy}% busy $2"
  fi
}

machine_header() {
  local core=$1 model flags ext=() kernels
  model=$(awk -F': *' '/^model name/ { print $2; exit }' /proc/cpuinfo)
  flags=" $(awk -F': *' '/^flags/ { print $2; exit }' /proc/cpuinfo) "
  for f in sse4_2 avx2 avx512f; do
    case $flags in *" $f "*) ext+=("$f") ;; *) ext+=("no-$f") ;; esac
  done
  kernels=$(build/native-release/bench/open_tool kernels 2>/dev/null | awk '{ printf "%s%s %s", (NR > 1 ? ", " : ""), $1, $2 }')
  printf '\n== machine\n'
  echo "processor: ${model:-unknown} ($(nproc) cores), ${ext[*]}"
  echo "JSON kernels: ${kernels:-unknown} (our scanner's block search+comma count; simdjson's active implementation)"
  echo "kernel: $(uname -r), $(date -u +%Y-%m-%dT%H:%MZ), pinned core $core"
  bench_load_before=$(cut -d' ' -f1-3 /proc/loadavg)
  echo "load average before: $bench_load_before"
  core_warning "$core" "before the runs"
}

machine_footer() {
  local core=$1
  printf '\n== machine, after\n'
  echo "load average before: ${bench_load_before:-?}  after: $(cut -d' ' -f1-3 /proc/loadavg)"
  core_warning "$core" "after the runs"
}
