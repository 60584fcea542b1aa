#!/usr/bin/env python3
"""The censuses fail on the faults they are for: each runs on a small tree of
its own under fixtures/ with an empty list, and must name exactly these."""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

CASES = [
    # An emptied out-of-class body, one holding only a comment, a hand-over
    # to the base alone, and the empty bodies of the classes that answer a
    # seam (one of them final); not the seam's own neutral defaults.
    ("least_forms.py", "least_forms", [
        "not on the list: pawns/MonsterObjectPawn.cpp:7 MonsterObjectPawn::Init",
        "not on the list: pawns/MonsterObjectPawn.cpp:9 MonsterObjectPawn::Appear",
        "not on the list: pawns/MonsterObjectPawn.h:16 Hide",
        "not on the list: state/FixtureServices.h:13 Walk",
        "not on the list: state/FixtureServices.h:18 Stop",
    ]),
    # An installed owner that lost one override the client calls; not the
    # owner whose base answers it, nor a method nobody calls.
    ("seam_methods.py", "seams", [
        "swallowed: FixtureWorldAnswer answers IFixtureWorld and leaves Teleport on its neutral default",
    ]),
    # A screen that opens the message panel's window itself, in three spellings;
    # not the popups' own open, nor a test's.
    ("message_opens.py", "messages", [
        "ui/screens/ShopWindows.cpp:3: opens the message panel's window directly",
        "ui/screens/ShopWindows.cpp:7: opens the message panel's window directly",
        "ui/screens/ShopWindows.cpp:10: opens the message panel's window directly",
    ]),
]


def main():
    failures = 0
    with tempfile.NamedTemporaryFile("w", suffix=".txt") as empty:
        for script, tree, expected in CASES:
            run = subprocess.run([sys.executable, os.path.join(HERE, script), os.path.join(HERE, "fixtures", tree),
                                  "--list", empty.name], capture_output=True, text=True, timeout=60)
            faults = sorted(line for line in run.stdout.splitlines() if not line[:1].isdigit())
            named = sorted(next((e for e in expected if line.startswith(e)), line) for line in faults)
            if run.returncode == 0 or named != sorted(expected):
                print(f"{script} on fixtures/{tree}: exit {run.returncode}, said:\n{run.stdout}{run.stderr}"
                      f"wanted:\n" + "\n".join(expected))
                failures += 1
    print(f"{len(CASES) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
