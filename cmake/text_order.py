#!/usr/bin/env python3
"""Writes apps/vorn-client/text-order.txt, the order in which the optimised
link lays out the client's functions: those its roads run, first called
first, so that the few megabytes of code a run pages in sit together instead
of in a 64 KB page-in beside each function across the whole text.

    cmake -S . -B build-order -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORN_TESTS=ON \\
      -DVORN_TEST_KEYS=ON -DVORN_BENCH=OFF -DVORN_TEXT_ORDER_RECORD=ON \\
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
    ninja -C build-order vorn-client vorn-testworld client_content
    python3 cmake/text_order.py build-order

Each road (the field, the field through the portal, the day) runs against
the local server set; a road that fails ends the script and writes nothing.
A function renamed since the list was written is only laid out anywhere.

    python3 cmake/text_order.py --check build-order [list]

runs the field road alone and fails when the functions it ran that the
committed list (or the given one) leaves out lie in more than LIMIT_WINDOWS
of the text's 64 KB windows: code added since the list was recorded lands
outside the arranged part of the text, and each window it lies in is paged
in whole (./vorn test runs this check).
"""
import bisect
import os
import subprocess
import sys
import tempfile

ROADS = [("field", "--to-field", 180), ("field-portal", "--to-field", 180), ("day", "--day", 300)]
# The 64 KB windows of the text (the kernel maps a file fault's neighbours
# with it) that the field road's functions the list leaves out may lie in: a
# fresh list leaves out none. The share of functions was the measure once,
# but a list that left out 2 % of them cost the road 5 MB: what is left out
# is spread over the whole text, a window for a few functions.
WINDOW = 64 * 1024
LIMIT_WINDOWS = 32


def functions(binary):
    """The program's functions as (sorted start addresses, names)."""
    listing = subprocess.run(["nm", "-n", "--defined-only", binary], capture_output=True, text=True, check=True)
    starts, names = [], []
    for line in listing.stdout.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[1] in "tTwW":
            starts.append(int(fields[0], 16))
            names.append(fields[2])
    return starts, names


def record(source, tree, starts, names, road, where=None):
    """The functions one road ran, first called first; `where` gets each one's start."""
    scenario, flag, seconds = road
    seen, order = set(), []
    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ, VORN_TEXT_ORDER_OUT=folder)
        run = subprocess.run(["bash", "tests/fixtures/peers/set/run_road.sh", tree, scenario, "", "", "", "",
                              str(seconds), flag, ""], cwd=source, env=env, capture_output=True, text=True)
        if run.returncode != 0:
            sys.exit(f"text_order: the {scenario} road failed:\n{run.stdout[-2000:]}{run.stderr[-2000:]}")
        recorded = [f for f in os.listdir(folder) if f.startswith("vorn-client.")]
        if len(recorded) != 1:
            sys.exit(f"text_order: the {scenario} road left {len(recorded)} client records, not one")
        with open(os.path.join(folder, recorded[0])) as entries:
            for line in entries:
                i = bisect.bisect_right(starts, int(line, 16)) - 1
                if i >= 0 and names[i] not in seen:
                    seen.add(names[i])
                    order.append(names[i])
                    if where is not None:
                        where[names[i]] = starts[i]
    return order


def check(source, tree, starts, names, listed):
    with open(listed) as f:
        kept = set(line.strip() for line in f if line.strip())
    where = {}
    ran = record(source, tree, starts, names, ROADS[0], where)
    missing = [name for name in ran if name not in kept]
    windows = len({where[name] // WINDOW for name in missing})
    print(f"text_order: the field road ran {len(ran)} functions; {os.path.relpath(listed, source)} "
          f"leaves out {len(missing)} ({100 * len(missing) / max(len(ran), 1):.1f} %) in {windows} windows "
          f"of 64 KB (at most {LIMIT_WINDOWS})")
    if windows > LIMIT_WINDOWS:
        print("text_order: the list is stale; record it again (cmake/text_order.py). Some left out:")
        for name in missing[:10]:
            print(f"  {name}")
        return 1
    return 0


def main():
    args = sys.argv[1:]
    checking = bool(args) and args[0] == "--check"
    if checking:
        args = args[1:]
    if not (len(args) == 1 or (checking and len(args) == 2)):
        sys.exit("usage: text_order.py [--check] <tree configured with -DVORN_TEXT_ORDER_RECORD=ON> [list]")
    tree = os.path.abspath(args[0])
    source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = os.path.join(source, "apps", "vorn-client", "text-order.txt")
    starts, names = functions(os.path.join(tree, "apps", "vorn-client"))
    if checking:
        return check(source, tree, starts, names, os.path.abspath(args[1]) if len(args) == 2 else out)
    seen, order = set(), []
    for road in ROADS:
        for name in record(source, tree, starts, names, road):
            if name not in seen:
                seen.add(name)
                order.append(name)
        print(f"text_order: {road[0]}: {len(order)} functions so far")
    with open(out, "w") as f:
        f.write("\n".join(order) + "\n")
    print(f"text_order: wrote {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
