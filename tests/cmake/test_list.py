"""Checks of the test list itself. Every test names the share of a core it
takes (a resource group), since ./vorn test schedules by it and a test
without one would run as if it took no core. Every test that plays the
client against its peers (the end-to-end programs, the road scripts) also
asks for its memory, and carries its time-out in VORN_TEST_TIMEOUT, from
which the scenario runner and run_road.sh end their real limits early
enough (RUNNER_MARGIN s) that their own failure text, not ctest's bare
"Timeout", ends the test. Usage: test_list.py <ctest> <build dir>"""
import json
import re
import subprocess
import sys

# kRunnerExitMargin of the scenario runner, the margin of run_road.sh
RUNNER_MARGIN = 30
# what a road run needs beyond the margin: the set's start and one stage
LEAST_RUN = 30
ROAD_COMMAND = re.compile(r"/e2e_[a-z_]+_tests$|/road_[a-z_]+_test\.sh$|/run_client\.sh$")


def problems(tests):
    found = []
    for t in tests:
        props = {p["name"]: p["value"] for p in t.get("properties", [])}
        name = t["name"]
        groups = props.get("RESOURCE_GROUPS")
        if not groups:
            found.append(f"{name}: no resource group (VORN_TEST_BUSY or VORN_TEST_WAITING)")
            continue
        if not any(ROAD_COMMAND.search(arg) for arg in t.get("command", [])[:2]):
            continue
        timeout = props.get("TIMEOUT")
        env = dict(e.split("=", 1) for e in props.get("ENVIRONMENT", []) if "=" in e)
        kinds = {r[".type"] for g in groups for r in g["requirements"]}
        if "memory" not in kinds:
            found.append(f"{name}: a client's run without its memory share")
        if timeout is None or timeout < RUNNER_MARGIN + LEAST_RUN:
            found.append(f"{name}: time-out {timeout} leaves no run beyond the {RUNNER_MARGIN} s margin")
        elif env.get("VORN_TEST_TIMEOUT") != str(int(timeout)):
            found.append(f"{name}: VORN_TEST_TIMEOUT {env.get('VORN_TEST_TIMEOUT')} is not its time-out {timeout:g}"
                         " (vorn_road_test_properties)")
    return found


def main():
    listing = subprocess.run([sys.argv[1], "--test-dir", sys.argv[2], "--show-only=json-v1"],
                             check=True, capture_output=True, text=True).stdout
    tests = json.loads(listing)["tests"]
    found = problems(tests)
    if found:
        sys.exit(f"{len(found)} problems in the test list:\n" + "\n".join(found[:30]))
    roads = sum(1 for t in tests if any(ROAD_COMMAND.search(a) for a in t.get("command", [])[:2]))
    print(f"{len(tests)} tests, each in a resource group; {roads} road tests, each with its memory and time-out")


if __name__ == "__main__":
    main()
