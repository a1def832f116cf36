#!/usr/bin/env python3
"""Whole processes measured against each other: each command runs RUNS times, the commands taking
turns (so that a noisy machine disturbs them alike), pinned to one processor core when --core is
given. Prints for each the median wall time with its minimum and maximum and the ratio of the
medians to the first command's, the same for processor time (user and system, less disturbed by
other work on a busy machine), and the median peak resident memory, per byte of --bytes when given;
for each --ratio pair, the median of the ratios taken round by round with their minimum and maximum.

  compare.py [--runs N] [--core C] [--bytes B] [--ratio A B] -- NAME 'COMMAND' NAME 'COMMAND' ...
"""
import argparse
import os
import shlex
import statistics
import subprocess
import sys
import tempfile
import time


def run_once(argv, core, peak_file):
    # GNU time reports the peak of the command alone (a process forked from this one would carry
    # this interpreter's own memory into its figure); taskset pins it and what it runs.
    wrapped = ["/usr/bin/time", "-f", "%M", "-o", peak_file] + argv
    if core is not None:
        wrapped = ["taskset", "-c", str(core)] + wrapped
    start = time.perf_counter()
    proc = subprocess.Popen(wrapped, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    err = proc.stderr.read().decode(errors="replace")
    proc.stderr.close()
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{shlex.join(argv)}: failed: {err.strip()}")
    with open(peak_file) as f:
        peak = int(f.read().split()[-1]) * 1024
    return wall, usage.ru_utime + usage.ru_stime, peak


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runs", type=int, default=11)
    ap.add_argument("--core", type=int)
    ap.add_argument("--bytes", type=int)
    ap.add_argument("--ratio", nargs=2, action="append", default=[], metavar=("A", "B"),
                    help="also print A's medians against B's")
    ap.add_argument("commands", nargs="+")
    a = ap.parse_args()
    if len(a.commands) % 2:
        sys.exit("commands come in pairs: NAME 'COMMAND'")
    named = [(a.commands[i], shlex.split(a.commands[i + 1])) for i in range(0, len(a.commands), 2)]
    peak_file = tempfile.NamedTemporaryFile(prefix="compare-", delete=False).name
    walls = {name: [] for name, _ in named}
    cpus = {name: [] for name, _ in named}
    peaks = {name: [] for name, _ in named}
    for name, argv in named:  # one warm-up run each: the file and the programs in the page cache
        run_once(argv, a.core, peak_file)
    for _ in range(a.runs):
        for name, argv in named:
            w, c, p = run_once(argv, a.core, peak_file)
            walls[name].append(w)
            cpus[name].append(c)
            peaks[name].append(p)
    first = statistics.median(walls[named[0][0]])
    first_cpu = statistics.median(cpus[named[0][0]])
    for name, _ in named:
        w = walls[name]
        med = statistics.median(w)
        cpu = statistics.median(cpus[name])
        peak = statistics.median(peaks[name])
        per = f" = {peak / a.bytes:.2f} B/B" if a.bytes else ""
        print(f"  {name:<34} {med:8.4f} s (min {min(w):.4f}, max {max(w):.4f}, {len(w)} runs)"
              f" x{med / first:5.2f};  processor {cpu:.4f} s x{cpu / first_cpu:5.2f};"
              f"  peak RSS {peak / 1048576:5.1f} MiB{per}")
    for x, y in a.ratio:
        if x in walls and y in walls:
            # Round by round: the two ran one after the other, so a slow spell of the machine falls on
            # both; the median of those ratios, with their range.
            wall_r = [p / q for p, q in zip(walls[x], walls[y]) if q > 0]
            cpu_r = [p / q for p, q in zip(cpus[x], cpus[y]) if q > 0]
            print(f"  {x} / {y}: x{statistics.median(wall_r):.2f} wall ({min(wall_r):.2f}-{max(wall_r):.2f}),"
                  f" x{statistics.median(cpu_r):.2f} processor ({min(cpu_r):.2f}-{max(cpu_r):.2f}),"
                  f" x{statistics.median(peaks[x]) / statistics.median(peaks[y]):.2f} peak memory"
                  f" (medians of per-round ratios, min-max)")
    os.unlink(peak_file)


if __name__ == "__main__":
    main()
