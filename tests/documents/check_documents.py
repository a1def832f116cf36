#!/usr/bin/env python3
"""Checks of the documents the installer ships, as the build wrote them into <build>/documents.

  check_documents.py --documents DIR --source ROOT --query PROGRAM [--runner wine-run.sh]
                     --weasyprint PATH --epoch SECONDS --version VERSION [--report XML] [-k SUBSTRING]

Each case reads the built files themselves (the icon's directory and images, the PDF through the
poppler tools, the HTML through a parser and tidy, the seed through SkyrillQuery) and fails with what
it found. The report is written in the GoogleTest XML form, so the test command's summary counts it.
"""
import argparse
import html.parser
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "python"))
from case_runner import Failure, run_cases  # noqa: E402

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
ICON_SIZES = [16, 24, 32, 48, 64, 128, 256]
# The main window's menu commands: the guide must explain every one of them.
MENU_COMMANDS = [
    "Open snapshot...", "Save local workspace", "Save snapshot...", "Remove exact duplicates...", "Exit",
    "Import station log (ADIF)...", "Import Cabrillo...", "Watch ADIF...", "Stop monitor", "Resume monitor",
    "Review propagation...", "Import band list...", "Import EME-tagged CALL3...", "Import Cabrillo as directory...",
    "Import ADIF as directory...", "Import general lookup...", "Remove general lookup...",
    "Manage imported directory files", "Remove selected directory import...", "Worldwide directory",
    "Historical EME stations", "Find New Initials", "SKIM TXT...", "Station QSO log", "Band audit summary",
    "Last import review", "Clear filters", "Selected details", "Export CSV...",
    "Comparison scope / manage events...", "All historical data", "Operating guide (PDF)", "Quick help",
    "Data sources and downloads", "About Skyrill",
]
VIEWS = [
    "Worldwide directory / DX targets", "Station QSO log", "Band audit summary", "Historical EME stations",
    "Last import review", "Find New Initials", "General callsign lookup (unverified)",
    "Manage imported directory files", "SKIM results",
]
STATUSES = [
    "Worked", "Not in imported EME log", "Review propagation", "Insufficient EME history", "Review log",
    "Non-EME only", "Band unknown", "Select audit station", "Not in selected period", "Review QSO date/time",
]


def expect(condition, message):
    if not condition:
        raise Failure(message)


def png_size(data):
    expect(data[:8] == PNG_SIGNATURE and data[12:16] == b"IHDR", "not a PNG image")
    width, height, depth, colour = struct.unpack(">IIBB", data[16:26])
    return width, height, depth, colour


# A path of a developer's machine: Wine's drive Z: (the Unix root) or a build folder.
BUILD_PATH = re.compile(r"[Zz]:\\\S*|\S*\bbuild[\\/]\S*")


# Something shaped like a callsign (letters or digits, a digit, letters, maybe a prefix or suffix after a
# slash), and the look-alikes that are not: locators and digital mode names.
CALLSIGN = re.compile(r"\b(?:[A-Z0-9]{1,4}/)?[A-Z0-9]{0,3}[A-Z][0-9][A-Z]{1,8}(?:/[A-Z0-9]{1,4})?\b")
GRID = re.compile(r"[A-R]{2}[0-9]{2}(?:[A-X]{2}(?:[0-9]{2})?)?")
MODE = re.compile(r"(?:JT|FT|Q)[0-9]+[A-Z]?")


def page_fill(pgm):
    """How far down the text area of an A4 page (20 mm top and 22 mm bottom margin) something is drawn,
    from 0 (blank) to 1 (down to the bottom margin), read from a grey-scale PGM of the page."""
    with open(pgm, "rb") as f:
        data = f.read()
    magic, width, height, depth, pixels = re.match(rb"(P5)\s+(\d+)\s+(\d+)\s+(\d+)\s(.*)", data, re.S).groups()
    width, height = int(width), int(height)
    top, bottom = round(height * 20 / 297), round(height * (297 - 22) / 297)
    last = top
    for row in range(top, bottom):
        line = pixels[row * width:(row + 1) * width]
        if min(line) < 250:
            last = row
    return (last - top) / (bottom - top)


def flat(text):
    """Text extracted from a PDF with its line breaks and runs of blanks made single spaces; a line that
    a narrow table cell broke after a slash ("date/" then "time") is joined again."""
    return re.sub(r"\s+", " ", re.sub(r"(?<=\S/)\n", "", text))


class Checks:
    def __init__(self, a):
        self.a = a
        self.docs = a.documents

    def read(self, name):
        with open(os.path.join(self.docs, name), "rb") as f:
            return f.read()

    def tool(self, *command):
        p = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=300)
        expect(p.returncode == 0, f"{command[0]} failed ({p.returncode}): {p.stderr.decode(errors='replace')}")
        return p.stdout.decode("utf-8", errors="replace")

    # --- Skyrill.ico -------------------------------------------------------------------------------
    def icon_has_seven_sizes_at_32_bits(self):
        data = self.read("Skyrill.ico")
        reserved, kind, count = struct.unpack("<HHH", data[:6])
        expect((reserved, kind) == (0, 1), f"not an icon file: reserved {reserved}, type {kind}")
        expect(count == 7, f"{count} images instead of 7")
        sizes = []
        for i in range(count):
            w, h, colours, _, planes, bpp, length, offset = struct.unpack("<BBBBHHII", data[6 + 16 * i:22 + 16 * i])
            w, h = w or 256, h or 256
            expect(w == h, f"image {i} is {w}x{h}")
            expect(bpp == 32 and colours == 0, f"image {i} ({w} px) has {bpp} bits per pixel")
            expect(offset + length <= len(data), f"image {i} lies outside the file")
            image = data[offset:offset + length]
            if image[:8] == PNG_SIGNATURE:
                iw, ih, depth, colour = png_size(image)
                expect((iw, ih, depth, colour) == (w, h, 8, 6), f"PNG image {i} is {iw}x{ih}, depth {depth}, colour {colour}")
            else:
                size, iw, ih, _, bits = struct.unpack("<IiiHH", image[:16])
                expect((size, iw, ih, bits) == (40, w, 2 * w, 32), f"bitmap image {i}: header {size}, {iw}x{ih}, {bits} bits")
                pixels = image[40:40 + 4 * w * w]
                opaque = sum(1 for k in range(3, len(pixels), 4) if pixels[k] > 128)
                # The drawing is a rounded tile over nearly the whole square: a blank or fully
                # transparent image means the drawing failed.
                expect(opaque > w * w // 2, f"the {w} px image is mostly transparent ({opaque} opaque pixels)")
            sizes.append(w)
        expect(sorted(sizes) == ICON_SIZES, f"sizes {sorted(sizes)}")

    # --- Skyrill_Artwork.png -----------------------------------------------------------------------
    def artwork_is_a_drawn_png(self):
        data = self.read("Skyrill_Artwork.png")
        w, h, depth, colour = png_size(data)
        expect((w, h) == (1200, 630), f"artwork is {w}x{h}")
        expect(len(data) > 20000, f"artwork has only {len(data)} bytes: nothing drawn?")

    # --- Skyrill_Operating_Guide.pdf ---------------------------------------------------------------
    def guide_source(self):
        with open(os.path.join(self.a.source, "docs", "guide", "guide.html"), encoding="utf-8") as f:
            return f.read()

    def screenshots(self):
        return re.findall(r'data-shot="([^"]+)"', self.guide_source())

    def guide_has_pages_and_its_chapters(self):
        pdf = os.path.join(self.docs, "Skyrill_Operating_Guide.pdf")
        info = self.tool("pdfinfo", pdf)
        pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
        expect(pages >= 15, f"the guide has {pages} pages")
        expect(re.search(r"^Title:\s+Skyrill operating guide$", info, re.M), "title missing from the PDF's metadata")
        text = flat(self.tool("pdftotext", "-enc", "UTF-8", pdf, "-"))
        chapters = ["What Skyrill is for", "System requirements", "Installing Skyrill", "Starting Skyrill for the first time",
                    "The main window, control by control", "Every menu command", "Importing your station's logs",
                    "The views, their columns and statuses", "Comparison scopes and operating events", "CSV export",
                    "SKIM (X1ZD edition)", "The ADIF monitor", "Snapshots, the local profile and its backups",
                    "SkyrillQuery at a command prompt", "Safe start", "The diagnostics log",
                    "Rules for files, and why real files are refused", "Messages of setup and removal",
                    "Removing Skyrill", "Where the removal program is", "Updating to a new version",
                    "Licence and support", "Glossary", "Index of commands and messages"]
        missing = [c for c in chapters if c not in text]
        expect(not missing, f"chapters missing from the PDF text: {missing}")

    def guide_explains_every_menu_command_view_and_status(self):
        text = flat(self.tool("pdftotext", "-enc", "UTF-8", os.path.join(self.docs, "Skyrill_Operating_Guide.pdf"), "-"))
        missing = [t for t in MENU_COMMANDS + VIEWS + STATUSES if t not in text]
        expect(not missing, f"not in the guide: {missing}")

    def guide_holds_its_pictures_and_every_screenshot_found(self):
        pdf = os.path.join(self.docs, "Skyrill_Operating_Guide.pdf")
        listing = self.tool("pdfimages", "-list", pdf).splitlines()[2:]
        images = set()
        for line in listing:
            fields = line.split()
            if fields[2] == "image":
                images.add((int(fields[3]), int(fields[4])))
        expected = {(1200, 630): "the artwork", (128, 128): "the icon"}
        with open(os.path.join(self.a.source, "docs", "guide", "guide.html"), encoding="utf-8") as f:
            referenced = re.findall(r'data-shot="([^"]+)"', f.read())
        for name in referenced:
            path = os.path.join(self.a.source, "docs", "screenshots", name)
            if os.path.isfile(path):
                with open(path, "rb") as f:
                    w, h, _, _ = png_size(f.read(32))
                expected[(w, h)] = name
        missing = [what for size, what in expected.items() if size not in images]
        expect(not missing, f"pictures missing from the PDF: {missing}; it holds {sorted(images)}")

    def guide_pages_are_at_least_a_quarter_full(self):
        # Chapters flow on from one another; a page may stay short only where a chapter that must start
        # on a new page follows (the contents after the cover), or at the very end.
        pdf = os.path.join(self.docs, "Skyrill_Operating_Guide.pdf")
        texts = self.tool("pdftotext", "-enc", "UTF-8", "-layout", pdf, "-").split("\f")
        chapters = [re.sub(r"<[^>]+>", "", t).strip() for t in re.findall(r"<h2[^>]*>(.*?)</h2>", self.guide_source(), re.S)]
        work = tempfile.mkdtemp(prefix="skyrill-pages-")
        try:
            subprocess.run(["pdftoppm", "-r", "30", "-gray", pdf, os.path.join(work, "p")], check=True, timeout=300)
            names = sorted(os.listdir(work), key=lambda n: int(re.search(r"(\d+)\.pgm$", n).group(1)))
            short = []
            for number, name in enumerate(names, start=1):
                fill = page_fill(os.path.join(work, name))
                following = texts[number].strip().splitlines() if number < len(texts) else []
                chapter_next = bool(following) and following[0].strip() in chapters
                if fill < 0.25 and number not in (1, len(names)) and not chapter_next:
                    short.append(f"page {number} ({fill:.0%})")
            expect(not short, f"pages under a quarter full in the middle of a chapter: {short}")
        finally:
            shutil.rmtree(work, ignore_errors=True)

    def guide_screenshots_exist_and_are_printed_no_wider_than_taken(self):
        pdf = os.path.join(self.docs, "Skyrill_Operating_Guide.pdf")
        ppi = {}
        for line in self.tool("pdfimages", "-list", pdf).splitlines()[2:]:
            f = line.split()
            if f[2] == "image":
                ppi.setdefault((int(f[3]), int(f[4])), []).append(float(f[12]))
        missing, enlarged = [], []
        for name in self.screenshots():
            path = os.path.join(self.a.source, "docs", "screenshots", name)
            if not os.path.isfile(path):
                missing.append(name)
                continue
            with open(path, "rb") as f:
                w, h, _, _ = png_size(f.read(32))
            # At less than 96 pixels per inch a picture is printed larger than the program showed it.
            if not ppi.get((w, h)) or min(ppi[(w, h)]) < 95.5:
                enlarged.append(f"{name} {w}x{h} at {ppi.get((w, h))} ppi")
        expect(not missing, f"screenshots the guide refers to are missing: {missing}")
        expect(not enlarged, f"screenshots absent from the PDF or printed wider than taken: {enlarged}")

    def guide_and_its_screenshots_show_no_build_paths(self):
        # The pictures cannot be read as text: the driver writes down every text of the window it took,
        # beside the picture, and those texts stand for what the picture shows.
        text = flat(self.tool("pdftotext", "-enc", "UTF-8", os.path.join(self.docs, "Skyrill_Operating_Guide.pdf"), "-"))
        found = [f"the guide's text: {m}" for m in BUILD_PATH.findall(text)]
        for name in self.screenshots():
            record = os.path.join(self.a.source, "docs", "screenshots", name[:-4] + ".txt")
            if not os.path.isfile(record):
                found.append(f"{name}: no record of the texts shown ({os.path.basename(record)})")
                continue
            with open(record, encoding="utf-8") as f:
                shown = f.read()
            expect(shown.strip(), f"{record} is empty")
            found += [f"{name}: {m}" for m in BUILD_PATH.findall(shown)]
        expect(not found, "developer paths: " + "; ".join(found))

    def guide_captions_match_what_the_pictures_select(self):
        # A caption that names a band or a station must say what the window's boxes held when the driver
        # took the picture (its record lists them: "ComboBox 5: 144", "Edit 3: Q9DEMO").
        wrong = []
        for name, caption in re.findall(r'data-shot="([^"]+)">\s*<figcaption>(.*?)</figcaption>', self.guide_source(), re.S):
            record = os.path.join(self.a.source, "docs", "screenshots", name[:-4] + ".txt")
            if not os.path.isfile(record):
                continue  # reported by the check of build paths
            with open(record, encoding="utf-8") as f:
                boxes = dict(re.findall(r"^(ComboBox 5|ComboBox 107|Edit 3): (.*)$", f.read(), re.M))
            band = boxes.get("ComboBox 5", boxes.get("ComboBox 107", "")).replace(" MHz", "")
            said = re.search(r"\b(?:on|band) (\d+) MHz|\b(all bands)\b", caption)
            if said and (said.group(1) or "All bands") != band:
                wrong.append(f"{name}: the caption says {said.group(0)!r}, the band box showed {band!r}")
            for call in re.findall(r"\b(Q[0-9][A-Z0-9]+|X1ZD)\b", caption):
                if "Edit 3" in boxes and boxes["Edit 3"] != call:
                    wrong.append(f"{name}: the caption names {call}, the station box showed {boxes['Edit 3']!r}")
        expect(not wrong, "; ".join(wrong))

    def guide_links_lead_somewhere_and_name_no_website(self):
        source = self.guide_source()
        ids = set(re.findall(r'\bid="([^"]+)"', source))
        broken = sorted(set(re.findall(r'href="#([^"]+)"', source)) - ids)
        expect(not broken, f"links to nothing: {broken}")
        external = re.findall(r'<a [^>]*href="(?!#)[^"]*"|https?://\S+|\bwww\.\S+', source)
        expect(not external, f"web addresses in the guide: {external}")

    def guide_prints_the_same_bytes_again(self):
        # The build prints the completed HTML of documents-work; printed again with the same time stamp
        # it must give the very same file (no clock, no random names).
        work = os.path.join(os.path.dirname(os.path.abspath(self.docs)), "documents-work", "guide", "guide.html")
        out = tempfile.mkdtemp(prefix="skyrill-guide-")
        try:
            again = os.path.join(out, "again.pdf")
            env = dict(os.environ, SOURCE_DATE_EPOCH=self.a.epoch)
            p = subprocess.run([self.a.weasyprint, "--quiet", work, again], env=env, stderr=subprocess.PIPE, timeout=300)
            expect(p.returncode == 0, f"weasyprint failed: {p.stderr.decode(errors='replace')}")
            with open(again, "rb") as f:
                expect(f.read() == self.read("Skyrill_Operating_Guide.pdf"), "printing the guide again gave other bytes")
        finally:
            shutil.rmtree(out, ignore_errors=True)

    def documents_name_made_up_stations_only(self):
        # Examples use the unassigned Q prefix (and X1ZD, the edition's own station), never a real call.
        texts = {"the guide": flat(self.tool("pdftotext", "-enc", "UTF-8",
                                             os.path.join(self.docs, "Skyrill_Operating_Guide.pdf"), "-")),
                 "the data-sources page": re.sub(r"<[^>]+>", " ", self.read("Skyrill_Data_Sources.html").decode("utf-8")),
                 "the start-up instructions": self.read("Startup_Instructions.txt").decode("ascii")}
        real = {}
        for where, text in texts.items():
            for call in CALLSIGN.findall(text):
                home = call.split("/")[1] if call.count("/") == 2 else call.split("/")[0]
                if not (home.startswith("Q") or home == "X1ZD" or GRID.fullmatch(call) or MODE.fullmatch(call)):
                    real.setdefault(where, set()).add(call)
        expect(not real, f"callsigns outside the Q prefix: {real}")

    def documents_name_the_programs_version(self):
        # The sources say @VERSION@; the build puts in the project's version, the one the programs show.
        v = self.a.version
        guide = flat(self.tool("pdftotext", "-enc", "UTF-8", os.path.join(self.docs, "Skyrill_Operating_Guide.pdf"), "-"))
        sources = self.read("Skyrill_Data_Sources.html").decode("utf-8")
        for where, text in {"the guide": guide, "the data-sources page": sources}.items():
            expect("@VERSION@" not in text, f"{where} still says @VERSION@")
            expect(f"Standard\\v{v}-x86" in text, f"{where} does not name the version folder v{v}-x86")
        expect(f"Skyrill by Halvorn | Standard | {v} Development Preview" in guide,
               f"the guide does not give the window title of version {v}")

    # --- Skyrill_Data_Sources.html -----------------------------------------------------------------
    def data_sources_page_is_valid_and_self_contained(self):
        data = self.read("Skyrill_Data_Sources.html")
        text = data.decode("utf-8")
        page = Page()
        page.feed(text)
        page.close()
        expect(not page.problems, "; ".join(page.problems))
        expect(page.title == "Skyrill: data sources and downloads", f"title {page.title!r}")
        for needed in ["Nothing is downloaded automatically", "Import station log (ADIF)...", "Import Cabrillo...",
                       "Watch ADIF...", "Import band list...", "Import EME-tagged CALL3...", "Import general lookup...",
                       "Import Cabrillo as directory...", "Import ADIF as directory...", "SKIM TXT..."]:
            expect(needed in page.text, f"the page does not mention {needed!r}")
        if shutil.which("tidy"):
            p = subprocess.run(["tidy", "-e", "-q", os.path.join(self.docs, "Skyrill_Data_Sources.html")],
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
            expect(p.returncode == 0, "tidy: " + p.stdout.decode(errors="replace"))

    # --- Safe_Start.cmd and Startup_Instructions.txt -----------------------------------------------
    def safe_start_script_is_two_crlf_lines(self):
        data = self.read("Safe_Start.cmd")
        expect(data.endswith(b"\r\n"), "the script does not end with CR LF")
        lines = data[:-2].split(b"\r\n")
        expect(len(lines) == 2, f"{len(lines)} lines")
        expect(all(b"\r" not in l and b"\n" not in l for l in lines), "a line end other than CR LF")
        expect(lines[0].strip().lower() == b"@echo off", f"first line {lines[0]!r}")
        # start "" runs the program without waiting; %~dp0 is the script's own folder.
        expect(re.fullmatch(rb'start "" "%~dp0Skyrill\.exe" --safe-start', lines[1]), f"second line {lines[1]!r}")

    def startup_instructions_give_the_recovery_steps(self):
        data = self.read("Startup_Instructions.txt")
        expect(data.count(b"\n") == data.count(b"\r\n") and data.endswith(b"\r\n"), "line ends are not all CR LF")
        text = data.decode("ascii")
        for needed in ["Close running instances", "Start the program", "Safe_Start.cmd",
                       "%TEMP%\\Halvorn-Skyrill-Diagnostics", "Skyrill-standard-", "Skyrill-x1zd-"]:
            expect(needed in text, f"the instructions do not mention {needed!r}")

    # --- X1ZD_Reference_Seed.json ------------------------------------------------------------------
    def x1zd_seed_is_a_snapshot_of_made_up_stations(self):
        seed = json.loads(self.read("X1ZD_Reference_Seed.json"))
        expect(seed.get("Profile") == "X1ZD", f"Profile {seed.get('Profile')!r}")
        expect(len(seed["QSOs"]) > 0 and len(seed["Evidence"]) > 0, "no QSOs or no evidence")
        expect(all(q["Station"] == "X1ZD" for q in seed["QSOs"]), "a QSO of another station")
        # Only the unassigned Q prefix: no real station's callsign in a shipped file.
        calls = {q["Call"] for q in seed["QSOs"]} | {e["Call"] for e in seed["Evidence"]}
        real = sorted(c for c in calls if not c.startswith("Q"))
        expect(not real, f"callsigns outside the unassigned Q prefix: {real[:10]}")
        expect("SkyrillOperatingEvents" in seed, "no saved operating event")

    def x1zd_seed_loads_in_skyrillquery(self):
        folder = tempfile.mkdtemp(prefix="skyrill-seed-")
        try:
            shutil.copy(os.path.join(self.docs, "X1ZD_Reference_Seed.json"), folder)
            for view, band in [("Station QSO log", "144"), ("Worldwide directory / DX targets", "432"),
                               ("Band audit summary", "")]:
                args = ["table", "X1ZD_Reference_Seed.json", "--view", view, "--station", "X1ZD"]
                if band:
                    args += ["--band", band]
                command = ([self.a.runner] if self.a.runner else []) + [os.path.abspath(self.a.query)] + args
                p = subprocess.run(command, cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=600)
                out = p.stdout.decode("utf-8", errors="replace")
                expect(p.returncode == 0, f"{view}: exit {p.returncode}: {p.stderr.decode(errors='replace')}")
                rows = re.search(r"\| (\d+) rows \|", out)
                expect(rows and int(rows.group(1)) > 0, f"{view}: no rows:\n{out}")
        finally:
            shutil.rmtree(folder, ignore_errors=True)


class Page(html.parser.HTMLParser):
    """Collects what a self-contained, well-formed page must not have."""
    VOID = {"meta", "link", "br", "img", "hr", "input", "col", "wbr", "source", "area", "base", "embed", "param"}
    OPTIONAL_END = {"p", "li", "tr", "td", "th"}
    FORBIDDEN = {"script", "link", "iframe", "object", "embed", "base", "frame", "audio", "video", "source", "form"}

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack, self.problems, self.parts, self.title, self.in_title = [], [], [], "", False
        self.charset = False

    def handle_starttag(self, tag, attrs):
        if tag in self.FORBIDDEN:
            self.problems.append(f"<{tag}> on the page")
        for name, value in attrs:
            value = (value or "").strip().lower()
            if name in ("src", "href", "action", "data", "poster", "srcset", "background"):
                if not value.startswith("#") and not value.startswith("data:"):
                    self.problems.append(f"<{tag} {name}={value!r}> refers to something outside the page")
            if name.startswith("on"):
                self.problems.append(f"<{tag}> has the script attribute {name}")
            if name == "style" and ("url(" in value or "@import" in value):
                self.problems.append(f"<{tag}> style loads a resource")
        if tag == "meta" and ("charset", "utf-8") in [(n, (v or "").lower()) for n, v in attrs]:
            self.charset = True
        if tag == "title":
            self.in_title = True
        if tag not in self.VOID:
            self.stack.append(tag)

    def handle_endtag(self, tag):
        if tag in self.VOID:
            return
        while self.stack and self.stack[-1] != tag and self.stack[-1] in self.OPTIONAL_END:
            self.stack.pop()
        if not self.stack or self.stack[-1] != tag:
            self.problems.append(f"</{tag}> does not close the open <{self.stack[-1] if self.stack else 'nothing'}>")
            return
        self.stack.pop()
        if tag == "title":
            self.in_title = False

    def handle_data(self, data):
        if self.in_title:
            self.title += data
        if self.stack and self.stack[-1] == "style" and ("url(" in data or "@import" in data):
            self.problems.append("the style sheet loads a resource")
        self.parts.append(data)

    def close(self):
        super().close()
        if self.stack:
            self.problems.append(f"unclosed elements {self.stack}")
        if not self.charset:
            self.problems.append("no <meta charset=\"utf-8\">")
        self.text = re.sub(r"\s+", " ", "".join(self.parts))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--documents", required=True)
    ap.add_argument("--source", required=True)
    ap.add_argument("--query", required=True)
    ap.add_argument("--runner")
    ap.add_argument("--weasyprint", required=True)
    ap.add_argument("--epoch", required=True)
    ap.add_argument("--version", required=True)
    ap.add_argument("--report")
    ap.add_argument("-k", dest="only", default="")
    a = ap.parse_args()

    checks = Checks(a)
    helpers = ("read", "tool", "guide_source", "screenshots")
    names = [n for n in vars(Checks) if not n.startswith("_") and n not in helpers and a.only in n]
    return run_cases("Documents", [(name, getattr(checks, name)) for name in names], a.report)


if __name__ == "__main__":
    sys.exit(main())
