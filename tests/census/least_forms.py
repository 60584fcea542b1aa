#!/usr/bin/env python3
"""The client's own code holds no least form that the list does not name.

least_forms.py <source> [--write]: scans the client's folders for the shapes a
least form leaves (an override or a virtual with an empty body, an empty
listener or subscription, a class or member marked as a least form) and
compares them with least_forms.txt beside this script. Each line there is
"<file> <name> | <why>", the why being the issue that completes it, or
"empty by design" where the behaviour is to do nothing. A shape the list does
not name fails, and so does a line whose shape is gone: the list only
shrinks. --write prints the current shapes in the list's form.
"""
import os
import re
import sys

FOLDERS = ["framework", "shell", "net", "state", "arena_sim", "pawns", "presentation", "world", "ui", "startup",
           "tools", "apps"]
SHAPES = [
    # void Name(...) override {}   /  virtual void Name(...) {}
    re.compile(r"\b(\w+)\s*\([^;{}()]*(?:\([^()]*\)[^;{}()]*)*\)\s*(?:const\s*)?(?:noexcept\s*)?override\s*\{\s*\}"),
    re.compile(r"\bvirtual\s+void\s+(\w+)\s*\([^;{}]*\)\s*(?:const\s*)?\{\s*\}"),
    # .AddListener([...] {}) / .Subscribe([...](...) {})
    re.compile(r"\.(AddListener|Subscribe)\(\s*\[[^\]]*\]\s*(?:\([^)]*\))?\s*\{\s*\}\s*\)"),
    # a mark left by hand
    re.compile(r"//.*\bleast form\b.*?(\w+)?$", re.IGNORECASE | re.MULTILINE),
]


CLASS = re.compile(r"^\s*(?:class|struct)\s+(?:\w+\s+)?(\w+)\b[^;]*$", re.MULTILINE)
SEAM = re.compile(r"^(I[A-Z]\w*|\w*(Services|Ops|Seams))$")
OVERRIDE = re.compile(r"\b(\w+)\s*\([^;{}]*\)\s*(?:const\s*)?(?:noexcept\s*)?override\b(?!\s*\{\s*\})")
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.DOTALL)


def uncommented(text):
    # A comment's parenthesis would hide the override that follows it.
    return COMMENT.sub(lambda m: "\n" * m.group(0).count("\n"), text)


def sources(source):
    for folder in FOLDERS:
        for dirpath, _, files in os.walk(os.path.join(source, folder)):
            for f in files:
                if f.endswith((".h", ".cpp")):
                    path = os.path.join(dirpath, f)
                    with open(path, encoding="utf-8") as fh:
                        yield os.path.relpath(path, source), fh.read()


def shapes(source):
    found = set()
    # An empty virtual that some class overrides with a body is a default, not a least form.
    overridden = {m.group(1) for _, text in sources(source) for m in OVERRIDE.finditer(uncommented(text))}
    for folder in FOLDERS:
        root = os.path.join(source, folder)
        for dirpath, _, files in os.walk(root):
            for f in files:
                if not f.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, f)
                rel = os.path.relpath(path, source)
                with open(path, encoding="utf-8") as fh:
                    text = fh.read()
                classes = [(m.start(), m.group(1)) for m in CLASS.finditer(text)]
                for shape in SHAPES:
                    for m in shape.finditer(text):
                        name = m.group(1) or "mark"
                        owner = next((c for at, c in reversed(classes) if at < m.start()), "")
                        # A seam's neutral default: the seam census checks what answers it.
                        if SEAM.match(owner) and shape is not SHAPES[2]:
                            continue
                        if shape is SHAPES[1] and name in overridden:
                            continue
                        line = text.count("\n", 0, m.start()) + 1
                        found.add((rel, name, line))
    return found


def main():
    source = sys.argv[1]
    here = os.path.dirname(os.path.abspath(__file__))
    current = {}
    for rel, name, line in shapes(source):
        current.setdefault((rel, name), []).append(line)
    if "--write" in sys.argv:
        for rel, name in sorted(current):
            print(f"{rel} {name} | ")
        return 0
    listed = {}
    with open(os.path.join(here, "least_forms.txt"), encoding="utf-8") as fh:
        for n, raw in enumerate(fh, 1):
            text = raw.strip()
            if not text or text.startswith("#"):
                continue
            where, _, why = text.partition("|")
            parts = where.split()
            if len(parts) != 2 or not why.strip():
                print(f"least_forms.txt:{n}: want '<file> <name> | <why>': {text}")
                return 1
            listed[(parts[0], parts[1])] = why.strip()
    failures = 0
    for key in sorted(set(current) - set(listed)):
        lines = ",".join(str(x) for x in sorted(current[key]))
        print(f"not on the list: {key[0]}:{lines} {key[1]} (an empty body: build it, or list it with its issue)")
        failures += 1
    for key in sorted(set(listed) - set(current)):
        print(f"listed but gone: {key[0]} {key[1]} ({listed[key]}): take it off the list")
        failures += 1
    print(f"{len(current)} shapes, {len(listed)} listed, {failures} faults")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
