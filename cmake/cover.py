#!/usr/bin/env python3
"""What the client's own runs execute: ./vorn cover.

    python3 cmake/cover.py <tree>            # the runs, then the report
    python3 cmake/cover.py <tree> --report   # the report of the profiles there

<tree> is configured with -DVORN_COVERAGE=ON (./vorn cover configures and
builds build-cover/). The client's own runs are every road ./vorn run plays to
its end, each against the local server set (whose process is not counted),
and the e2e programs but the censuses that open every window or build every
template themselves; they make <tree>/client.profdata. The unit and screen
tests (every other ctest test) make <tree>/tests.profdata. Each run writes its
raw profile into a folder of its own, merged into the profile once the run is
done and deleted; processes of one program running together merge into one
raw file (LLVM_PROFILE_FILE's %m). A program of the tree given no
LLVM_PROFILE_FILE writes no profile.

The report counts every function compiled into the client's own units, entered
or not (the objects' coverage mapping; the tree links without dropping or
folding code), its entries by name from the profile (llvm-cov would leave out
a function whose profile record it finds mismatched): template instantiations
of one function count as one, as
llvm-cov counts them. It writes
  functions.tsv  ENTRIES<TAB>FILE<TAB>DEMANGLED NAME, a line a function
  shares.txt     the share of functions entered per top folder and per
                 ui/screens/<feature>/ (also printed)
  unrun.txt      FILE:LINE NAME of every function never entered, followed by
                 "<TAB>tested, never live" where the tests enter it
Files are named from the source folder; generated code (the build tree's gen/),
tests/ and third-party headers are left out.
"""
import argparse
import collections
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

# The client's folders, lowest layer first (CMakeLists.txt's VORN_LAYERS).
CLIENT_FOLDERS = ("runtime", "engine", "rx", "framework", "messages", "tables", "shell", "net", "state",
                  "arena_sim", "pawns", "presentation", "world", "ui", "startup", "tools", "apps")

# Every road ./vorn run plays to its end: (scenario, road option, limit in seconds). The limits are the
# whole run's, above ./vorn run's own: an instrumented client on a shared machine is slower.
ROADS = [
    ("existing-family", "", 180), ("new-account", "", 180),
    ("field", "--to-field", 300), ("field-portal", "--to-field", 300), ("field-reconnect", "--to-field", 300),
    ("field-refused", "--to-field", 300), ("field-absurd", "--to-field", 300), ("field-hostile", "--to-field", 300),
    ("day", "--day", 600), ("day-refusals", "--day", 600), ("day-reconnect", "--day", 600),
    ("day-lost-reply", "--day", 600),
]

# The e2e programs' tests (their labels start e2e_), less what ./vorn run plays apart (vorn_run) and the
# censuses that open every window or build every template by name, which no player's route does, and the
# reachability census, which boots the client only for its window list and reads the routes the others record.
# Every run below passes -FA: a selected test's fixtures would otherwise pull their set-up tests in (the
# reachability census pulls in every road case of three programs), into a folder that is not theirs.
E2E_LABELS = "^e2e_"
E2E_LEFT_OUT = r"^(window_census|window_reach|TemplateCensus|TabSetCensus)\."
# The unit and screen tests: the rest (the window census's own label is e2e).
TESTS_LEFT_OUT_LABELS = r"^e2e|^vorn_run$"

TESTED = "tested, never live"
UNIQUE_SUFFIX = re.compile(r" \(\.__uniq\.\d+\)")
ABI_TAG = re.compile(r"\[abi:[^\]]*\]")
LOCAL_NAME = re.compile(r"^(.*\.(?:cpp|cc|cxx|c|h|hpp|inc)):(.+)$")


def client_file(path, source, tree):
    """The path from the source folder of a file of the client's folders, else None; the coverage mapping names
    files from the tree, where every unit compiles."""
    rel = os.path.relpath(os.path.normpath(os.path.join(tree, path)), source)
    top = rel.split(os.sep, 1)[0]
    return rel if top in CLIENT_FOLDERS and os.sep in rel else None


def template_free(name):
    """The name without its template arguments: instantiations of one function share it."""
    prev = None
    while prev != name:
        prev, name = name, re.sub(r"<[^<>]*>", "", name)
    return name


def group(records, source, tree, demangled):
    """The client's functions from llvm-cov export's function records.

    records: (mangled name, entries, [file names], [regions]); demangled: mangled -> readable.
    Returns {(file, line, column, name without template arguments): [entries, file, line, name]}; a
    record seen in several objects counts once, instantiations of a function add up.
    """
    seen = {}
    for mangled, count, files, regions in records:
        first = next((r for r in regions if r[5] == 0), None)
        if first is None or not files:
            continue
        rel = client_file(files[0], source, tree)
        if rel is None:
            continue
        name = demangled.get(mangled, mangled)
        key = (rel, first[0], first[1], template_free(name))
        by_name = seen.setdefault(key, {})
        by_name[mangled] = max(by_name.get(mangled, 0), count)
    out = {}
    for key, by_name in seen.items():
        first = min(by_name)
        out[key] = [sum(by_name.values()), key[0], key[1], demangled.get(first, first)]
    return out


def area(rel):
    """The folder a function's file counts under: its top folder, ui/screens/<feature>/ apart."""
    parts = rel.split(os.sep)
    if parts[:2] == ["ui", "screens"] and len(parts) > 3:
        return "ui/screens/" + parts[2] + "/"
    return parts[0] + "/"


def shares(functions):
    """Lines of 'FOLDER ENTERED/COUNT (PERCENT)', the top folders first, then ui/screens' features, then the total."""
    tops, features = collections.defaultdict(lambda: [0, 0]), collections.defaultdict(lambda: [0, 0])
    for count, rel, _, _ in functions:
        for table, key in ((tops, rel.split(os.sep)[0] + "/"), (features, area(rel))):
            if table is features and not key.startswith("ui/screens/"):
                continue
            table[key][0] += count > 0
            table[key][1] += 1

    def line(name, entered, total):
        return f"{name:<32} {entered:>6}/{total:<6} {100.0 * entered / max(total, 1):5.1f} %"

    lines = [line(f + "/", *tops[f + "/"]) for f in CLIENT_FOLDERS if f + "/" in tops]
    lines += [line(k, *features[k]) for k in sorted(features)]
    entered = sum(1 for f in functions if f[0] > 0)
    lines.append(line("all", entered, len(functions)))
    return lines


def tsv(functions):
    return [f"{count}\t{rel}\t{name}" for count, rel, _, name in sorted(functions, key=lambda f: (f[1], f[2], f[3]))]


def unrun(functions, tested):
    """FILE:LINE NAME of each function never entered; tested: the keys the tests enter."""
    out = []
    for key, (count, rel, line, name) in sorted(functions.items(), key=lambda kv: (kv[1][1], kv[1][2], kv[1][3])):
        if count == 0:
            out.append(f"{rel}:{line} {name}" + (f"\t{TESTED}" if key in tested else ""))
    return out


# ---- the runs


class Merger:
    """Merges finished raw profiles into one indexed profile and deletes them."""

    def __init__(self, profdata):
        self.profdata = profdata
        self.lock = threading.Lock()
        if os.path.exists(profdata):
            os.remove(profdata)

    def merge_folder(self, folder):
        raws = sorted(os.path.join(folder, f) for f in os.listdir(folder) if f.endswith(".profraw"))
        with self.lock:
            if raws:
                inputs = ([self.profdata] if os.path.exists(self.profdata) else []) + raws
                # sparse: a function never entered is left out of the profile, and llvm-cov counts it 0
                subprocess.run(["llvm-profdata", "merge", "-sparse", "-o", self.profdata + ".new"] + inputs,
                               check=True)
                os.replace(self.profdata + ".new", self.profdata)
            shutil.rmtree(folder, ignore_errors=True)
        return len(raws)


def play_road(tree, source, raw, merger, road):
    scenario, option, seconds = road
    folder = os.path.join(raw, "road-" + scenario)
    os.makedirs(folder, exist_ok=True)
    env = dict(os.environ, LLVM_PROFILE_FILE=os.path.join(folder, "%m.profraw"),
               VORN_TESTWORLD_PROFILE_FILE="/dev/null")
    start = time.monotonic()
    run = subprocess.run(["bash", "tests/fixtures/peers/set/run_road.sh", tree, scenario, "", "", "", "", str(seconds),
                          option, ""], cwd=source, env=env, capture_output=True, text=True)
    took = time.monotonic() - start
    merger.merge_folder(folder)
    summary = [l for l in run.stdout.splitlines() if l.startswith("vorn: summary:")]
    if run.returncode != 0:
        return f"road {scenario} FAILED (exit {run.returncode}, {took:.0f} s):\n" + run.stdout[-3000:] + run.stderr[-2000:]
    return f"road {scenario} ({took:.0f} s): " + (summary[-1] if summary else "no summary")


def run_ctest(tree, folder, args, jobs, quiet=False):
    os.makedirs(folder, exist_ok=True)
    env = dict(os.environ, LLVM_PROFILE_FILE=os.path.join(folder, "%m.profraw"))
    # ./vorn cover writes the tests' resources as ./vorn test does (two core slots a core, memory in 100 MB
    # slots), and ctest runs as many as they leave room for
    spec = os.path.join(tree, "Testing", "vorn-resources.json")
    resources = ["-j", str(2 * jobs), "--resource-spec-file", spec] if os.path.exists(spec) else ["-j", str(jobs)]
    cmd = ["ctest", "--test-dir", tree, "--output-on-failure", "--no-tests=error", "-FA", ".*"] + resources + args
    print("cover: " + (" ".join(cmd) if not quiet else " ".join(cmd)[:200] + " ..."), flush=True)
    return subprocess.run(cmd, env=env).returncode


def runs(tree, source, jobs, road_jobs, which):
    raw = os.path.join(tree, "cover-raw")
    shutil.rmtree(raw, ignore_errors=True)
    os.makedirs(raw)
    failures = 0
    if "client" in which:
        failures += client_runs(tree, source, raw, jobs, road_jobs)
    if "tests" in which:
        failures += test_runs(tree, raw, jobs)
    shutil.rmtree(raw, ignore_errors=True)
    return failures


def by_program(tree, args):
    """The numbers of the tests ctest selects with args, a list for each program they run, fewest first."""
    listing = subprocess.run(["ctest", "--test-dir", tree, "--show-only=json-v1"] + args, capture_output=True,
                             text=True, check=True)
    everything = json.loads(subprocess.run(["ctest", "--test-dir", tree, "--show-only=json-v1"], capture_output=True,
                                           text=True, check=True).stdout)["tests"]
    number = {t["name"]: i + 1 for i, t in enumerate(everything)}
    programs = collections.defaultdict(list)
    for t in json.loads(listing.stdout)["tests"]:
        command = t.get("command") or ["?"]
        programs[os.path.basename(command[0])].append(number[t["name"]])
    return sorted(programs.values(), key=len)


def test_runs(tree, raw, jobs):
    """The unit and screen tests, a few programs at a time: every process of one program merges into one raw
    profile (%m), and a program's file is merged and deleted once its tests are done."""
    start = time.monotonic()
    tests = Merger(os.path.join(tree, "tests.profdata"))
    failures = 0
    groups = by_program(tree, ["-LE", TESTS_LEFT_OUT_LABELS])
    batch = []
    for i, numbers in enumerate(groups):
        batch += numbers
        if len(batch) < 40 and i + 1 < len(groups):
            continue
        folder = os.path.join(raw, "tests")
        status = run_ctest(tree, folder, ["-I", "0,0,0," + ",".join(map(str, sorted(batch)))], jobs, quiet=True)
        tests.merge_folder(folder)
        failures += status != 0
        batch = []
    print(f"cover: the unit and screen tests in {time.monotonic() - start:.0f} s ({failures} ctest runs failed)",
          flush=True)
    return failures


def client_runs(tree, source, raw, jobs, road_jobs):
    failures = 0
    client = Merger(os.path.join(tree, "client.profdata"))
    start = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(road_jobs) as pool:
        for line in pool.map(lambda r: play_road(tree, source, raw, client, r), ROADS):
            print("cover: " + line, flush=True)
            failures += " FAILED " in line
    print(f"cover: the {len(ROADS)} roads in {time.monotonic() - start:.0f} s", flush=True)
    start = time.monotonic()
    # One program at a time, each into a folder of its own: two programs built from the same instrumented
    # libraries share a raw profile's name (%m is the libraries' signature), and the second one's processes
    # cannot merge into the first one's file: their counts were lost.
    status = 0
    for i, numbers in enumerate(by_program(tree, ["-L", E2E_LABELS, "-LE", "^vorn_run$", "-E", E2E_LEFT_OUT])):
        e2e = os.path.join(raw, f"e2e-{i}")
        status = max(status, run_ctest(tree, e2e, ["-I", "0,0,0," + ",".join(map(str, sorted(numbers)))], jobs))
        client.merge_folder(e2e)
    failures += status != 0
    print(f"cover: the e2e programs in {time.monotonic() - start:.0f} s (ctest exit {status})", flush=True)
    return failures


# ---- the report


def instrumented_objects(tree):
    """The object files compiled with the coverage mapping (compile_commands.json)."""
    with open(os.path.join(tree, "compile_commands.json")) as f:
        commands = json.load(f)
    objects = []
    for c in commands:
        if "-fcoverage-mapping" not in c["command"]:
            continue
        m = re.search(r"\s-o\s+(\S+\.o)(\s|$)", c["command"])  # not the precompiled headers
        if m:
            path = os.path.join(c["directory"], m.group(1))
            if os.path.exists(path):
                objects.append(path)
    return sorted(set(objects))


def export(profdata, objects):
    """(mangled name, entries, files, regions) of every function record of the objects."""
    cmd = ["llvm-cov", "export", "-skip-expansions", "-instr-profile", profdata, objects[0]]
    for o in objects[1:]:
        cmd += ["-object", o]
    with tempfile.TemporaryFile() as out:
        run = subprocess.run(cmd, stdout=out, stderr=subprocess.PIPE, text=True)
        if run.returncode != 0:
            sys.exit(f"cover: llvm-cov export -instr-profile {profdata} failed:\n{run.stderr[-2000:]}")
        # a function whose profile does not match its unit is left out of the count: say so
        for line in run.stderr.splitlines():
            print(f"cover: {os.path.basename(profdata)}: {line}", flush=True)
        out.seek(0)
        data = json.load(out)["data"][0]
    return [(f["name"], f["count"], f["filenames"], f["regions"]) for f in data["functions"]]


def demangle(names):
    plain = []
    for n in names:
        m = LOCAL_NAME.match(n)
        plain.append(m.group(2) if m else n)
    readable = subprocess.run(["llvm-cxxfilt"], input="\n".join(plain) + "\n", capture_output=True, text=True,
                              check=True).stdout.splitlines()
    # the unique suffix of a file-local function's name (-funique-internal-linkage-names) says nothing to a reader,
    # nor does an ABI tag (a std::string result's "[abi:cxx11]"), which is no part of the name in the source
    return {n: ABI_TAG.sub("", UNIQUE_SUFFIX.sub("", r)) for n, r in zip(names, readable)}


def empty_profile(folder):
    text = os.path.join(folder, "empty.proftext")
    open(text, "w").close()
    path = os.path.join(folder, "empty.profdata")
    subprocess.run(["llvm-profdata", "merge", "-o", path, text], check=True)
    return path


def entries(profdata):
    """Entries of every function the profile holds, by name: its first counter, over each of its records."""
    text = subprocess.run(["llvm-profdata", "merge", "-text", profdata, "-o", "-"], capture_output=True, text=True,
                          check=True).stdout
    lines = [l for l in text.splitlines() if not l.startswith("#")]
    counts, i = collections.Counter(), 0
    while i + 2 < len(lines):
        name = lines[i].strip()
        if not name:
            i += 1
            continue
        n = int(lines[i + 2])
        counts[name] += int(lines[i + 3]) if n > 0 else 0
        i += 3 + n
    return counts


def report(tree, source):
    objects = instrumented_objects(tree)
    if not objects:
        sys.exit(f"cover: {tree} has no instrumented objects: configure it with -DVORN_COVERAGE=ON and build it")
    # Every function of the units from their mapping (read against an empty profile, where none is a mismatch and
    # left out), its entries by name from each profile.
    with tempfile.TemporaryDirectory() as tmp:
        records = export(empty_profile(tmp), objects)
    counts = {}
    for which in ("client", "tests"):
        path = os.path.join(tree, which + ".profdata")
        if not os.path.exists(path):
            print(f"cover: no {path}: its runs counted as entering nothing", flush=True)
        counts[which] = entries(path) if os.path.exists(path) else collections.Counter()
    readable = demangle(sorted({r[0] for r in records}))
    client = group([(r[0], counts["client"][r[0]]) + r[2:] for r in records], source, tree, readable)
    tests = group([(r[0], counts["tests"][r[0]]) + r[2:] for r in records], source, tree, readable)
    tested = {key for key, f in tests.items() if f[0] > 0}
    functions = list(client.values())
    lines = shares(functions)
    only_tests = sum(1 for key, f in client.items() if f[0] == 0 and key in tested)
    lines.append(f"{only_tests} functions the tests enter and the client's own runs never do ({TESTED})")
    for name, rows in (("functions.tsv", tsv(functions)), ("unrun.txt", unrun(client, tested)),
                       ("shares.txt", lines)):
        with open(os.path.join(tree, name), "w", encoding="utf-8") as f:
            f.write("".join(r + "\n" for r in rows))
    print("\n".join(lines))
    print(f"cover: {os.path.join(tree, 'functions.tsv')}, unrun.txt, shares.txt; profiles client.profdata, "
          "tests.profdata")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("tree")
    ap.add_argument("--report", action="store_true", help="only the report of the profiles in the tree")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 4, help="tests run at once")
    ap.add_argument("--road-jobs", type=int, default=3, help="roads played at once")
    ap.add_argument("--runs", default="client,tests",
                    help="which runs make their profile again: client (the roads and the e2e programs), tests, "
                         "or both (the default); the other profile stays as it is")
    a = ap.parse_args()
    tree = os.path.abspath(a.tree)
    source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    failures = 0
    start = time.monotonic()
    if not a.report:
        failures = runs(tree, source, a.jobs, a.road_jobs, set(a.runs.split(",")))
    report(tree, source)
    print(f"cover: {time.monotonic() - start:.0f} s", flush=True)
    if failures:
        sys.exit(f"cover: {failures} of the runs failed (above): their functions are missing from the counts")


if __name__ == "__main__":
    main()
