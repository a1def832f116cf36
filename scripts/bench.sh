#!/usr/bin/env bash
# The one benchmark command (not part of the test command). Builds the release configuration, then runs
# every benchmark of the project on deterministically generated data, each printing its figures with
# the ratio to its baseline, and measures SkyrillQuery `table` on a generated 256 MiB snapshot: natively
# and, when the Windows build exists (scripts/test.sh makes it), as the 32-bit build under Wine.
#   bench.sh [--quick]    --quick: skip the 256 MiB runs
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
root=$PWD
quick=0
[ "${1:-}" = --quick ] && quick=1
status=0

step() { printf '\n== %s\n' "$*"; }

./scripts/install-deps.sh >/dev/null || exit 1

# --- Snapshot opening against its baselines (1/2): simdjson's development package, a benchmark
# dependency only (the bench build compares with it when it is found; nothing else needs it).
snapshot_peers=(libsimdjson-dev)
snapshot_missing=()
for p in "${snapshot_peers[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || snapshot_missing+=("$p")
done
if [ ${#snapshot_missing[@]} -gt 0 ]; then
  echo "bench: installing the baseline packages ${snapshot_missing[*]}"
  sudo_cmd=(); [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y "${snapshot_missing[@]}" >/dev/null ||
    echo "bench: could not install ${snapshot_missing[*]}: the snapshot baselines are left out"
fi
# --- end of snapshot baselines (1/2)
step "build native-release"
cmake --preset native-release >/dev/null || exit 1
cmake --build --preset native-release -j "${JOBS:-$(nproc)}" >/dev/null || exit 1
bin=build/native-release/bench
. scripts/bench-machine.sh
machine_header "${BENCH_CORE:-$(($(nproc) - 1))}"
trap 'machine_footer "${BENCH_CORE:-$(($(nproc) - 1))}"' EXIT

# Benchmarks that take a size argument run once per size; every other *_bench runs as it is.
declare -A sizes=([snapshot_bench]="64 256")
for b in "$bin"/*_bench; do
  [ -x "$b" ] || continue
  name=$(basename "$b")
  [ "$name" = views_bench ] && continue  # its own block below
  for size in ${sizes[$name]:-""}; do
    [ $quick = 1 ] && [ "$size" = 256 ] && continue
    step "$name $size"
    "$b" ${size:+"$size"} || status=1
  done
done

# --- Snapshot opening against its baselines (2/2). Each size is opened by our reader, by simdjson's DOM
# parser and by a plain read with a memchr scan (bench/open_tool), in turns, SNAPSHOT_RUNS times (default 5) on
# one core (BENCH_CORE, default the last), so that the machine's noise falls on all alike. Printed: median
# and min-max of the time inside the process and of the whole process (GNU time), the peak memory per
# byte of snapshot, and our medians as multiples of each baseline's.
snapshot_open_vs_peers() {  # MIB
  local data=build/native-release/bench-data file bytes runs=${SNAPSHOT_RUNS:-5} core=${BENCH_CORE:-$(($(nproc) - 1))}
  mkdir -p "$data"
  file=$data/snapshot-$1.json
  [ -f "$file" ] || "$bin/snapshot_tool" "$file" "$1" >/dev/null || { status=1; return; }
  bytes=$(stat -c %s "$file")
  local readers=(skyrill memchr)
  "$bin/open_tool" simdjson "$file" >/dev/null 2>&1 && readers=(skyrill simdjson memchr)
  local results=$data/open-$1.txt
  : >"$results"
  for _ in $(seq "$runs"); do
    for reader in "${readers[@]}"; do
      local out
      if ! out=$( { /usr/bin/time -f 'whole %e %M %U %S' taskset -c "$core" "$bin/open_tool" "$reader" "$file"; } 2>&1 ); then
        echo "open_tool $reader: failed: $out"; status=1; return
      fi
      # reader, in-process wall, whole-process wall, peak, in-process processor, whole-process processor
      printf '%s %s\n' "$reader" "$(printf '%s\n' "$out" |
        awk '/^open /{i=$3; c=$6} /^whole /{w=$2; m=$3*1024; p=$4+$5} END{print i, w, m, c, p}')" >>"$results"
    done
  done
  step "open a $1 MiB snapshot ($bytes bytes), $runs rounds on core $core: median (min-max)"
  # Ratios are taken round by round (each round runs every reader once, one after the other) and their
  # median given with their range, so that a slow spell of the machine falls on both sides of a ratio
  # alike; of wall time and of processor time (user and system), which other work on the core disturbs less.
  awk -v b="$bytes" '
    function sorted(list, a,   k, i, j, t) {  # split and sort numerically (mawk has no asort)
      k = split(list, a, " ")
      for (i = 2; i <= k; i++) for (j = i; j > 1 && a[j - 1] + 0 > a[j] + 0; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
      return k
    }
    function median(list,   a, k) { k = sorted(list, a); return a[int((k + 1) / 2)] }
    function range(list,   a, k) { k = sorted(list, a); return sprintf("%.3f-%.3f", a[1], a[k]) }
    { n1 = ++rounds[$1]; ip[$1, n1] = $2; wh[$1, n1] = $3; cp[$1, n1] = $5; cw[$1, n1] = $6
      inproc[$1] = inproc[$1] " " $2; whole[$1] = whole[$1] " " $3; if ($4 > peak[$1]) peak[$1] = $4
      if (!($1 in seen)) { seen[$1] = 1; order[++n] = $1 } }
    END {
      for (i = 1; i <= n; i++) {
        r = order[i]
        printf "%-9s in-process %.3f s (%s)  whole process %.2f s (%s)  peak %.2f B/B\n",
          r, median(inproc[r]), range(inproc[r]), median(whole[r]), range(whole[r]), peak[r] / b
      }
      for (i = 2; i <= n; i++) {
        r = order[i]; ri = ""; rw = ""; rc = ""; rp = ""
        for (k = 1; k <= rounds[r] && k <= rounds["skyrill"]; k++) {
          ri = ri " " ip["skyrill", k] / ip[r, k]; rw = rw " " wh["skyrill", k] / (wh[r, k] > 0 ? wh[r, k] : 0.01)
          rc = rc " " cp["skyrill", k] / cp[r, k]; rp = rp " " cw["skyrill", k] / (cw[r, k] > 0 ? cw[r, k] : 0.01)
        }
        printf "skyrill / %-8s wall: in-process x%.2f (%s), whole process x%.2f (%s);  processor: in-process x%.2f (%s), whole process x%.2f (%s);  peak x%.2f\n",
          r, median(ri), range(ri), median(rw), range(rw), median(rc), range(rc), median(rp), range(rp), peak["skyrill"] / peak[r]
      }
    }' "$results"
}
snapshot_open_vs_peers 64
[ $quick = 1 ] || snapshot_open_vs_peers 256
# --- end of snapshot baselines (2/2)
# ---- ADIF import, whole processes: SkyrillQuery's import preview of an 8 MiB log into a new
# workspace beside the least a program can do with the file (read it, memchr every "<") and beside
# the trustedqsl package's library reading the same log (bench/baseline/tqsl_adif.cpp). The library
# is a benchmark dependency only: installed here, with apt-get, when it is missing. Pinned to one
# core (BENCH_CORE, default the last), the commands taking turns; medians with minimum and maximum.
adif_block() {
  local tools=build/native-release/bench data=build/native-release/bench-data
  local log=$data/adif-8.adi tqsl=/usr/lib/trustedqsl/libtqsllib.so
  mkdir -p "$data"
  [ -f "$log" ] || "$tools/adif_tool" write "$log" 8 || return 1
  if ! dpkg-query -W -f='${Status}' trustedqsl 2>/dev/null | grep -q 'install ok installed'; then
    local sudo=(); [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends trustedqsl >/dev/null ||
      echo "(the trustedqsl package could not be installed: no baseline line)"
  fi
  local baseline=()
  if [ -f "$tqsl" ] && c++ -std=c++20 -O2 -o "$tools/tqsl_adif" bench/baseline/tqsl_adif.cpp \
       -L"$(dirname "$tqsl")" -ltqsllib -Wl,-rpath,"$(dirname "$tqsl")"; then
    mkdir -p "$data/tqsl-home"  # the library keeps its settings under HOME
    baseline=("tqsllib reading the log" "env HOME=$root/$data/tqsl-home $tools/tqsl_adif $log")
  fi
  local core=${BENCH_CORE:-$(($(nproc) - 1))}
  step "ADIF import preview, $(stat -c %s "$log")-byte log, whole processes on core $core"
  python3 bench/compare.py --runs "${ADIF_RUNS:-15}" --core "$core" --bytes "$(stat -c %s "$log")" \
    --ratio "SkyrillQuery import --new" "memchr scan" --ratio "SkyrillQuery import --new" "tqsllib reading the log" -- \
    "memchr scan" "$tools/adif_tool scan $log" \
    "SkyrillQuery import --new" "build/native-release/SkyrillQuery import --new --adif $log --station Q0SKYW" \
    "${baseline[@]}"
}
adif_block || status=1
# ---- end of the ADIF import block

# Views at 10,000 and 100,000 QSOs (half as many evidence rows), pinned to one core: per view the
# median and min-max of the runs at each size and the growth from 10k to 100k (fastest runs). The aim:
# at most 40 ms at 100k and at most 11x growth for every view, scoped or not. BENCH_CORE picks the core.
views_core=${BENCH_CORE:-$(( $(nproc) - 1 ))}
step "views_bench: views at 10k and 100k QSOs, core $views_core"
views_json=$(mktemp)
views_pin=()
command -v taskset >/dev/null && views_pin=(taskset -c "$views_core")
if "${views_pin[@]}" "$bin/views_bench" --benchmark_repetitions="${VIEWS_RUNS:-7}" \
     --benchmark_out="$views_json" --benchmark_out_format=json >/dev/null; then
  python3 - "$views_json" <<'PY' || status=1
import json, statistics, sys
runs = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("run_type") != "iteration":
        continue
    view, size = b["run_name"].rsplit("/", 2)[:2]
    runs.setdefault(view, {}).setdefault(int(size), []).append(b["real_time"])
print(f"{'view':44} {'10k median (min-max) ms':>26} {'100k median (min-max) ms':>27} {'growth':>7}")
for view, sizes in runs.items():
    cells = []
    for n in (10000, 100000):
        t = sizes.get(n, [0])
        cells.append(f"{statistics.median(t):8.2f} ({min(t):.2f}-{max(t):.2f})")
    small, big = min(sizes.get(10000, [0])), min(sizes.get(100000, [0]))
    growth = big / small if small else 0
    print(f"{view:44} {cells[0]:>26} {cells[1]:>27} {growth:6.1f}x")
PY
else
  echo "views_bench failed"
  status=1
fi
rm -f "$views_json"

# SKIM and directory imports of 8 MiB lists, whole process (SkyrillQuery), each beside a plain scan of
# the same file (wc -l), the two taking turns on one processor (BENCH_CORE, default the last), 5 rounds
# (LIST_RUNS): median wall time with its range, processor time, peak resident memory, and the median
# of the per-round ratios. SKYRILL_QUERY=PROGRAM measures another build of SkyrillQuery the same way.
list_block() {
  local data=build/native-release/bench-data cpu=${BENCH_CORE:-$(($(nproc) - 1))} kind file
  mkdir -p "$data"
  for kind in skim bandlist tagged general; do
    file=$data/list-$kind-8.txt
    [ -f "$file" ] || build/native-release/bench/list_tool "$kind" "$file" 8 >/dev/null || return 1
  done
  local q=${SKYRILL_QUERY:-build/native-release/SkyrillQuery} out=$data/list-import-out.json
  local compare=(python3 bench/compare.py --runs "${LIST_RUNS:-5}" --core "$cpu")
  file=$data/list-skim-8.txt
  "${compare[@]}" --bytes "$(stat -c %s "$file")" --ratio "SKIM 8 MiB, --all" "scan" -- \
    "scan" "wc -l $file" \
    "SKIM 8 MiB, --all" "$q skim docs/demo/demo-workspace.json --text $file --band 144 --all" || return 1
  for kind in bandlist tagged general; do
    file=$data/list-$kind-8.txt
    local band=""; [ $kind = bandlist ] && band="--band 144"
    "${compare[@]}" --bytes "$(stat -c %s "$file")" --ratio "directory $kind 8 MiB --out" "scan" -- \
      "scan" "wc -l $file" \
      "directory $kind 8 MiB --out" "sh -c 'rm -f $out; exec $q directory --new --kind $kind --file $file $band --out $out'" ||
      return 1
  done
  rm -f "$out"
}
step "SkyrillQuery SKIM and directory imports of 8 MiB lists (whole process, one processor)"
list_block || status=1

# Views of evidence-heavy snapshots, whole process (SkyrillQuery table): a band-list snapshot and a
# tagged-list snapshot, each made by SkyrillQuery's own directory import of generated lists
# (bench/list_tool) into a new workspace, in pieces of at most 8 MiB (the largest directory file), one
# seed each. "Worldwide directory / DX targets" and "Find New Initials" beside opening alone (the view
# "Last import review" of a snapshot just opened is empty), the commands taking turns on one core
# (BENCH_CORE): median time, peak resident memory per snapshot byte (the aim: at most 3 for any view).
# Sizes in MiB of list: EVIDENCE_BANDLIST_MIB (default 8, about 170 MB of snapshot; --quick 2) and
# EVIDENCE_TAGGED_MIB (default 10, about 110 MB; --quick 2); EVIDENCE_RUNS runs (default 3).
# SKYRILL_QUERY=PROGRAM measures another build of SkyrillQuery on the same snapshots.
evidence_views_block() {
  local data=build/native-release/bench-data tools=build/native-release/bench
  local make=build/native-release/SkyrillQuery q=${SKYRILL_QUERY:-build/native-release/SkyrillQuery}
  local core=${BENCH_CORE:-$(($(nproc) - 1))} now=2025-06-01T00:00:00Z
  local band_mib=${EVIDENCE_BANDLIST_MIB:-8} tagged_mib=${EVIDENCE_TAGGED_MIB:-10}
  [ $quick = 1 ] && band_mib=${EVIDENCE_BANDLIST_MIB:-2} tagged_mib=${EVIDENCE_TAGGED_MIB:-2}
  mkdir -p "$data"
  # evidence_snapshot KIND MIB: prints the snapshot's path, made on first use.
  evidence_snapshot() {
    local kind=$1 mib=$2 snap=$data/evidence-$1-$2.json left=$2 seed=0 piece list from part
    [ -f "$snap" ] && { echo "$snap"; return; }
    local extra=(); [ "$kind" = bandlist ] && extra=(--band 144)
    from=(--new)
    while [ "$left" -gt 0 ]; do
      seed=$((seed + 1)); piece=$((left > 8 ? 8 : left)); left=$((left - piece))
      list=$data/list-$kind-$piece-seed$seed.txt
      [ -f "$list" ] || "$tools/list_tool" "$kind" "$list" "$piece" "$seed" >/dev/null || return 1
      part=${snap%.json}-part$seed.json
      rm -f "$part"
      "$make" directory "${from[@]}" --kind "$kind" --file "$list" "${extra[@]}" --out "$part" >/dev/null || return 1
      [ "${from[0]}" = --new ] || rm -f "${from[0]}"
      from=("$part")
    done
    mv "${from[0]}" "$snap" && echo "$snap"
  }
  local kind mib snap
  for kind in bandlist tagged; do
    mib=$band_mib; [ $kind = tagged ] && mib=$tagged_mib
    snap=$(evidence_snapshot $kind "$mib") || return 1
    step "views of a $kind snapshot ($mib MiB of list, $(stat -c %s "$snap") bytes), core $core"
    python3 bench/compare.py --runs "${EVIDENCE_RUNS:-3}" --core "$core" --bytes "$(stat -c %s "$snap")" \
      --ratio "DX targets" "open" --ratio "Find New Initials, 144" "open" -- \
      "open" "$q table $snap --view 'Last import review' --now $now" \
      "DX targets" "$q table $snap --view 'Worldwide directory / DX targets' --now $now" \
      "Find New Initials, 144" "$q table $snap --view 'Find New Initials' --station Q0SKY --band 144 --now $now" ||
      return 1
  done
}
evidence_views_block || status=1

[ $quick = 1 ] && exit $status

# SkyrillQuery table on the 256 MiB snapshot. Baseline: opening the same snapshot and showing nothing
# (the view "Last import review" of a snapshot just opened is empty), so the ratio is what the view
# itself adds. Memory: peak per byte of snapshot (the aim is under 3).
data=build/native-release/bench-data
mkdir -p "$data"
snapshot=$data/snapshot-256.json
if [ ! -f "$snapshot" ]; then
  step "generate the 256 MiB snapshot"
  "$bin/snapshot_tool" "$snapshot" 256 || exit 1
fi
bytes=$(stat -c %s "$snapshot")
now=2025-06-01T00:00:00Z

# measure PREFIX WHAT COMMAND...: wall time and peak memory of one run (GNU time, over the process it
# waits for), the peak the program reports itself (--stats), and the ratios. The first run of a prefix
# ("open") is the baseline of its times.
declare -A base_time
measure() {
  local prefix=$1 what=$2; shift 2
  local out wall rss stats
  if ! out=$( { /usr/bin/time -f 'time %e %M' "$@" --stats >/dev/null; } 2>&1 ); then
    echo "$prefix $what: failed: $out"
    status=1
    return
  fi
  wall=$(printf '%s\n' "$out" | awk '/^time /{print $2}')
  rss=$(printf '%s\n' "$out" | awk '/^time /{print $3 * 1024}')
  stats=$(printf '%s\n' "$out" | awk '/^stats: /{print $4}')
  [ -n "${base_time[$prefix]:-}" ] || base_time[$prefix]=$wall
  awk -v l="$prefix $what" -v w="$wall" -v r="$rss" -v s="$stats" -v b="$bytes" -v t="${base_time[$prefix]}" 'BEGIN {
    printf "%-36s %7.2f s = x%.2f of open   peak RSS %5.0f MiB = %.2f B/B   program peak %5.0f MiB = %.2f B/B\n",
      l, w, w / t, r / 1048576, r / b, s / 1048576, s / b }'
}

run_views() {  # PREFIX COMMAND...
  local prefix=$1; shift
  measure "$prefix" "open" "$@" table "$snapshot" --view "Last import review" --now "$now"
  measure "$prefix" "DX targets, all bands" "$@" table "$snapshot" --view "Worldwide directory / DX targets" --now "$now"
  measure "$prefix" "Find New Initials, 144" "$@" table "$snapshot" --view "Find New Initials" --band 144 --now "$now"
  measure "$prefix" "Station QSO log" "$@" table "$snapshot" --view "Station QSO log" --now "$now"
}

step "SkyrillQuery table, $bytes-byte snapshot, native (peak = resident set)"
run_views native build/native-release/SkyrillQuery

# The 32-bit program under Wine, where this machine runs 32-bit programs (scripts/wine-env.sh decides).
. scripts/wine-env.sh
wine_machine
if [ -n "$wine_failure" ]; then
  echo "($wine_failure: the 32-bit program is not measured)"
  status=1
elif [ "$wine_arch" != win32 ]; then
  echo "(this kernel cannot run 32-bit programs: the 32-bit program is not measured)"
elif [ -f build/win32/build.ninja ]; then
  cmake --build --preset win32 --target SkyrillQuery >/dev/null || exit 1
  step "SkyrillQuery table, 32-bit Windows build under Wine (program peak = peak working set; RSS = wine's process)"
  export WINEARCH=win32 WINEPREFIX=$root/build/win32/wineprefix HOME=$root/build/win32/winehome
  if scripts/wine-run.sh --start; then
    run_views wine32 scripts/wine-run.sh build/win32/SkyrillQuery.exe
    scripts/wine-run.sh --stop
  else
    status=1
  fi
else
  echo "(no Windows build: run scripts/test.sh once to measure the 32-bit program under Wine)"
fi
exit $status
