#!/usr/bin/env python3
"""Every seam method the client calls reaches a class that does it.

seam_methods.py <source> [--list FILE]: finds every seam interface of the
lower layers (a class named I..., ...Services, ...Ops or ...Seams that derives
from nothing) and its methods with a body of their own (a neutral default).
Every class of the client's own code that answers the seam (derives from it,
at any depth, and has no subclass of its own: the owner a boot installs) must
override each such method that the client's code calls (`.Name(` or
`->Name(`), itself or in a class between it and the seam. A pure method the
compiler checks; this census checks the rest. A gap fails unless
seam_methods.txt beside this script (or FILE) names it: "<Interface>::<Method>
<Owner> | <why>", Owner `*` for a default that is the behaviour of every
owner. A listed gap that is gone fails too: the list only shrinks.
"""
import os
import re
import sys

from census_common import body_end, list_lines

LOWER = ["framework", "shell", "net", "state", "arena_sim", "pawns", "presentation", "world", "ui", "startup",
         "tables"]
CLIENT = LOWER + ["tools", "apps"]

SEAM = re.compile(r"^(I[A-Z]\w*|\w*(Services|Ops|Seams))$")
CLASS = re.compile(r"\b(?:class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?(?:[A-Z_]+_API\s+)?(\w+)(\s+final)?\s*(:[^;{()]*)?\{")
PARAMS = r"\((?:[^;{}()]|\([^()]*\))*\)"
BODIED = re.compile(r"\bvirtual\s[^;{}()]*?\b(\w+)\s*" + PARAMS + r"\s*(?:const\s*)?(?:noexcept\s*)?\{")
OVERRIDE = re.compile(r"\b(\w+)\s*" + PARAMS + r"\s*(?:const\s*)?(?:noexcept\s*)?(?:override|final)\b")
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.DOTALL)
STRING = re.compile(r'"(?:\\.|[^"\\\n])*"')


def clean(text):
    return COMMENT.sub(lambda m: "\n" * m.group(0).count("\n"), STRING.sub('""', text))


def files(source, folders):
    for folder in folders:
        for dirpath, _, names in os.walk(os.path.join(source, folder)):
            for name in sorted(names):
                if name.endswith((".h", ".cpp", ".inc")):
                    path = os.path.join(dirpath, name)
                    with open(path, encoding="utf-8") as fh:
                        yield os.path.relpath(path, source), clean(fh.read())


def top_level(body):
    """The class body with the insides of nested braces left out."""
    out, depth = [], 0
    for ch in body:
        if ch == "{":
            if depth == 0:
                out.append("{")
            depth += 1
        elif ch == "}":
            depth -= 1
            if depth == 0:
                out.append("}")
        elif depth == 0:
            out.append(ch)
    return "".join(out)


def classes(source):
    """Every class of the client's code: name -> list of (file, bases, top-level body)."""
    found = {}
    for rel, text in files(source, CLIENT):
        for m in CLASS.finditer(text):
            end = body_end(text, m.end() - 1)
            bases = []
            if m.group(3):
                for base in re.split(r",(?![^<]*>)", m.group(3)[1:]):
                    words = re.sub(r"<.*", "", base).split()
                    if words:
                        bases.append(words[-1].split("::")[-1])
            found.setdefault(m.group(1), []).append((rel, bases, top_level(text[m.end():end])))
    return found


def census(source):
    """(interface, method, owner) of every gap, and the interfaces read."""
    known = classes(source)
    interfaces = {}
    for name, defs in known.items():
        for rel, bases, body in defs:
            if rel.split("/")[0] in LOWER and SEAM.match(name) and not bases:
                methods = {m.group(1) for m in BODIED.finditer(body)}
                if methods:
                    interfaces.setdefault(name, set()).update(methods)
    called = set()
    call = re.compile(r"(?:\.|->)\s*(\w+)\s*\(")
    for _, text in files(source, CLIENT):
        called.update(call.findall(text))
    subclassed = {base for defs in known.values() for _, bases, _ in defs for base in bases}

    def paths_to(name, interface, seen):
        """The classes from `name` up to the interface, on every path that reaches it."""
        if name == interface:
            return set(), True
        if name in seen or name not in known:
            return set(), False
        on, reached = set(), False
        for _, bases, _ in known[name]:
            for base in bases:
                above, hit = paths_to(base, interface, seen | {name})
                if hit:
                    on |= above
                    reached = True
        if reached:
            on.add(name)
        return on, reached

    gaps = set()
    for interface, methods in interfaces.items():
        for owner in known:
            if owner in subclassed:
                continue
            chain, reached = paths_to(owner, interface, frozenset())
            if not reached:
                continue
            done = {m.group(1) for name in chain for _, _, body in known[name] for m in OVERRIDE.finditer(body)}
            for method in methods & called:
                if method not in done:
                    gaps.add((interface, method, owner))
    return gaps, interfaces


def read_list(path):
    listed = {}
    for parts, why in list_lines(path, "<Interface>::<Method> <Owner> | <why>", lambda parts: "::" in parts[0]):
        interface, method = parts[0].split("::", 1)
        listed[(interface, method, parts[1])] = why
    return listed


def main():
    args = sys.argv[1:]
    source = args[0]
    here = os.path.dirname(os.path.abspath(__file__))
    list_path = args[args.index("--list") + 1] if "--list" in args else os.path.join(here, "seam_methods.txt")
    try:
        listed = read_list(list_path)
    except ValueError as fault:
        print(fault)
        return 1
    gaps, interfaces = census(source)
    failures = 0
    used = set()
    for interface, method, owner in sorted(gaps):
        for key in ((interface, method, owner), (interface, method, "*")):
            if key in listed:
                used.add(key)
                break
        else:
            print(f"swallowed: {owner} answers {interface} and leaves {method} on its neutral default, which the "
                  f"client calls: override it, or make it pure")
            failures += 1
    for key in sorted(set(listed) - used):
        print(f"listed but gone: {key[0]}::{key[1]} {key[2]} ({listed[key]}): take it off the list")
        failures += 1
    methods = sum(len(m) for m in interfaces.values())
    print(f"{len(interfaces)} seam interfaces, {methods} methods with a default, {len(gaps)} gaps, "
          f"{len(listed)} listed, {failures} faults")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
