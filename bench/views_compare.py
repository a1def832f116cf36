#!/usr/bin/env python3
"""Two builds of views_bench measured against each other: ROUNDS rounds, the two programs taking
turns on one pinned core, so that a noisy machine disturbs them alike. Each run's figure of a
benchmark is the median of --reps repetitions. Prints for each benchmark the median processor and
wall time of each build over the rounds, the median of the per-round ratios of processor time
(after/before) with their minimum and maximum, then each build's growth from 10k to 100k QSOs, and
the load average before the first and after every round.

  views_compare.py [--rounds 5] [--core 7] [--reps 5] [--filter REGEX] BEFORE/views_bench AFTER/views_bench
"""
import argparse
import json
import statistics
import subprocess


def run(binary, a):
    out = subprocess.run(
        ["taskset", "-c", str(a.core), binary, "--benchmark_filter=" + a.filter,
         f"--benchmark_repetitions={a.reps}", f"--benchmark_min_time={a.min_time}",
         "--benchmark_format=json", "--benchmark_report_aggregates_only=true"],
        capture_output=True, text=True, check=True).stdout
    return {b["name"].replace("/manual_time_median", ""): (b["real_time"], b["cpu_time"])
            for b in json.loads(out)["benchmarks"]
            if b.get("aggregate_name") == "median" and "BigO" not in b["name"]}


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--core", type=int, default=7)
    ap.add_argument("--reps", type=int, default=5)
    ap.add_argument("--min-time", default="0.2")
    ap.add_argument("--filter", default=".")
    ap.add_argument("before")
    ap.add_argument("after")
    a = ap.parse_args()
    loads = [load()]
    before, after = [], []
    for _ in range(a.rounds):
        before.append(run(a.before, a))
        after.append(run(a.after, a))
        loads.append(load())
    # Benchmarks the older build lacks are shown for the newer one alone.
    names = list(after[0])

    def median(runs, name, field):
        return statistics.median(r[name][field] for r in runs) if name in runs[0] else float("nan")

    print("load average before the first round and after each:", " | ".join(loads))
    print(f"{'benchmark':48s} {'before cpu':>10s} {'after cpu':>10s} {'before wall':>11s} {'after wall':>10s}"
          "  after/before cpu, median of rounds (min-max)")
    for n in names:
        ratios = [x[n][1] / y[n][1] for x, y in zip(after, before) if n in y]
        spread = f"x{statistics.median(ratios):.2f} ({min(ratios):.2f}-{max(ratios):.2f})" if ratios else ""
        print(f"{n:48s} {median(before, n, 1):10.2f} {median(after, n, 1):10.2f} {median(before, n, 0):11.2f}"
              f" {median(after, n, 0):10.2f}  {spread}")
    print("growth from 10k to 100k QSOs, processor time of the medians (before, after):")
    for n in names:
        if n.endswith("/100000"):
            small = n[: -len("100000")] + "10000"
            growth = [median(runs, n, 1) / median(runs, small, 1) for runs in (before, after)]
            print(f"  {n[: -len('/100000')]:46s} {growth[0]:6.1f}x {growth[1]:6.1f}x")


if __name__ == "__main__":
    main()
