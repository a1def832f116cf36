#!/usr/bin/env python3
"""SkyrillQuery end to end: the program run as an operator runs it, natively or (with --runner) as the
32-bit Windows build under Wine. Every case runs in a fresh folder holding copies of the fixtures of
tests/data/query and checks the exit code, standard output and standard error byte for byte where the
text is the program's own, and the files left behind.

  query_e2e.py --program PATH [--runner wine-run.sh] --data DIR --report XML [-k SUBSTRING]

The report is written in the GoogleTest XML form, so the test command's summary counts these cases.
"""
import argparse
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "python"))
from case_runner import Failure, run_cases  # noqa: E402

import query_cases


def is_32bit_windows(path):
    """Whether the program is a 32-bit x86 Windows executable (PE machine 0x14c)."""
    with open(path, "rb") as f:
        head = f.read(4096)
    if head[:2] != b"MZ" or len(head) < 0x40:
        return False
    pe = int.from_bytes(head[0x3c:0x40], "little")
    return head[pe:pe + 4] == b"PE\0\0" and int.from_bytes(head[pe + 4:pe + 6], "little") == 0x14c


class Run:
    def __init__(self, code, out, err):
        self.code, self.out, self.err = code, out, err

    def text(self):
        return self.out.decode("utf-8")

    def errtext(self):
        return self.err.decode("utf-8")


class Context:
    """What a case gets: its own folder with the fixtures, and the program to run in it."""

    def __init__(self, program, runner, data, folder):
        self.program, self.runner, self.folder = program, runner, folder
        for name in os.listdir(data):
            shutil.copy(os.path.join(data, name), os.path.join(folder, name))
        self.data = data

    def run(self, *args):
        command = ([self.runner] if self.runner else []) + [self.program] + list(args)
        p = subprocess.run(command, cwd=self.folder, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                           timeout=600)
        return Run(p.returncode, p.stdout, p.stderr)

    def path(self, name):
        return os.path.join(self.folder, name)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)

    def fingerprint(self):
        """Content and modification time of every file in the folder."""
        out = {}
        for name in sorted(os.listdir(self.folder)):
            p = self.path(name)
            with open(p, "rb") as f:
                out[name] = (hashlib.sha256(f.read()).hexdigest(), os.stat(p).st_mtime_ns)
        return out

    # --- checks ---
    def expect(self, run, code, out=None, err=None):
        def show(b):  # long outputs are cut: the first difference is what matters
            text = b.decode("utf-8", "replace")
            return text if len(text) <= 3000 else text[:3000] + f"\n[... {len(text) - 3000} more characters]"
        problems = []
        if run.code != code:
            problems.append(f"exit code {run.code}, expected {code}")
        if out is not None and run.out != _bytes(out):
            problems.append(f"standard output:\n{show(run.out)}\n--- expected:\n{show(_bytes(out))}")
        if err is not None and run.err != _bytes(err):
            problems.append(f"standard error:\n{show(run.err)}\n--- expected:\n{show(_bytes(err))}")
        if problems:
            raise Failure("\n".join(problems) + (f"\n(standard error: {show(run.err)})" if err is None else ""))

    def same(self, actual, expected, what):
        if actual != expected:
            raise Failure(f"{what}:\n{actual!r}\n--- expected:\n{expected!r}")

    def check(self, condition, what):
        if not condition:
            raise Failure(what)


def _bytes(x):
    return x if isinstance(x, bytes) else x.encode("utf-8")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", required=True)
    ap.add_argument("--runner")
    ap.add_argument("--data", required=True)
    ap.add_argument("--report")
    ap.add_argument("-k", dest="only", default="")
    a = ap.parse_args()

    def bind(case):
        def run():
            folder = tempfile.mkdtemp(prefix="skyrill-query-e2e-")
            try:
                case(Context(os.path.abspath(a.program), a.runner, a.data, folder))
            finally:
                shutil.rmtree(folder, ignore_errors=True)
        return run

    cases = query_cases.CASES + (query_cases.CASES_32BIT if is_32bit_windows(a.program) else [])
    return run_cases("SkyrillQuery", [(name, bind(case)) for name, case in cases if a.only in name], a.report)


if __name__ == "__main__":
    sys.exit(main())
