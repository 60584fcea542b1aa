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
"""
import bisect
import os
import subprocess
import sys
import tempfile

ROADS = [("field", "--to-field", 180), ("field-portal", "--to-field", 180), ("day", "--day", 300)]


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


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: text_order.py <tree configured with -DVORN_TEXT_ORDER_RECORD=ON>")
    tree = os.path.abspath(sys.argv[1])
    source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    binary = os.path.join(tree, "apps", "vorn-client")
    starts, names = functions(binary)
    seen, order = set(), []
    for scenario, road, seconds in ROADS:
        with tempfile.TemporaryDirectory() as folder:
            env = dict(os.environ, VORN_TEXT_ORDER_OUT=folder)
            run = subprocess.run(["bash", "tests/fixtures/peers/set/run_road.sh", tree, scenario, "", "", "", "",
                                  str(seconds), road, ""], cwd=source, env=env, capture_output=True, text=True)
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
        print(f"text_order: {scenario}: {len(order)} functions so far")
    out = os.path.join(source, "apps", "vorn-client", "text-order.txt")
    with open(out, "w") as f:
        f.write("\n".join(order) + "\n")
    print(f"text_order: wrote {out}")


if __name__ == "__main__":
    main()
