#!/usr/bin/env python3
"""The client's own code holds no least form that the list does not name.

least_forms.py <source> [--list FILE] [--write]: scans the client's folders
for the shapes a least form leaves and compares them with least_forms.txt
beside this script (or FILE). The shapes:
  - an override or a virtual with an empty body, in a class or out of it
    (`void MonsterObjectPawn::Init() {}` in a .cpp);
  - a body that holds only comments or a bare `return;`;
  - a body that only calls the base's method of the same name;
  - an empty listener or subscription;
  - a class or member marked as a least form.
A seam interface's own neutral bodies are the seam census's (seam_methods.py);
the classes that answer a seam are read here like any other.
Each line of the list is "<file> <name> | <why>", the why being the issue that
completes it, or "empty by design" where the behaviour is to do nothing. A
shape the list does not name fails, and so does a line whose shape is gone.
The list only shrinks: it holds at most CEILING lines, and a list shorter than
that asks for the ceiling to come down to it. --write prints the current
shapes in the list's form.
"""
import os
import re
import sys

from census_common import body_end, list_lines

# The number of lines the list may hold: lower it as lines come off.
CEILING = 137

FOLDERS = ["framework", "shell", "net", "state", "arena_sim", "pawns", "presentation", "world", "ui", "startup",
           "tools", "apps"]

PARAMS = r"\((?:[^;{}()]|\([^()]*\))*\)"
QUALIFIERS = r"\s*(?:const\s*)?(?:noexcept\s*)?(?:(?:override|final)\s*)*"
# A body with nothing in it once comments are gone, or a bare return.
HOLLOW = r"\{\s*(?:return\s*;\s*)?\}"
SHAPES = [
    # void Name(...) override {}
    ("override", re.compile(r"\b(\w+)\s*" + PARAMS + r"\s*(?:const\s*)?(?:noexcept\s*)?(?:override|final)\s*(?:final\s*)?"
                            + HOLLOW)),
    # virtual void Name(...) {}
    ("virtual", re.compile(r"\bvirtual\s+void\s+(\w+)\s*" + PARAMS + QUALIFIERS + HOLLOW)),
    # void Class::Name(...) {} out of its class (constructors and destructors left out)
    ("out-of-class", re.compile(r"^[ \t]*(?:[\w<][\w:<>,*& \t]*?[\s*&])?(\w+)::(\w+)\s*" + PARAMS + QUALIFIERS + HOLLOW,
                                re.MULTILINE)),
    # a body that only hands the call to the base's method of the same name
    ("base-only", re.compile(r"\b(\w+)\s*" + PARAMS + QUALIFIERS + r"\{\s*(?:return\s+)?(?:\w+::)+(\w+)\s*"
                             r"\((?:[^;{}()]|\([^()]*\))*\)\s*;\s*\}")),
    # .AddListener([...] {}) / .Subscribe([...](...) {})
    ("listener", re.compile(r"\.(AddListener|Subscribe)\(\s*\[[^\]]*\]\s*(?:\([^)]*\))?\s*\{\s*\}\s*\)")),
]
# A method a class declares virtual or as an override.
DECLARED_VIRTUAL = re.compile(r"\bvirtual\s[^;{}()]*?\b(\w+)\s*\(|\b(\w+)\s*" + PARAMS +
                              r"\s*(?:const\s*)?(?:noexcept\s*)?(?:override|final)\b")
# A mark left by hand, read in the text with its comments.
MARK = re.compile(r"//.*\bleast form\b.*?(\w+)?$", re.IGNORECASE | re.MULTILINE)

CLASS = re.compile(r"^\s*(?:template\s*<[^;{}]*>\s*)?(?:class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?(?:[A-Z_]+_API\s+)?"
                   r"(\w+)(\s+final)?\s*(:[^;{]*)?\{", re.MULTILINE)
SEAM = re.compile(r"^(I[A-Z]\w*|\w*(Services|Ops|Seams))$")
OVERRIDE = re.compile(r"\b(\w+)\s*" + PARAMS + r"\s*(?:const\s*)?(?:noexcept\s*)?override\b(?!\s*" + HOLLOW + ")")
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.DOTALL)
STRING = re.compile(r'"(?:\\.|[^"\\\n])*"')


def uncommented(text):
    # A comment's parenthesis would hide the override that follows it; a
    # comment alone in a body leaves it empty. Line numbers stay.
    text = STRING.sub('""', text)
    return COMMENT.sub(lambda m: "\n" * m.group(0).count("\n"), text)


def sources(source):
    for folder in FOLDERS:
        for dirpath, _, files in os.walk(os.path.join(source, folder)):
            for f in sorted(files):
                if f.endswith((".h", ".cpp", ".inc")):
                    path = os.path.join(dirpath, f)
                    with open(path, encoding="utf-8") as fh:
                        yield os.path.relpath(path, source), fh.read()


def classes_of(text):
    """(start, end, name, is_seam_interface) of each class body in the text."""
    found = []
    for m in CLASS.finditer(text):
        end = body_end(text, m.end() - 1)
        # A seam interface declares the seam: it derives from nothing. A class
        # that answers a seam derives from it and is read like any other.
        interface = bool(SEAM.match(m.group(1))) and not m.group(3)
        found.append((m.start(), end, m.group(1), interface))
    return found


def innermost(classes, at):
    best = None
    for start, end, name, interface in classes:
        if start <= at <= end and (best is None or start >= best[0]):
            best = (start, end, name, interface)
    return best


def shapes(source):
    found = set()
    texts = list(sources(source))
    # An empty virtual that some class overrides with a body is a default, not a least form.
    overridden = {m.group(1) for _, text in texts for m in OVERRIDE.finditer(uncommented(text))}
    # Each class's direct bases and its virtual methods, by name.
    bases, virtuals = {}, {}
    for _, text in texts:
        clean = uncommented(text)
        for start, end, name, _ in classes_of(clean):
            for d in DECLARED_VIRTUAL.finditer(clean, start, end):
                virtuals.setdefault(name, set()).add(d.group(1) or d.group(2))
        for m in CLASS.finditer(clean):
            if m.group(3):
                bases.setdefault(m.group(1), set()).update(
                    b.split("::")[-1] for b in re.findall(r"([\w:]+)\s*(?:<[^<>]*>)?\s*(?:,|$)", m.group(3)[1:].strip()))
    for rel, raw in texts:
        text = uncommented(raw)
        classes = classes_of(text)
        for kind, shape in SHAPES:
            for m in shape.finditer(text):
                enclosing = innermost(classes, m.start())
                if kind == "out-of-class":
                    owner, name = m.group(1), m.group(2)
                    # Virtual methods only, as in a class; constructors are no shape.
                    if owner == name or enclosing is not None or name not in virtuals.get(owner, set()):
                        continue
                    name = f"{owner}::{name}"
                elif kind == "base-only":
                    # Only a hand-over to the own class's base; a call to
                    # another class's method of that name does work.
                    qualifier = re.findall(r"(\w+)::", m.group(0)[m.group(0).index("{"):])
                    owner = enclosing[2] if enclosing else None
                    if owner is None:
                        own = re.search(r"(\w+)::$", text[max(0, m.start() - 80):m.start()])
                        owner = own.group(1) if own else None
                    if m.group(1) != m.group(2) or not owner or not qualifier or \
                            qualifier[-1] not in bases.get(owner, set()):
                        continue
                    name = m.group(1)
                else:
                    name = m.group(1)
                # A seam interface's neutral default: the seam census reads those.
                if enclosing and enclosing[3] and kind in ("override", "virtual"):
                    continue
                if kind == "virtual" and name in overridden:
                    continue
                line = text.count("\n", 0, m.start()) + 1
                found.add((rel, name, line))
        for m in MARK.finditer(raw):
            found.add((rel, m.group(1) or "mark", raw.count("\n", 0, m.start()) + 1))
    return found


def read_list(path):
    return {(parts[0], parts[1]): why for parts, why in list_lines(path, "<file> <name> | <why>")}


def main():
    args = sys.argv[1:]
    source = args[0]
    here = os.path.dirname(os.path.abspath(__file__))
    list_path = os.path.join(here, "least_forms.txt")
    ceiling = CEILING
    if "--list" in args:
        list_path = args[args.index("--list") + 1]
        ceiling = None
    current = {}
    for rel, name, line in shapes(source):
        current.setdefault((rel, name), []).append(line)
    if "--write" in args:
        for rel, name in sorted(current):
            print(f"{rel} {name} | ")
        return 0
    try:
        listed = read_list(list_path)
    except ValueError as fault:
        print(fault)
        return 1
    failures = 0
    for key in sorted(set(current) - set(listed)):
        lines = ",".join(str(x) for x in sorted(current[key]))
        print(f"not on the list: {key[0]}:{lines} {key[1]} (an empty body: build it, or list it with its issue)")
        failures += 1
    for key in sorted(set(listed) - set(current)):
        print(f"listed but gone: {key[0]} {key[1]} ({listed[key]}): take it off the list")
        failures += 1
    if ceiling is not None and len(listed) > ceiling:
        print(f"the list holds {len(listed)} lines, more than its ceiling {ceiling}: it only shrinks")
        failures += 1
    elif ceiling is not None and len(listed) < ceiling:
        print(f"the list holds {len(listed)} lines: lower CEILING in least_forms.py from {ceiling} to {len(listed)}")
        failures += 1
    print(f"{len(current)} shapes, {len(listed)} listed, {failures} faults")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
