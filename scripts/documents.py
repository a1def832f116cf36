#!/usr/bin/env python3
"""Build steps of the shipped documents (called by cmake/Documents.cmake).

  documents.py crlf SOURCE OUTPUT
      Writes SOURCE with CR LF line ends. The source must use LF alone and end with a line end.

  documents.py page --version VERSION SOURCE OUTPUT
      Writes the HTML page SOURCE with the program's version in place of every @VERSION@.

  documents.py guide --source guide.html --css guide.css --screenshots DIR --work DIR --version VERSION
      Completes the operating guide for printing into WORK/guide.html: the style sheet is put inline,
      every <figure class="shot" data-shot="NAME.png"> gets the picture DIR/NAME.png when it exists and
      is left out when it does not, and an image's data-asset="NAME" gets WORK/NAME.png (drawn there by
      the build before this step). Pictures are put into the page itself. The index of commands and
      messages is filled from the rows of the guide's tables that carry an id, and the program's version
      takes the place of every @VERSION@. Prints which screenshots it used.

The version comes from the build (CMake's project version), so that the documents name the version of
the programs they are shipped with.
"""
import argparse
import base64
import os
import re
import sys

# Rows the index points to, by the prefix of their id: menu commands (c-), buttons (b-) and boxes (x-)
# of the main window, messages of the program (m-) and of setup and removal (s-). The first cell names
# the entry.
INDEX_ROW = re.compile(r'<tr id="([cbxms])-[a-z0-9-]+">\s*<td[^>]*>(.*?)</td>', re.S)
INDEX_LIST = re.compile(r'<ul class="index" data-index="(commands|messages)"></ul>')
KIND = {"c": "", "b": " (button)", "x": " (box)"}
FIGURE = re.compile(r'<figure class="shot" data-shot="([A-Za-z0-9_.-]+\.png)">(.*?)</figure>', re.S)
STYLESHEET = '<link rel="stylesheet" href="guide.css">'
ASSET = re.compile(r'data-asset="([a-z]+)"')
VERSION = "@VERSION@"


def crlf(source, output):
    with open(source, "rb") as f:
        data = f.read()
    if b"\r" in data:
        sys.exit(f"documents: {source} must use LF line ends only")
    if not data.endswith(b"\n"):
        sys.exit(f"documents: {source} must end with a line end")
    with open(output, "wb") as f:
        f.write(data.replace(b"\n", b"\r\n"))


def with_version(html, version, source):
    if not re.fullmatch(r"\d+\.\d+\.\d+", version):
        sys.exit(f"documents: {version!r} is not a version")
    if VERSION not in html:
        sys.exit(f"documents: {source} names no {VERSION}")
    return html.replace(VERSION, version)


def page(version, source, output):
    with open(source, encoding="utf-8") as f:
        html = f.read()
    with open(output, "w", encoding="utf-8", newline="\n") as f:
        f.write(with_version(html, version, source))


def inline(picture):
    """A PNG as a data: address. The PDF names each picture after its address, so pictures given by
    content rather than by path keep the PDF the same whatever folder the build runs in."""
    with open(picture, "rb") as f:
        return "data:image/png;base64," + base64.b64encode(f.read()).decode("ascii")


def index(html):
    """Fills the index lists with one entry per row that has an id of the kinds above, sorted by its
    text without regard to letter case; each entry links to its row, and the style sheet adds the page."""
    entries = {"commands": [], "messages": []}
    for match in INDEX_ROW.finditer(html):
        kind, cell = match.group(1), match.group(2)
        text = re.sub(r"\s+", " ", re.sub(r"<[^>]+>", "", cell)).strip()
        anchor = re.match(r'<tr id="([^"]+)"', match.group(0)).group(1)
        group = "messages" if kind in "ms" else "commands"
        entries[group].append((text.lower(), f'<li><a href="#{anchor}">{text}{KIND.get(kind, "")}</a></li>'))
    for group, items in entries.items():
        if not items:
            sys.exit(f"documents: the guide has no rows for its index of {group}")
    return INDEX_LIST.sub(lambda m: '<ul class="index">\n' + "\n".join(item for _, item in sorted(
        entries[m.group(1)])) + "\n</ul>", html)


def guide(args):
    with open(args.source, encoding="utf-8") as f:
        html = f.read()
    with open(args.css, encoding="utf-8") as f:
        css = f.read()
    if html.count(STYLESHEET) != 1:
        sys.exit(f"documents: {args.source} must link guide.css exactly once")
    html = with_version(html.replace(STYLESHEET, "<style>\n" + css + "</style>"), args.version, args.source)

    os.makedirs(args.work, exist_ok=True)
    used, missing = [], []

    def figure(match):
        name, body = match.group(1), match.group(2)
        picture = os.path.join(args.screenshots, name)
        if not os.path.isfile(picture):
            missing.append(name)
            return ""
        used.append(name)
        return f'<figure class="shot"><img src="{inline(picture)}" alt="">{body}</figure>'

    html = index(FIGURE.sub(figure, html))
    for name in ASSET.findall(html):
        if not os.path.isfile(os.path.join(args.work, name + ".png")):
            sys.exit(f"documents: the picture {name}.png was not drawn into {args.work}")
    html = ASSET.sub(lambda m: f'src="{inline(os.path.join(args.work, m.group(1) + ".png"))}"', html)
    with open(os.path.join(args.work, "guide.html"), "w", encoding="utf-8", newline="\n") as f:
        f.write(html)
    print("guide: screenshots used: " + (", ".join(used) or "none"))
    if missing:
        print("guide: screenshots not found (their figures are left out): " + ", ".join(missing))


def main():
    if len(sys.argv) >= 2 and sys.argv[1] == "crlf":
        if len(sys.argv) != 4:
            sys.exit("usage: documents.py crlf SOURCE OUTPUT")
        crlf(sys.argv[2], sys.argv[3])
        return
    if len(sys.argv) >= 2 and sys.argv[1] == "page":
        if len(sys.argv) != 6 or sys.argv[2] != "--version":
            sys.exit("usage: documents.py page --version VERSION SOURCE OUTPUT")
        page(sys.argv[3], sys.argv[4], sys.argv[5])
        return
    parser = argparse.ArgumentParser()
    parser.add_argument("command", choices=["guide"])
    parser.add_argument("--source", required=True)
    parser.add_argument("--css", required=True)
    parser.add_argument("--screenshots", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--version", required=True)
    guide(parser.parse_args())


if __name__ == "__main__":
    main()
