#!/usr/bin/env python3
"""Every folder the README's layout names exists, and the build document it
links to is there.

usage: readme_layout.py <source dir>

A bullet of the layout names its folders in backticks; a name that is no
folder from the top is read below a folder named earlier in the same bullet
(`pawns/` ... `core/` is pawns/core/). `<feature>` stands for any one folder.
"""
import os
import re
import sys


def main():
    top = sys.argv[1]
    with open(os.path.join(top, "README.md"), encoding="utf-8") as f:
        readme = f.read()
    failures = []
    for link in re.findall(r"\]\(([^)#]+)\)", readme):
        if not link.startswith("http") and not os.path.exists(os.path.join(top, link)):
            failures.append("linked, missing: " + link)
    section = re.search(r"^## Layout\n(.*?)(?=^## )", readme, re.S | re.M)
    if not section:
        failures.append("no Layout section")
        section_text = ""
    else:
        section_text = section.group(1)
    named = 0
    for bullet in re.findall(r"^- (.*)$", section_text, re.M):
        bases = []
        for name in re.findall(r"`([^`]+/)`", bullet):
            named += 1
            if "<feature>" in name:
                name = name.split("<feature>")[0]
                where = os.path.join(top, name)
                if not os.path.isdir(where) or not any(os.path.isdir(os.path.join(where, d)) for d in os.listdir(where)):
                    failures.append("no feature folder in " + name)
            found = [b for b in [""] + bases if os.path.isdir(os.path.join(top, b, name))]
            if not found:
                failures.append("named, missing: " + name)
            elif not found[0]:
                bases.insert(0, name)
    if named < 20:
        failures.append("only %d folders named in the layout" % named)
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
