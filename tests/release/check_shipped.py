#!/usr/bin/env python3
"""Checks that the shipped files of a Windows build carry nothing of the build itself, so that two
builds of one commit in any two folders give the same bytes.

  check_shipped.py --build DIR --source ROOT [--report XML]

Every shipped file (packaging/shipped.py: the installers, their payloads and each payload entry) is
read as built. scripts/release.sh --verify makes the full proof, two builds compared byte for byte.
"""
import argparse
import os
import struct
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "python"))
sys.path.insert(0, os.path.join(here, "..", "..", "packaging"))
from case_runner import Failure, run_cases  # noqa: E402
from shipped import Build  # noqa: E402


def link_time(data):
    """The link time stamp of a PE file's COFF header, or None when the data is not a PE file."""
    if len(data) < 0x40 or data[:2] != b"MZ":
        return None
    header = struct.unpack_from("<I", data, 0x3C)[0]
    if data[header:header + 4] != b"PE\0\0":
        return None
    return struct.unpack_from("<I", data, header + 8)[0]


class Checks:
    def __init__(self, args):
        self.build = Build(args.build)
        self.folders = [os.path.realpath(args.source), os.path.realpath(args.build)]
        self.files = {name: self.build.read(name) for name in self.build.names()}
        if not self.files:
            raise SystemExit(f"check_shipped: no shipped files in {args.build}")

    def programs_have_no_link_time(self):
        programs = {name: link_time(data) for name, data in self.files.items() if link_time(data) is not None}
        if len(programs) < 2:
            raise Failure(f"expected the installers and the programs among the shipped files, found {sorted(programs)}")
        stamped = [f"{name} ({stamp})" for name, stamp in programs.items() if stamp != 0]
        if stamped:
            raise Failure("programs with a link time stamp: " + ", ".join(stamped))

    def no_build_folder_paths(self):
        found = []
        for name, data in self.files.items():
            for folder in self.folders:
                for encoding in ("utf-8", "utf-16-le"):
                    if folder.encode(encoding) in data:
                        found.append(f"{name} holds {folder} ({encoding})")
        if found:
            raise Failure("\n".join(found))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True)
    ap.add_argument("--source", required=True)
    ap.add_argument("--report")
    a = ap.parse_args()
    checks = Checks(a)
    names = [n for n in vars(Checks) if not n.startswith("_")]
    return run_cases("Shipped", [(name, getattr(checks, name)) for name in names], a.report)


if __name__ == "__main__":
    sys.exit(main())
