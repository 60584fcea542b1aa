#!/usr/bin/env python3
"""Registers a GoogleTest program with ctest one test suite to a process
(ctest's include file, written at ctest time as gtest_discover_tests does):
the program's start-up, its fixtures' first set-up and the leak check at
exit are paid once a suite instead of once a case.

usage: gtest_suites.py <program> <working dir> <out .cmake> <time-out s> <property>...
  each property NAME=VALUE is set on every suite's test"""
import subprocess
import sys


def bracket(text):
    return "[==[" + text + "]==]"


def main():
    program, workdir, out, timeout = sys.argv[1:5]
    props = [p.split("=", 1) for p in sys.argv[5:]]
    listing = subprocess.run([program, "--gtest_list_tests"], cwd=workdir, capture_output=True, text=True,
                             timeout=120)
    if listing.returncode != 0:
        sys.exit(f"{program} --gtest_list_tests failed:\n{listing.stdout}{listing.stderr}")
    suites = []
    for line in listing.stdout.splitlines():
        if not line.strip() or line.startswith(" ") or line.startswith("Running main()"):
            continue
        suites.append(line.split("#")[0].strip().rstrip("."))
    lines = []
    for suite in suites:
        lines.append(f"add_test({bracket(suite)} {bracket(program)} {bracket('--gtest_filter=' + suite + '.*')} "
                     "--gtest_also_run_disabled_tests)")
        extra = " ".join(f"{name} {bracket(value)}" for name, value in props)
        lines.append(f"set_tests_properties({bracket(suite)} PROPERTIES WORKING_DIRECTORY {bracket(workdir)} "
                     f"TIMEOUT {timeout} {extra})")
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
