"""The cases of query_e2e.py. Fixtures (tests/data/query): station.json, a small workspace saved for
the station Q9XX (QSOs of Q9XX and of X1ZD, evidence of each kind, a general lookup, the saved event
"Spring EME"); logs and lists to import. Each case gets its own copies of them.

Expected texts are the program's own: message texts by exact text, tables as the desktop program
builds them for the fixture (worked out by hand from the fixture, see the comments)."""

CASES = []
CASES_32BIT = []  # cases of limits that only the 32-bit Windows program meets at sizes quick to test


def case(fn):
    CASES.append((fn.__name__, fn))
    return fn


def case_32bit(fn):
    CASES_32BIT.append((fn.__name__, fn))
    return fn


NOW = "--now=2025-01-01T00:00:00Z"
DX = "Worldwide directory / DX targets"
NEW = "Find New Initials"
VIEWS = ["Worldwide directory / DX targets", "Station QSO log", "Band audit summary",
         "Historical EME stations", "Last import review", "Find New Initials",
         "General callsign lookup (unverified)", "Manage imported directory files"]


def lines(*rows):
    return "".join(r + "\n" for r in rows)


def usage_error(command, message):
    return lines(f"SkyrillQuery {command}: {message}", f'Run "SkyrillQuery {command} --help" for its usage.')


# --- views -------------------------------------------------------------------------------------------

@case
def views_in_selector_order(t):
    t.expect(t.run("views"), 0, lines(*VIEWS), "")
    t.expect(t.run("views", "--edition", "x1zd"), 0, lines(*VIEWS, "SKIM results"), "")
    t.expect(t.run("views", "--edition=standard"), 0, lines(*VIEWS), "")


@case
def usage_errors_exit_2(t):
    cases = [
        (["views", "--edition", "gold"], "views", 'unknown edition "gold"; the editions are standard, x1zd'),
        (["views", "extra"], "views", 'unexpected argument "extra"'),
        (["table", "station.json"], "table", "option --view is required"),
        (["table", "--view", DX], "table", "missing SNAPSHOT"),
        (["table", "station.json", "--view", "Log"], "table",
         'unknown view "Log"; "SkyrillQuery views" lists them'),
        (["table", "station.json", "--view", "SKIM results"], "table",
         '"SKIM results" compares a candidate text: use "SkyrillQuery skim"'),
        (["table", "station.json", "--view", DX, "--band", "10m"], "table",
         'unknown band "10m"; the bands are 50, 70, 144, 222, 432, 902, 1296'),
        (["table", "station.json", "--view", DX, "--status", "Done"], "table",
         'unknown status "Done"; the statuses are All, Worked, Not in imported EME log, Review propagation, '
         "Insufficient EME history, Review log, Non-EME only, Band unknown, Select audit station, "
         "Not in selected period, Review QSO date/time"),
        (["table", "station.json", "--view", DX, "--now", "2025-01-01 00:00"], "table",
         '--now takes a UTC time written YYYY-MM-DDTHH:MM:SSZ, not "2025-01-01 00:00"'),
        (["table", "station.json", "--view", DX, "--now", "9999-01-01T00:00:00Z"], "table",
         '--now must lie between 1678-01-01T00:00:00Z and 2261-12-31T23:59:59Z, not "9999-01-01T00:00:00Z"'),
        (["table", "station.json", "--view", DX, "--now", "0000-01-01T00:00:00Z"], "table",
         '--now must lie between 1678-01-01T00:00:00Z and 2261-12-31T23:59:59Z, not "0000-01-01T00:00:00Z"'),
        (["table", "station.json", "--view", DX, "--format", "xml"], "table",
         'unknown format "xml"; the formats are text, csv'),
        (["table", "station.json", "--view", DX, "--scope", "Today"], "table",
         'unknown scope "Today"; the scopes are All historical data, Selected UTC date, Custom date range, '
         "Since UTC date/time, Operating event"),
        (["table", "station.json", "--view", DX, "--scope", "Operating event", "--event", "Spring EME"], "table",
         "options --scope and --event exclude each other"),
        (["table", "station.json", "--view", DX, "--input", "2024-01-01"], "table",
         "option --input needs --scope"),
        (["table", "station.json", "--view", DX, "--view", NEW], "table", "option --view given twice"),
        (["table", "station.json", "--view"], "table", "option --view needs a value"),
        (["table", "station.json", "--view", DX, "--color"], "table", "unknown option --color"),
        (["table", "station.json", "--view", DX, "--help=yes"], "table", "option --help takes no value"),
    ]
    for args, command, message in cases:
        t.expect(t.run(*args), 2, "", usage_error(command, message))
    r = t.run("frobnicate")
    t.expect(r, 2, "", lines('SkyrillQuery: unknown command "frobnicate"', 'Run "SkyrillQuery --help" for its usage.'))
    r = t.run()
    t.check(r.code == 2 and r.out == b"" and b"Usage: SkyrillQuery COMMAND" in r.err, "no command: help on stderr, 2")


@case
def help_of_every_command(t):
    r = t.run("--help")
    t.expect(r, 0, err="")
    for command in ["views", "table", "import", "directory", "skim"]:
        t.check(f'"SkyrillQuery {command}' in r.text() or f"  {command} " in r.text(), f"{command} listed")
        h = t.run(command, "--help")
        t.expect(h, 0, err="")
        t.check(h.text().startswith(f"Usage: SkyrillQuery {command}"), f"{command} --help:\n{h.text()}")


# --- table -------------------------------------------------------------------------------------------

# Targets of Q9XX with now = 2025-01-01 (cut-off 2022-01-01): Q1AB worked by EME on 144 (2024),
# Q5KL on 432 (2022-05-05, recent), Q6MN on 144 in 2019 (historical); Q3EF only on a band list (undated),
# Q7PR in another log (2024-01-10), Q8QT tagged in 2015, Q4GH tagged without band. Q9XX has EME QSOs on
# 144 and 432, so the targets it has not worked there are "Not in imported EME log".
DX_TEXT = lines(
    "Callsign  MHz  Grid    Evidence                       Status",
    "--------  ---  ------  -----------------------------  -----------------------",
    "Q1AB      144  FN42    Recent dated EME               Worked",
    "Q3EF      144  KP20    Listed band (unverified date)  Not in imported EME log",
    "Q4GH                   Band unknown                   Band unknown",
    "Q5KL      432  KN15    Recent dated EME               Worked",
    "Q6MN      144  IO91    Historical dated EME           Worked",
    "Q7PR      144  =1+2    Recent dated EME               Not in imported EME log",
    "Q8QT      432   JO,20  Historical dated EME           Not in imported EME log",
    "",
    "Worldwide directory / DX targets | All historical data (UTC) | 7 rows | 6 lifetime workspace QSOs | "
    "4 station evidence rows")


@case
def table_text_for_the_station_the_snapshot_was_saved_for(t):
    before = t.fingerprint()
    t.expect(t.run("table", "station.json", "--view", DX, NOW), 0, DX_TEXT, "")
    # The same with the station, band and status given (the station as typed, any letter case).
    t.expect(t.run("table", "station.json", "--view", "find new initials", "--station", " q9xx ", "--band", "2m",
                   NOW), 0, lines(
        "Callsign  MHz  Grid  Evidence                       Status",
        "--------  ---  ----  -----------------------------  -----------------------",
        "Q3EF      144  KP20  Listed band (unverified date)  Not in imported EME log",
        "Q7PR      144  =1+2  Recent dated EME               Not in imported EME log",
        "",
        "Find New Initials | All historical data (UTC) | 2 rows | 6 lifetime workspace QSOs | "
        "4 station evidence rows"), "")
    t.expect(t.run("table", "station.json", "--view", "Station QSO log", "--search", "q1", "--status", "worked"), 0,
             lines("Date UTC  Time UTC  Callsign  MHz  Mode   Propagation  Grid  Status",
                   "--------  --------  --------  ---  -----  -----------  ----  ------",
                   "20240413  120000    Q1AB      144  JT65B  EME          FN42  Worked",
                   "",
                   "Station QSO log | All historical data (UTC) | 1 rows | 6 lifetime workspace QSOs | "
                   "4 station evidence rows"), "")
    t.same(t.fingerprint(), before, "files after reading the snapshot")


@case
def table_csv_is_the_export_file(t):
    # The same files that the desktop program's "Export view CSV" writes for these selections (the
    # unit test QueryExport checks the export against them): formula guard, quoting, context columns.
    for name, args in [
        ("dx-targets.csv", ["--view", DX]),
        ("new-initials-spring.csv", ["--view", NEW, "--band", "144", "--event", "Spring EME"]),
        ("historical.csv", ["--view", "Historical EME stations", "--scope", "Selected UTC date",
                            "--input", "2024-04-13"]),
        ("sources.csv", ["--view", "Manage imported directory files"]),
    ]:
        t.expect(t.run("table", "station.json", NOW, "--format", "csv", *args), 0, t.read(name), "")
    # Nothing is shown for "Last import review" of a snapshot just opened: nothing to export.
    t.expect(t.run("table", "station.json", "--view", "Last import review", "--format", "csv"), 0, "", "")


@case
def table_under_a_scope(t):
    band_audit = lines(
        "MHz  QSOs  Unique calls  EME QSOs  Period unique EME calls  Review calls  Non-EME calls  "
        "First-time initials  Unique EME grids  Unplaced QSOs  Lifetime unique EME calls",
        "---  ----  ------------  --------  -----------------------  ------------  -------------  "
        "-------------------  ----------------  -------------  -------------------------",
        "144  1     1             1         1                        0             0              "
        "1                    1                 0              2",
        "",
        "Band audit summary | Custom date range (UTC) | 1 rows | 6 lifetime workspace QSOs | 4 station evidence rows")
    t.expect(t.run("table", "station.json", "--view", "Band audit summary", "--band", "144", "--scope",
                   "Custom date range", "--input", "2024-04-13 / 2024-04-14", NOW), 0, band_audit, "")
    # A saved event, named in any letter case; an event typed in place is the same scope.
    spring = lines(
        "Callsign  MHz  Grid  Evidence                       Lifetime status          Selected scope status",
        "--------  ---  ----  -----------------------------  -----------------------  ----------------------",
        "Q3EF      144  KP20  Listed band (unverified date)  Not in imported EME log  Not in selected period",
        "Q6MN      144  IO91  Historical dated EME           Worked                   Not in selected period",
        "Q7PR      144  =1+2  Recent dated EME               Not in imported EME log  Not in selected period",
        "",
        "Find New Initials | Spring EME (UTC) | 3 rows | 6 lifetime workspace QSOs | 4 station evidence rows")
    t.expect(t.run("table", "station.json", "--view", NEW, "--band", "144", "--event", "spring eme", NOW), 0,
             spring, "")
    t.expect(t.run("table", "station.json", "--view", NEW, "--band", "144", "--scope", "Operating event",
                   "--name", "Spring EME", "--input", "2024-04-13 / 2024-04-14\n2024-05-11", NOW), 0, spring, "")


@case
def table_errors_are_the_programs_own_sentences(t):
    cases = [
        (["--view", NEW], "Enter transmitting station callsign and select a band"),
        (["--view", NEW, "--band", "144", "--station", "nobody"],
         "Enter transmitting station callsign and select a band"),
        (["--view", DX, "--scope", "Selected UTC date", "--input", "2024-04-13T00:00:00Z"],
         "Enter a single UTC date: YYYY-MM-DD"),
        (["--view", DX, "--scope", "Custom date range", "--input", "2024-03-02 / 2024-03-01"],
         "End must not precede start"),
        (["--view", DX, "--scope", "Operating event", "--input", "2024-03-02"], "Enter an event name"),
        (["--view", DX, "--scope", "Since UTC date/time"], "Enter UTC dates or ranges; remove blank lines"),
        (["--view", DX, "--event", "Autumn"], "No saved operating event is named Autumn"),
    ]
    for args, message in cases:
        t.expect(t.run("table", "station.json", *args), 1, "", lines(message))


@case
def table_of_a_bad_snapshot(t):
    t.write("null.json", b"null")
    t.expect(t.run("table", "null.json", "--view", DX), 1, "", lines("Expected a JSON object"))
    t.write("noqsos.json", b'{"Evidence": []}')
    t.expect(t.run("table", "noqsos.json", "--view", DX), 1, "", lines("Missing or invalid QSOs array"))
    r = t.run("table", "missing.json", "--view", DX)
    t.check(r.code == 1 and r.out == b"" and r.errtext().startswith("open missing.json: ")
            and r.errtext().count("\n") == 1, f"missing snapshot: {r.code} {r.errtext()!r}")


@case_32bit
def table_of_a_snapshot_of_more_records_than_memory_holds(t):
    # 64 MiB of empty records: decoded, they would need more than the 32-bit program's address space
    # (and more than its containers can hold). The program's own sentence, never the library's text.
    records = 64 * 1024 * 1024 // 3
    t.write("empty-records.json", b'{"QSOs":[' + b"{}," * (records - 1) + b'{}],"Evidence":[]}')
    t.expect(t.run("table", "empty-records.json", "--view", DX), 1, "",
             lines("Not enough memory to complete the operation"))


@case
def table_text_shows_no_control_characters(t):
    # The lookup row Q8SX has the grid "EM" ESC "[2J" (a terminal command); the CSV keeps it as stored.
    t.expect(t.run("table", "station.json", "--view", "General callsign lookup (unverified)", "--search", "q8"), 0,
             lines("Callsign  Grid    Classification",
                   "--------  ------  ---------------------------",
                   "Q8ST      EM10    General lookup (unverified)",
                   "Q8SX      EM\ufffd[2J  General lookup (unverified)",
                   "",
                   "General callsign lookup (unverified) | 2 rows | 6 lifetime workspace QSOs | "
                   "4 station evidence rows"), "")
    t.expect(t.run("table", "station.json", "--view", "General callsign lookup (unverified)", "--search", "em1",
                   "--format", "csv"), 0,
             lines("Callsign,Grid,Classification", "Q8ST,EM10,General lookup (unverified)"), "")


# --- skim --------------------------------------------------------------------------------------------

# skim.txt against X1ZD on 144 (X1ZD worked Q1AB by EME on 2024-04-13 and Q6MN in 2019): lines Q1AB
# (unique), "q1ab 599" (duplicate: 599 is no callsign), X1ZD (rejected), "X1ZD Q3EF" (ambiguous),
# JO20 (rejected: a grid), Q6MN/P (unique, another station than Q6MN), a comment, a blank line and
# Q7PR (unique). X1ZD has EME QSOs on 144, so the two it never worked are "Not in imported EME log".
SKIM_DONE = lines("SKIM complete: 3 unique, 2 needed, 1 worked, 0 review, 0 insufficient.",
                  "1 duplicates, 1 ambiguous, 2 rejected.")
SPRING = "Spring EME | UTC: 2024-04-13 / 2024-04-14; 2024-05-11"


@case
def skim_needed_only(t):
    before = t.fingerprint()
    t.expect(t.run("skim", "station.json", "--text", "skim.txt", "--band", "144", NOW), 0, lines(
        "Callsign  MHz  Lifetime status          Selected scope status",
        "--------  ---  -----------------------  -----------------------",
        "Q6MN/P    144  Not in imported EME log  Not in imported EME log",
        "Q7PR      144  Not in imported EME log  Not in imported EME log",
        "",
        "SKIM | 144 MHz | All historical data | 2 needed, 1 worked, 0 review, 0 insufficient | 2 displayed",
        "") + SKIM_DONE + lines("All historical data"), "")
    t.same(t.fingerprint(), before, "files after a comparison")


@case
def skim_all_classifications_in_an_event_as_csv(t):
    # In the event, Q1AB was worked inside it; the others are "Not in selected period". Standard output
    # is exactly the export file (X1ZD and the event as context); the closing message goes to stderr.
    t.expect(t.run("skim", "station.json", "--text", "skim.txt", "--band", "2m", "--all", "--event", "Spring EME",
                   "--format", "csv", NOW), 0, lines(
        "Callsign,MHz,Lifetime status,Selected scope status,Comparison station,Comparison scope (UTC)",
        f"Q1AB,144,Worked,Worked,X1ZD,{SPRING}",
        f"Q6MN/P,144,Not in imported EME log,Not in selected period,X1ZD,{SPRING}",
        f"Q7PR,144,Not in imported EME log,Not in selected period,X1ZD,{SPRING}"),
        SKIM_DONE + lines(SPRING))


@case
def skim_errors(t):
    t.expect(t.run("skim", "station.json", "--text", "skim.txt"), 2, "", usage_error("skim", "option --band is required"))
    t.expect(t.run("skim", "station.json", "--band", "144"), 2, "", usage_error("skim", "option --text is required"))
    t.write("long.txt", b"Q1AB\n" + b"Q" * (1048576 + 1) + b"\n")
    t.expect(t.run("skim", "station.json", "--text", "long.txt", "--band", "144"), 1, "",
             lines("Line 2 of the file is too long (more than 1048576 bytes)"))
    t.write("binary.txt", b"Q1AB\x00\x01")
    t.expect(t.run("skim", "station.json", "--text", "binary.txt", "--band", "144"), 1, "",
             lines("Select a plain UTF-8 or UTF-16 text file"))
    t.write("big.txt", b"Q1AB\n" * (8388608 // 5 + 1))
    t.expect(t.run("skim", "station.json", "--text", "big.txt", "--band", "144"), 1, "",
             lines("File must be a regular file within the size limit"))
    t.expect(t.run("skim", "station.json", "--text", "skim.txt", "--band", "144", "--scope", "Selected UTC date",
                   "--input", "2024-02-30"), 1, "", lines(
        "Invalid date \"2024-02-30\": day out of range"))


# --- import ------------------------------------------------------------------------------------------

# station.adi for Q9XX against station.json: record 1 is Q1AB as stored (duplicate, no issue line),
# record 2 the same with the longer grid FN42AB (duplicate, issue), record 3 has no station (new,
# owner assigned), record 4 has a blank propagation (new, not EME), record 5 belongs to Q7ZZ, record 6
# is on 10 m (both rejected).
ADI_PREVIEW = lines(
    "File: station.adi", "Station: Q9XX", "New: 2", "Duplicates: 2", "Rejected: 2",
    "Missing owner assigned to selected station: 1", "Not confirmed EME: 1",
    "Record 2: same contact with compatible grid precision; existing record retained",
    "Record 5: station ownership mismatch",
    "Record 6: invalid callsign or band")


@case
def import_preview_writes_nothing(t):
    before = t.fingerprint()
    t.expect(t.run("import", "station.json", "--adif", "station.adi", "--station", "q9xx"), 0, ADI_PREVIEW, "")
    t.same(t.fingerprint(), before, "files after a preview")


@case
def import_with_out_writes_a_new_snapshot(t):
    t.expect(t.run("import", "station.json", "--adif", "station.adi", "--station", "Q9XX", "--out", "after.json"), 0,
             ADI_PREVIEW + lines("Import complete: 2 added, 2 duplicates, 2 rejected. Save snapshot to retain changes.",
                                 "Snapshot saved. Original files unchanged.", "after.json"), "")
    # The new snapshot holds the two new QSOs; importing the same log into it again adds nothing.
    t.expect(t.run("import", "after.json", "--adif", "station.adi", "--station", "Q9XX"), 0, lines(
        "File: station.adi", "Station: Q9XX", "New: 0", "Duplicates: 4", "Rejected: 2",
        "Missing owner assigned to selected station: 0", "Not confirmed EME: 0",
        "Record 2: same contact with compatible grid precision; existing record retained",
        "Record 5: station ownership mismatch", "Record 6: invalid callsign or band"), "")
    r = t.run("table", "after.json", "--view", "Station QSO log", "--search", "Q9", "--format", "csv")
    t.expect(r, 0, lines("Date UTC,Time UTC,Callsign,MHz,Mode,Propagation,Grid,Status,Comparison station,"
                         "Comparison scope (UTC)",
                         "20240501,210000,Q9AA,432,Q65,EME,,Worked,Q9XX,All historical data",
                         "20240502,220000,Q9BB,144,CW,,,Review log,Q9XX,All historical data"), "")


@case
def import_never_replaces_a_file(t):
    t.write("taken.json", b"keep me")
    before = t.fingerprint()
    r = t.run("import", "station.json", "--adif", "station.adi", "--station", "Q9XX", "--out", "taken.json")
    t.check(r.code == 1 and r.out == ADI_PREVIEW.encode() and r.errtext().startswith("create taken.json: ")
            and r.errtext().count("\n") == 1, f"existing --out: {r.code} {r.errtext()!r}")
    t.same(t.fingerprint(), before, "files after a refused --out")
    t.expect(t.run("import", "station.json", "--adif", "station.adi", "--station", "Q9XX", "--out", "after.txt"), 1,
             ADI_PREVIEW, lines("Use a new .json filename"))
    t.same(t.fingerprint(), before, "files after a refused --out")


@case
def import_cabrillo_into_a_new_workspace(t):
    # contest.log: two grid-exchange QSOs and one with a signal report as the sent exchange (rejected).
    # Without --eme the new contacts stay unverified; with it they are EME.
    def preview(not_eme):
        return lines("File: contest.log", "Station: Q9XX", "New: 2", "Duplicates: 0", "Rejected: 1",
                     "Missing owner assigned to selected station: 0", f"Not confirmed EME: {not_eme}",
                     "Record 3: invalid callsign or band")
    t.expect(t.run("import", "--new", "--cabrillo", "contest.log", "--station", "Q9XX"), 0, preview(2), "")
    t.expect(t.run("import", "--new", "--cabrillo", "contest.log", "--eme", "--station", "Q9XX", "--out", "new.json"),
             0, preview(0) + lines("Import complete: 2 added, 0 duplicates, 1 rejected. Save snapshot to retain changes.",
                                   "Snapshot saved. Original files unchanged.", "new.json"), "")
    t.expect(t.run("table", "new.json", "--view", "Station QSO log", "--format", "csv"), 0, lines(
        "Date UTC,Time UTC,Callsign,MHz,Mode,Propagation,Grid,Status,Comparison station,Comparison scope (UTC)",
        "20240413,130000,Q2CD,144,DG,EME,JO20,Worked,Q9XX,All historical data",
        "20240414,010000,Q5KL,432,DG,EME,KN15,Worked,Q9XX,All historical data"), "")


@case
def import_errors(t):
    cases = [
        (["station.json", "--adif", "station.adi"], "option --station is required"),
        (["station.json", "--station", "Q9XX"], "option --adif or --cabrillo is required"),
        (["station.json", "--adif", "a", "--cabrillo", "b", "--station", "Q9XX"],
         "options --adif and --cabrillo exclude each other"),
        (["station.json", "--adif", "station.adi", "--eme", "--station", "Q9XX"], "option --eme needs --cabrillo"),
        (["--new", "station.json", "--adif", "station.adi", "--station", "Q9XX"], 'unexpected argument "station.json"'),
        (["--adif", "station.adi", "--station", "Q9XX"], "missing SNAPSHOT or --new"),
    ]
    for args, message in cases:
        t.expect(t.run("import", *args), 2, "", usage_error("import", message))
    t.expect(t.run("import", "station.json", "--adif", "station.adi", "--station", "nobody"), 1, "",
             lines("Enter a valid transmitting station callsign"))
    t.expect(t.run("import", "station.json", "--adif", "contest.log", "--station", "Q9XX"), 1, "",
             lines("No complete ADIF records"))
    t.expect(t.run("import", "station.json", "--cabrillo", "station.adi", "--station", "Q9XX"), 1, "",
             lines("Cabrillo requires valid CALLSIGN, grid-exchange QSO records and END-OF-LOG"))
    t.write("huge.adi", b" " * (8388608 + 1))
    t.expect(t.run("import", "station.json", "--adif", "huge.adi", "--station", "Q9XX"), 1, "",
             lines("File must be a regular file within the size limit"))


@case
def error_lines_show_control_characters_escaped(t):
    # A field name holding ESC "[31m" (a terminal command) is named in the error with the ESC written out.
    t.write("esc.adi", b"<CALL:4>Q1AB <X\x1b[31m:1>a <x\x1b[31m:1>b <EOR>\n")
    r = t.run("import", "station.json", "--adif", "esc.adi", "--station", "Q9XX")
    t.expect(r, 1, "", lines("Duplicate ADIF field X\\x1B[31M"))
    t.check(b"\x1b" not in r.err, f"a raw ESC on standard error: {r.err!r}")


# --- directory ---------------------------------------------------------------------------------------

@case
def directory_previews_each_kind(t):
    before = t.fingerprint()
    cases = [
        # bands.txt on 144: Q3EF (its source differs from the stored row's, so new), q1xy (new),
        # Q3EF again (duplicate), FN42 (no callsign) and three fields (both rejected), Q2ZZ (new).
        (["--kind", "bandlist", "--file", "bands.txt", "--band", "2m"],
         "Imported 3 band claims; 1 duplicate; 2 rejected. Save snapshot to retain."),
        # tagged.txt: Q2TA on 2m, Q2TB without band; MS tag and a 10 m band excluded; a repeat dropped.
        (["--kind", "tagged", "--file", "tagged.txt"], "2 new directory evidence records; 0 duplicates; 2 excluded."),
        # lookup.txt: two rows, one line without a grid field excluded.
        (["--kind", "general", "--file", "lookup.txt"], "2 eligible records; 1 excluded."),
        # other.adi (Q7ZZ's log): Q1AB twice on the same day and grid (one row, one duplicate), a TR QSO.
        (["--kind", "adif", "--file", "other.adi"], "1 new directory evidence records; 1 duplicates; 1 excluded."),
        # contest.log taken as another station's log: two QSOs, one with a report as exchange.
        (["--kind", "cabrillo", "--file", "contest.log"], "2 new directory evidence records; 0 duplicates; 1 excluded."),
    ]
    for args, result in cases:
        t.expect(t.run("directory", "station.json", *args), 0, lines(result), "")
    t.same(t.fingerprint(), before, "files after previews")


@case
def directory_with_out(t):
    t.expect(t.run("directory", "station.json", "--kind", "adif", "--file", "other.adi", "--out", "d1.json"), 0,
             lines("1 new directory evidence records; 1 duplicates; 1 excluded.",
                   "Snapshot saved. Original files unchanged.", "d1.json"), "")
    # The same log again adds nothing; the rows are listed as one tracked source more.
    t.expect(t.run("directory", "d1.json", "--kind", "adif", "--file", "other.adi"), 0,
             lines("0 new directory evidence records; 2 duplicates; 1 excluded."), "")
    r = t.run("table", "d1.json", "--view", "Manage imported directory files", "--format", "csv")
    source = "Skyrill:" + __import__("hashlib").sha256(t.read("other.adi")).hexdigest() + ":other.adi"
    t.expect(r, 0, t.read("sources.csv") + f"{source},1\n".encode(), "")
    # A general lookup replaces the stored one; the evidence stays as it was.
    t.expect(t.run("directory", "d1.json", "--kind", "general", "--file", "lookup.txt", "--out", "d2.json"), 0,
             lines("2 eligible records; 1 excluded.", "Snapshot saved. Original files unchanged.", "d2.json"), "")
    t.expect(t.run("table", "d2.json", "--view", "General callsign lookup (unverified)", "--format", "csv"), 0,
             lines("Callsign,Grid,Classification", "Q8ST,EM10,General lookup (unverified)",
                   "Q8SU,EM11,General lookup (unverified)"), "")
    # A band list into a new workspace.
    t.expect(t.run("directory", "--new", "--kind", "bandlist", "--file", "bands.txt", "--band", "1296", "--out",
                   "d3.json"), 0, lines("Imported 3 band claims; 1 duplicate; 2 rejected. Save snapshot to retain.",
                                        "Snapshot saved. Original files unchanged.", "d3.json"), "")
    t.expect(t.run("table", "d3.json", "--view", DX, "--station", "Q9XX", "--format", "csv", NOW), 0, lines(
        "Callsign,MHz,Grid,Evidence,Status,Comparison station,Comparison scope (UTC)",
        "Q1XY,1296,JO22,Listed band (unverified date),Insufficient EME history,Q9XX,All historical data",
        "Q2ZZ,1296,,Listed band (unverified date),Insufficient EME history,Q9XX,All historical data",
        "Q3EF,1296,KP20,Listed band (unverified date),Insufficient EME history,Q9XX,All historical data"), "")
    t.write("taken.json", b"")
    before = t.fingerprint()
    r = t.run("directory", "station.json", "--kind", "tagged", "--file", "tagged.txt", "--out", "taken.json")
    t.check(r.code == 1 and r.out == b"" and r.errtext().startswith("create taken.json: "),
            f"existing --out: {r.code} {r.errtext()!r}")
    t.same(t.fingerprint(), before, "files after a refused --out")


@case
def directory_errors(t):
    cases = [
        (["station.json", "--file", "bands.txt"], "option --kind is required"),
        (["station.json", "--kind", "bandlist"], "option --file is required"),
        (["station.json", "--kind", "bandlist", "--file", "bands.txt"], "option --band is required"),
        (["station.json", "--kind", "tagged", "--file", "tagged.txt", "--band", "144"],
         "option --band is only for --kind bandlist"),
        (["station.json", "--kind", "call3", "--file", "tagged.txt"],
         'unknown kind "call3"; the kinds are bandlist, tagged, general, adif, cabrillo'),
    ]
    for args, message in cases:
        t.expect(t.run("directory", *args), 2, "", usage_error("directory", message))
    t.expect(t.run("directory", "station.json", "--kind", "adif", "--file", "bands.txt"), 1, "",
             lines("No complete ADIF records"))
    t.write("utf16.txt", b"\xff\xfe" + "Q1AB\n".encode("utf-16-le") + b"\x00")
    t.expect(t.run("directory", "station.json", "--kind", "tagged", "--file", "utf16.txt"), 1, "",
             lines("Invalid UTF-16 file"))
    r = t.run("directory", "station.json", "--kind", "tagged", "--file", "absent.txt")
    t.check(r.code == 1 and r.errtext().startswith("open absent.txt: "), f"absent file: {r.errtext()!r}")


@case
def paths_outside_ascii(t):
    # Arguments and file names in UTF-8 natively and UTF-16 on Windows reach the program unchanged.
    t.write("Ströme Ω.adi", t.read("station.adi"))
    r = t.run("import", "station.json", "--adif", "Ströme Ω.adi", "--station", "Q9XX", "--out", "nach Ω.json")
    t.expect(r, 0, ADI_PREVIEW.replace("station.adi", "Ströme Ω.adi") + lines(
        "Import complete: 2 added, 2 duplicates, 2 rejected. Save snapshot to retain changes.",
        "Snapshot saved. Original files unchanged.", "nach Ω.json"), "")
    t.check(len(t.read("nach Ω.json")) > 0, "the new snapshot under its own name")


@case
def csv_of_a_long_table(t):
    # More rows than the program exports at a time: one header record, every row once, in order.
    import json
    letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    qsos, expected = [], ["Date UTC,Time UTC,Callsign,MHz,Mode,Propagation,Grid,Status,Comparison station,"
                          "Comparison scope (UTC)"]
    for i in range(9000):
        call = "Q1" + letters[i // 676 % 26] + letters[i // 26 % 26] + letters[i % 26]
        day = f"{2000 + i // 336:04d}{1 + i // 28 % 12:02d}{1 + i % 28:02d}"  # ascending
        qsos.append({"Call": call, "Band": "144", "Day": day, "UTC": "120000", "Mode": "CW", "Prop": "EME",
                     "Grid": "", "Station": "Q9XX"})
        expected.append(f"{day},120000,{call},144,CW,EME,,Worked,Q9XX,All historical data")
    t.write("long.json", json.dumps({"QSOs": qsos, "Evidence": [], "Profile": "Q9XX"}).encode())
    t.expect(t.run("table", "long.json", "--view", "Station QSO log", "--format", "csv"), 0,
             lines(*expected), "")
