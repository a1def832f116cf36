#!/usr/bin/env python3
"""Builds the installer's payload: one ZIP archive of the edition's files and their SHA-256 manifest.

The same inputs give the same bytes: entries in a fixed order, one fixed timestamp, fixed attributes
and compression level, no extra fields.

  make_payload.py --out payload.zip --edition Standard NAME=PATH ...
  make_payload.py --out payload.zip --edition X1ZD --fixture    small stand-in files, for tests only
"""
import argparse
import hashlib
import sys
import zipfile

# The manifest's order; the archive holds the files in this order, the manifest last.
NAMES = ["Skyrill.exe", "Skyrill.ico", "SkyrillQuery.exe", "Skyrill_Artwork.png", "Skyrill_Data_Sources.html",
         "Skyrill_Operating_Guide.pdf", "Safe_Start.cmd", "Startup_Instructions.txt"]
SEED = "X1ZD_Reference_Seed.json"
STAMP = (1980, 1, 1, 0, 0, 0)


def names_of(edition):
    return NAMES + ([SEED] if edition == "X1ZD" else [])


def fixture(name, edition):
    # Stand-ins of a few bytes each; the two scripts keep their real line ends.
    if name == "Safe_Start.cmd":
        return b'@echo off\r\nstart "" "%~dp0Skyrill.exe" --safe-start\r\n'
    return f"Installer test fixture: {name} of the {edition} edition.\n".encode()


def entry(name):
    info = zipfile.ZipInfo(name, STAMP)
    info.compress_type = zipfile.ZIP_DEFLATED
    info.create_system = 3
    info.external_attr = 0o100644 << 16
    return info


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--edition", required=True, choices=["Standard", "X1ZD"])
    parser.add_argument("--fixture", action="store_true")
    parser.add_argument("files", nargs="*", help="NAME=PATH for each payload file")
    args = parser.parse_args()

    given = dict(item.split("=", 1) for item in args.files)
    wanted = names_of(args.edition)
    contents = {}
    for name in wanted:
        if args.fixture:
            contents[name] = fixture(name, args.edition)
        elif name in given:
            with open(given[name], "rb") as f:
                contents[name] = f.read()
        else:
            sys.exit(f"make_payload: no file given for {name}")
    extra = set(given) - set(wanted)
    if extra:
        sys.exit(f"make_payload: not a payload file of the {args.edition} edition: {', '.join(sorted(extra))}")

    manifest = "".join(f"{hashlib.sha256(contents[n]).hexdigest()}  {n}\n" for n in wanted).encode()
    with zipfile.ZipFile(args.out, "w") as z:
        for name in wanted:
            z.writestr(entry(name), contents[name], compresslevel=9)
        z.writestr(entry("SHA256.txt"), manifest, compresslevel=9)


if __name__ == "__main__":
    main()
