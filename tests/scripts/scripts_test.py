#!/usr/bin/env python3
"""The scripts' own choices, on any machine. Each case copies scripts/ into a fresh folder and runs a
script there with stub programs (tests/scripts/stub_program.sh) standing in for Wine's loaders
(SKYRILL_WINE_DIR), wineserver, cmake, ctest and dpkg-query, first on PATH. The stubs pretend one of
three machines: one that runs 32-bit programs, one whose kernel cannot, and one where Wine does not
start. From what the stubs recorded the cases check which loader, WINEARCH, prefix and build the
scripts chose, that a prefix is made once, and what the test command's summary says. FUNCNEST bounds
the scripts' function nesting, so a function that calls itself fails at once instead of overflowing.
Last, shellcheck over scripts/, tests/**/*.sh and bench/*.sh.

  scripts_test.py --source ROOT --report XML [-k SUBSTRING]
"""
import argparse
import glob
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "python"))
from case_runner import Failure, run_cases  # noqa: E402

STUB = os.path.join(os.path.dirname(os.path.abspath(__file__)), "stub_program.sh")
SOURCE = None  # the repository, from --source

# What each machine runs the Windows programs with: (WINEARCH, loader).
WIDTH = {"runs32": ("win32", "wine"), "no32": ("win64", "wine64"), "broken": ("win32", "wine")}
I686_CACHE = "CMAKE_CXX_COMPILER:FILEPATH=/usr/bin/i686-w64-mingw32-g++-posix\n"
X86_64_CACHE = "CMAKE_CXX_COMPILER:FILEPATH=/usr/bin/x86_64-w64-mingw32-g++-posix\n"


def expect(condition, message):
    if not condition:
        raise Failure(message)


class Machine:
    """A copy of the scripts beside stub programs that pretend one kind of machine."""

    def __init__(self, kind):
        self.kind = kind
        self.dir = tempfile.mkdtemp(prefix="skyrill-scripts-")
        self.loaders = os.path.join(self.dir, "loaders")
        self.bin = os.path.join(self.dir, "bin")
        self.repo = os.path.join(self.dir, "repo")
        self.log = os.path.join(self.dir, "calls.jsonl")
        for folder, names in ((self.loaders, ("wine", "wine64", "wineserver")),
                              (self.bin, ("wine", "wine64", "wineserver", "cmake", "ctest", "dpkg-query",
                                          "sudo", "apt-get"))):
            os.makedirs(folder)
            for name in names:
                os.symlink(STUB, os.path.join(folder, name))
        shutil.copytree(os.path.join(SOURCE, "scripts"), os.path.join(self.repo, "scripts"))
        self.write("docs/demo/demo-workspace.json", '{"stub": "demonstration workspace"}\n')
        # The layering check and the fuzz runs are not what is tested here: they say a summary line.
        for script, line in (("check-layers.sh", "layering: stub"), ("fuzz.sh", "fuzz: stub")):
            self.write("scripts/" + script, f'#!/bin/sh\necho "{line} $*"\n', mode=0o755)
        open(self.log, "w").close()

    def close(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def path(self, relative):
        return os.path.join(self.repo, relative)

    def write(self, relative, text, mode=None):
        os.makedirs(os.path.dirname(self.path(relative)), exist_ok=True)
        with open(self.path(relative), "w", encoding="utf-8") as f:
            f.write(text)
        if mode:
            os.chmod(self.path(relative), mode)

    def environment(self, extra):
        env = {k: v for k, v in os.environ.items()
               if not k.startswith("WINE") and k not in ("DISPLAY", "JOBS", "SKYRILL_WINE_DIR")}
        env.update(PATH=self.bin + os.pathsep + os.environ["PATH"], SKYRILL_WINE_DIR=self.loaders,
                   STUB_LOG=self.log, STUB_MACHINE=self.kind, FUNCNEST="50", HOME=os.path.join(self.dir, "home"),
                   JOBS="1", LC_ALL="C")
        env.update(extra or {})
        return env

    def start(self, *command, env=None):
        return subprocess.Popen(list(command), cwd=self.repo, env=self.environment(env), stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True)

    def finish(self, process):
        out, err = process.communicate(timeout=300)
        expect("maximum function nesting level" not in err,
               f"{process.args[0]} recursed (a function calling itself):\n{err[-2000:]}")
        return process.returncode, out, err

    def run(self, *command, env=None):
        return self.finish(self.start(*command, env=env))

    def calls(self):
        """The stubs' calls in order: name, path, cwd, env (the Wine variables and HOME) and args."""
        found = []
        with open(self.log, encoding="utf-8") as f:
            for line in f:
                fields = line.rstrip("\n").split("\x1f")[:-1]
                found.append({"name": fields[0], "path": fields[1], "cwd": fields[2],
                              "env": dict(zip(("WINEARCH", "WINELOADER", "WINEPREFIX", "HOME"), fields[3:7])),
                              "args": fields[7:]})
        return found

    def wine_calls(self):
        """The calls of Wine's loaders other than the --version probe."""
        return [c for c in self.calls() if c["name"] in ("wine", "wine64") and c["args"][:1] != ["--version"]]

    def count(self, name, args):
        return sum(1 for c in self.calls() if c["name"] == name and c["args"] == args)

    def presets(self, program, action):
        """The presets a stub cmake or ctest was given, in order: action "--preset" for configure and
        test, "--build" for builds."""
        found = []
        for c in self.calls():
            a = c["args"]
            if c["name"] != program or "--preset" not in a:
                continue
            if (action == "--build") == ("--build" in a):
                found.append(a[a.index("--preset") + 1])
        return found

    def check_wine(self, arch, prefix, home, output):
        """Every Wine call went to the loader of ARCH by its full path, with that WINEARCH and loader,
        in PREFIX with HOME (paths of the copy); the 32-bit loader answered at most the probe."""
        loader = os.path.join(self.loaders, "wine" if arch == "win32" else "wine64")
        calls = self.wine_calls()
        expect(calls, f"no Wine call at all; output:\n{output}")
        for c in calls:
            expect(c["path"] == loader, f"Wine called as {c['path']} {c['args']}, expected {loader}")
            want = {"WINEARCH": arch, "WINELOADER": loader, "WINEPREFIX": self.path(prefix),
                    "HOME": self.path(home)}
            got = {k: c["env"][k] for k in want}
            expect(got == want, f"Wine call {c['args']} had {got}, expected {want}")
        through_path = [c for c in self.calls() if c["path"].startswith(self.bin + os.sep)
                        and c["name"] in ("wine", "wine64")]
        expect(not through_path, f"Wine called through PATH: {[c['args'] for c in through_path]}")


def machine_case(kind, body):
    def case():
        m = Machine(kind)
        try:
            body(m)
        finally:
            m.close()
    return case


# --- wine-run.sh: the loader follows the build tree of the program; exit codes pass through.

def wine_run_program(tree_arch):
    def body(m):
        tree = "build/" + tree_arch
        m.write(tree + "/CMakeCache.txt", I686_CACHE if tree_arch == "win32" else X86_64_CACHE)
        m.write(tree + "/sub/Prog.exe", "")
        arch = tree_arch
        runs = m.kind == "runs32" or arch == "win64"
        results = [m.run("scripts/wine-run.sh", tree + "/sub/Prog.exe", "one", "two words",
                         env={"STUB_EXE_EXIT": str(code)}) for code in (0, 7)]
        output = "\n".join(out + err for _, out, err in results)
        programs = [c for c in m.wine_calls() if c["args"][:1] == [tree + "/sub/Prog.exe"]]
        if not runs:
            for rc, _, err in results:
                expect(rc != 0, f"wine-run.sh exited 0 where the program cannot run:\n{output}")
                expect("Wine failed to start" in err and "this kernel cannot run 32-bit programs" in err,
                       f"wine-run.sh did not say why:\n{err}")
            expect(not programs, "the program was run where Wine did not start")
            expect(not any(c["name"] == "wine64" for c in m.wine_calls()),
                   "a 32-bit program was given to the 64-bit loader")
            return
        expect([rc for rc, _, _ in results] == [0, 7],
               f"exit codes {[r[0] for r in results]}, expected 0 and 7:\n{output}")
        m.check_wine(arch, tree + "/wineprefix", tree + "/winehome", output)
        expect([c["args"][1:] for c in programs] == [["one", "two words"]] * 2, f"program calls {programs}")
        expect(m.count("wine" if arch == "win32" else "wine64", ["wineboot", "-i"]) == 1,
               "the prefix was not made exactly once over two runs")
    return body


# --- wine-run.sh --start / --stop, as the ctest fixture runs them.

def fixture_start(arch):
    def body(m):
        tree = "build/" + arch
        env = {"WINEPREFIX": m.path(tree + "/wineprefix"), "HOME": m.path(tree + "/winehome"), "WINEARCH": arch}
        starts = [m.start("scripts/wine-run.sh", "--start", env=env) for _ in range(4)]
        results = [m.finish(p) for p in starts]
        output = "\n".join(out + err for _, out, err in results)
        works = arch == "win64" or m.kind == "runs32"
        if not works:
            for rc, _, err in results:
                expect(rc == 1, f"--start exited {rc} where Wine does not start:\n{output}")
                expect("Wine failed to start" in err, f"--start did not say Wine failed to start:\n{err}")
                expect("ln:" not in err, f"--start went on after Wine failed:\n{err}")
            expect(not os.path.exists(m.path(tree + "/wineprefix/.skyrill-ready")),
                   "a prefix whose set-up failed was marked ready")
            return
        expect([r[0] for r in results] == [0] * 4, f"--start exit codes {[r[0] for r in results]}:\n{output}")
        rc, out, err = m.run("scripts/wine-run.sh", "--stop", env=env)
        expect(rc == 0, f"--stop exited {rc}:\n{out}{err}")
        m.check_wine(arch, tree + "/wineprefix", tree + "/winehome", output)
        loader = "wine" if arch == "win32" else "wine64"
        expect(m.count(loader, ["wineboot", "-i"]) == 1,
               "four parallel starts did not make the prefix exactly once")
        expect(m.count(loader, ["wineboot"]) == 4, "not every start warmed Wine up")
        expect(m.count("wineserver", ["-k"]) == 5, "the server was not stopped by every start and the stop")
        link = m.path(tree + "/wineprefix/dosdevices/n:")
        expect(os.path.realpath(link) == m.path(tree + "/e2e-drives/network"),
               "drive N: is not the network folder")
    return body


# --- run.sh: the build and loader this machine runs, its own prefix made once, the demonstration profile.

def run_sh(m):
    display = {"DISPLAY": "stub-display:0"}  # a display that is not a local socket: run.sh starts no X server
    results = [m.run("scripts/run.sh", env=display) for _ in range(2)]
    output = "\n".join(out + err for _, out, err in results)
    if m.kind == "broken":
        expect(all(rc != 0 for rc, _, _ in results), f"run.sh exited 0 where Wine does not start:\n{output}")
        expect("Wine failed to start" in output, f"run.sh did not say Wine failed to start:\n{output}")
        expect(not any(c["args"][0].endswith("Skyrill.exe") for c in m.wine_calls()), "Skyrill.exe was started")
        return
    arch, loader = WIDTH[m.kind]
    expect([rc for rc, _, _ in results] == [0, 0], f"run.sh exit codes {[r[0] for r in results]}:\n{output}")
    expect(("this kernel cannot run 32-bit programs" in output) == (m.kind == "no32"),
           f"run.sh's note on the machine:\n{output}")
    built = m.presets("cmake", "--build")
    expect(set(built) == {arch}, f"run.sh built {built}, expected {arch}")
    m.check_wine(arch, f"build/{arch}/run-prefix", f"build/{arch}/run-home", output)
    exe = m.path(f"build/{arch}/standard/Skyrill.exe")
    expect([c["args"] for c in m.wine_calls() if c["args"][0] == exe] == [[exe]] * 2,
           "Skyrill.exe was not run once per run")
    expect(m.count(loader, ["wineboot", "-i"]) == 1, "the run prefix was not made exactly once over two runs")
    profile = m.path(f"build/{arch}/run-prefix/drive_c/users/stub/AppData/Local/Halvorn/Skyrill/standard/"
                     "workspace.json")
    expect(os.path.isfile(profile), "the demonstration workspace is not the local profile")


# --- test.sh: which Windows build it tests, that Wine starts first, and what the summary says.

def test_sh(m):
    results = [m.run("scripts/test.sh") for _ in range(2 if m.kind == "runs32" else 1)]
    output = "\n".join(out + err for _, out, err in results)
    summaries = [line for _, out, _ in results for line in out.splitlines() if line.startswith("SUMMARY ")]
    expect(len(summaries) == len(results), f"not one SUMMARY line per run:\n{output}")
    arch, loader = WIDTH[m.kind]
    tested = m.presets("ctest", "--preset")
    built = m.presets("cmake", "--build")
    if m.kind == "broken":
        expect(results[0][0] == 1, f"test.sh exited {results[0][0]} where Wine does not start:\n{output}")
        expect(summaries[0].startswith("SUMMARY FAILED ") and
               "| Windows 32-bit under Wine: Wine failed to start: " in summaries[0],
               f"the summary does not say Wine failed to start: {summaries[0]}")
        expect(tested == ["native-debug"], f"ctest ran {tested}, expected no Windows preset")
        expect("win32" in built, "the 32-bit programs were not built")
        return
    for rc, _, _ in results:
        expect(rc == 0, f"test.sh exited {rc}:\n{output}")
    if m.kind == "runs32":
        windows = "| Windows 32-bit under Wine: 0 tests, 0 failed, 0 skipped |"
    else:
        windows = ("| Windows 64-bit under Wine, this kernel cannot run 32-bit programs (fell back to the "
                   "64-bit build): 0 tests, 0 failed, 0 skipped |")
    for summary in summaries:
        expect(summary.startswith("SUMMARY PASSED ") and windows in summary,
               f"summary: {summary}\nexpected {windows}")
    expect(tested == ["native-debug", arch] * len(results), f"ctest ran {tested}")
    expect(sorted(set(built)) == sorted({"native-debug", "win32", arch}), f"built {built}")
    m.check_wine(arch, f"build/{arch}/wineprefix", f"build/{arch}/winehome", output)
    expect(m.count(loader, ["wineboot", "-i"]) == 1, "the test prefix was not made exactly once")
    layers = [line for line in output.splitlines() if line.startswith("layering: stub")]
    expect(layers and all(line == f"layering: stub build/win32 build/{arch}" for line in layers),
           f"the layering check was given {layers}")


# --- bench.sh's block that measures the 32-bit SkyrillQuery under Wine.

def bench_sh(m):
    m.write("build/native-release/bench-data/snapshot-256.json", "{}\n")
    m.write("build/win32/build.ninja", "")
    m.write("build/win32/CMakeCache.txt", I686_CACHE)
    m.write("build/win32/SkyrillQuery.exe", "")
    # The blocks before this one fail on the missing native tools; only the Wine calls are looked at.
    _, out, err = m.run("scripts/bench.sh")
    output = out + err
    query = [c for c in m.wine_calls() if c["args"][:1] == ["build/win32/SkyrillQuery.exe"]]
    if m.kind == "no32":
        expect("(this kernel cannot run 32-bit programs: the 32-bit program is not measured)" in output,
               f"bench.sh did not say why the 32-bit program is not measured:\n{output[-3000:]}")
        expect(not m.wine_calls(), f"Wine was called: {[c['args'] for c in m.wine_calls()]}")
        return
    if m.kind == "broken":
        expect("Wine failed to start" in output, f"bench.sh did not say Wine failed to start:\n{output[-3000:]}")
        expect(not query, "SkyrillQuery.exe was run where Wine does not start")
        return
    m.check_wine("win32", "build/win32/wineprefix", "build/win32/winehome", output)
    expect(len(query) == 4 and all(c["args"][1:2] == ["table"] and c["args"][-1] == "--stats" for c in query),
           f"SkyrillQuery.exe calls: {[c['args'] for c in query]}")
    expect(m.count("wine", ["wineboot", "-i"]) == 1, "the prefix was not made exactly once")


def shellcheck():
    if not shutil.which("shellcheck"):
        raise Failure("shellcheck is not installed (scripts/install-deps.sh installs it)")
    files = sorted(set(glob.glob(os.path.join(SOURCE, "scripts", "*.sh")) +
                       glob.glob(os.path.join(SOURCE, "tests", "**", "*.sh"), recursive=True) +
                       glob.glob(os.path.join(SOURCE, "bench", "*.sh"))))
    expect(files, "no shell scripts found")
    p = subprocess.run(["shellcheck", "-f", "gcc"] + [os.path.relpath(f, SOURCE) for f in files], cwd=SOURCE,
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=300)
    expect(p.returncode == 0, f"shellcheck over {len(files)} scripts:\n{p.stdout}")


CASES = [
    ("wine-run.sh, 32-bit build, runs 32-bit", machine_case("runs32", wine_run_program("win32"))),
    ("wine-run.sh, 32-bit build, cannot run 32-bit", machine_case("no32", wine_run_program("win32"))),
    ("wine-run.sh, 64-bit build, runs 32-bit", machine_case("runs32", wine_run_program("win64"))),
    ("wine-run.sh, 64-bit build, cannot run 32-bit", machine_case("no32", wine_run_program("win64"))),
    ("wine-run.sh --start, win32, runs 32-bit", machine_case("runs32", fixture_start("win32"))),
    ("wine-run.sh --start, win64, cannot run 32-bit", machine_case("no32", fixture_start("win64"))),
    ("wine-run.sh --start, win32, cannot run 32-bit", machine_case("no32", fixture_start("win32"))),
    ("wine-run.sh --start, win32, Wine does not start", machine_case("broken", fixture_start("win32"))),
    ("run.sh, runs 32-bit", machine_case("runs32", run_sh)),
    ("run.sh, cannot run 32-bit", machine_case("no32", run_sh)),
    ("run.sh, Wine does not start", machine_case("broken", run_sh)),
    ("test.sh, runs 32-bit", machine_case("runs32", test_sh)),
    ("test.sh, cannot run 32-bit", machine_case("no32", test_sh)),
    ("test.sh, Wine does not start", machine_case("broken", test_sh)),
    ("bench.sh 32-bit block, runs 32-bit", machine_case("runs32", bench_sh)),
    ("bench.sh 32-bit block, cannot run 32-bit", machine_case("no32", bench_sh)),
    ("bench.sh 32-bit block, Wine does not start", machine_case("broken", bench_sh)),
    ("shellcheck", shellcheck),
]


def main():
    global SOURCE
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--report")
    parser.add_argument("-k", default="")
    a = parser.parse_args()
    SOURCE = os.path.abspath(a.source)
    return run_cases("scripts", [(n, c) for n, c in CASES if a.k in n], a.report)


if __name__ == "__main__":
    sys.exit(main())
