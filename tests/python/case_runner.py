"""Runs named check functions, prints one line per case and writes a GoogleTest-style XML report,
so the test command's summary counts these cases beside the C++ ones."""
import time
import traceback
from xml.sax.saxutils import quoteattr


class Failure(Exception):
    """A check that did not hold; its text is the whole report of the case."""


def run_cases(suite, cases, report=None):
    """cases: (name, function) pairs. Returns the process exit status: 1 if any case failed or none ran."""
    results = []
    for name, case in cases:
        start = time.time()
        message = None
        try:
            case()
        except Failure as f:
            message = str(f)
        except Exception:  # a fault of the case itself counts as a failure too
            message = traceback.format_exc()
        elapsed = time.time() - start
        results.append((name, message, elapsed))
        print(f"[{'  OK  ' if message is None else 'FAILED'}] {name} ({elapsed:.2f} s)")
        if message:
            print(message)

    failed = sum(1 for _, m, _ in results if m)
    print(f"{len(results)} cases, {failed} failed")
    if report:
        _write_report(report, suite, results, failed)
    return 1 if failed or not results else 0


def _write_report(path, suite, results, failed):
    total = sum(t for _, _, t in results)
    with open(path, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n')
        f.write(f'<testsuites tests="{len(results)}" failures="{failed}" disabled="0" errors="0" '
                f'time="{total:.3f}" name="AllTests">\n')
        f.write(f'  <testsuite name="{suite}" tests="{len(results)}" failures="{failed}" '
                f'disabled="0" errors="0" time="{total:.3f}">\n')
        for name, message, t in results:
            f.write(f'    <testcase name={quoteattr(name)} classname="{suite}" time="{t:.3f}"')
            if message:
                f.write(f'>\n      <failure message={quoteattr(message[:200])}>'
                        f'{quoteattr(message)[1:-1]}</failure>\n    </testcase>\n')
            else:
                f.write('/>\n')
        f.write('  </testsuite>\n</testsuites>\n')
