#!/usr/bin/env python3
"""The files a Windows build ships, and a comparison of two builds of them.

  shipped.py list BUILD
      Prints the shipped files of the build folder BUILD (the win32 preset's folder), one a line: per
      edition the installer and its payload, and every entry of the payload (the programs and the
      documents) as PAYLOAD:NAME.

  shipped.py compare FIRST SECOND
      Compares every shipped file of two build folders byte for byte and prints, per file, its SHA-256
      in the first build and whether the second build has the same bytes. Exits 1 when a file differs
      or is missing from either build, naming it.

The payload's own list of entries decides what is shipped, so a file added to the payload is compared
without being named here.
"""
import hashlib
import os
import sys
import zipfile

EDITIONS = ["standard", "x1zd"]
TOP_FILES = ["SkyrillSetup.exe", "payload.zip"]


class Build:
    """The shipped files of one build folder, by name; read lazily, payload entries inflated."""

    def __init__(self, folder):
        self.folder = folder

    def names(self):
        found = []
        for edition in EDITIONS:
            if not os.path.isdir(os.path.join(self.folder, edition)):
                continue
            found += [f"{edition}/{name}" for name in TOP_FILES]
            payload = os.path.join(self.folder, edition, "payload.zip")
            if os.path.isfile(payload):
                with zipfile.ZipFile(payload) as z:
                    found += [f"{edition}/payload.zip:{entry}" for entry in z.namelist()]
        return found

    def read(self, name):
        """The bytes of a shipped file, or None where this build lacks it."""
        path, _, entry = name.partition(":")
        full = os.path.join(self.folder, path)
        if not os.path.isfile(full):
            return None
        if not entry:
            with open(full, "rb") as f:
                return f.read()
        with zipfile.ZipFile(full) as z:
            return z.read(entry) if entry in z.namelist() else None


def compare(first, second):
    a, b = Build(first), Build(second)
    names = list(dict.fromkeys(a.names() + b.names()))
    if not names:
        print(f"shipped: no shipped files in {first} or {second}", file=sys.stderr)
        return 1
    differ = []
    for name in names:
        one, two = a.read(name), b.read(name)
        if one is None or two is None:
            verdict = "MISSING from the " + ("first" if one is None else "second") + " build"
        elif one == two:
            verdict = "same"
        else:
            verdict = f"DIFFERS ({sum(x != y for x, y in zip(one, two)) + abs(len(one) - len(two))} bytes)"
        digest = hashlib.sha256(one if one is not None else two).hexdigest()
        print(f"{digest}  {name}  {verdict}")
        if verdict != "same":
            differ.append(name)
    if differ:
        print(f"shipped: {len(differ)} of {len(names)} files differ between the builds: {', '.join(differ)}")
        return 1
    print(f"shipped: all {len(names)} files are the same in both builds")
    return 0


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "list":
        for name in Build(sys.argv[2]).names():
            print(name)
        return 0
    if len(sys.argv) == 4 and sys.argv[1] == "compare":
        return compare(sys.argv[2], sys.argv[3])
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main())
