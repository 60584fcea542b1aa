#!/usr/bin/env python3
"""No co_await expression builds a lambda that copies or a braced temporary.

GCC 12 destroys an aggregate temporary that a co_await expression builds
twice: a lambda (a closure is initialised as an aggregate) or a braced
aggregate passed to an awaited call, even where the callee takes it by value
or converts it (a lambda into a std::function); a captured std::function or
reference count is then freed twice. Temporaries of classes with
constructors of their own (std::string, std::function) are not touched, nor
is a closure that only refers ([&], [this], [&made]): its destructor does
nothing. So such a temporary is named before the co_await and moved in:

    auto done = [self](GameObject* go) { ... };
    co_await CreateAssetAsync<GameObject>(name, std::move(done));

await_temporaries.py <folder>... : every .h and .cpp below the folders (not in
build trees, nor this script's fixture); each
copying lambda or brace inside an awaited expression is printed as
"<file>:<line>: <what>" and the script exits 1. The awaited object itself may
be braced (co_await NextFrame{}), and so may a number (int64_t{1}).
await_temporaries.py --fixture <file>... : the lines found must be exactly
those marked "// found" in each file.
"""
import os
import re
import sys

IDENT = re.compile(r"[A-Za-z0-9_]")
LAMBDA_TAIL = re.compile(r"\s*(?:\(|\{|<|mutable\b|->|noexcept\b|constexpr\b)")
MARK = "// found"
OPAQUE = re.compile(r'//[^\n]*|/\*.*?\*/|\bR"([^(\s]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|(?<!\w)\'(?:\\.|[^\'\\\n])*\'',
                    re.DOTALL)
HEAD = re.compile(r"\b(?:if|while|switch|constexpr)\s*$")
# The engine's awaitables that hold nothing to destroy (engine/Routine.h asserts it).
TRIVIAL_AWAITS = {"NextFrame", "WaitForEndOfFrame", "WaitForSeconds", "WaitForSecondsRealtime"}
NUMBER = re.compile(r"\b(?:bool|char|short|int|long|unsigned|float|double|size_t|u?int(?:8|16|32|64)_t)\s*$")


def copies(captures):
    """Whether a capture list copies anything: all but &, this, &name, &name = ...."""
    parts, depth, part = [], 0, ""
    for c in captures:
        if c in "([{<":
            depth += 1
        elif c in ")]}>":
            depth -= 1
        if c == "," and depth == 0:
            parts.append(part.strip())
            part = ""
        else:
            part += c
    parts.append(part.strip())
    return any(p and p != "this" and not p.startswith("&") for p in parts)


def blank(text):
    """The text with comments, strings and character literals blanked (lines kept)."""
    return OPAQUE.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)


def statement(code, at):
    """(start, end) of the full expression holding the co_await at `at`: back
    to the statement's start or the head of its if or while, on to its end."""
    depth, i = 0, at - 1
    while i >= 0:
        c = code[i]
        if c in ")]":
            depth += 1
        elif c in "([":
            if depth == 0 and c == "(" and HEAD.search(code[max(0, i - 16):i]):
                return i + 1, matching(code, i, len(code))
            depth = max(0, depth - 1)
        elif depth == 0 and c in ";{}":
            break
        i -= 1
    start = i + 1
    depth, i, n = 0, at, len(code)
    while i < n:
        c = code[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            if depth == 0 and c == "}":
                break
            depth -= 1
        elif c == ";" and depth <= 0:
            break
        i += 1
    return start, i


def matching(code, i, end):
    opening, closing = code[i], {"(": ")", "{": "}", "[": "]"}[code[i]]
    depth = 0
    while i < end:
        if code[i] == opening:
            depth += 1
        elif code[i] == closing:
            depth -= 1
            if depth == 0:
                return i
        i += 1
    return end


def temporaries(code, start, end):
    """(offset, what) of each copying lambda and braced temporary in code[start:end]."""
    found = []
    i = start
    while i < end:
        c = code[i]
        if c == "[":
            before = code[start:i].rstrip()
            close = matching(code, i, end)
            if (not before or not (IDENT.match(before[-1]) or before[-1] in ")]")) and close < end and \
                    LAMBDA_TAIL.match(code, close + 1):
                if copies(code[i + 1:close]):
                    found.append((i, "a lambda that copies"))
                body = code.find("{", close, end)
                i = end if body < 0 else matching(code, body, end) + 1
                continue
        if c == "{":
            name = re.search(r"(\w+)\s*$", code[start:i])
            if not NUMBER.search(code[start:i]) and not (name and name.group(1) in TRIVIAL_AWAITS):
                found.append((i, "a braced temporary"))
            i = matching(code, i, end) + 1
            continue
        i += 1
    return found


def scan(text):
    """(line, what) of each temporary the file's co_await expressions build."""
    code = blank(text)
    hits = []
    seen = set()
    for m in re.finditer(r"(?<!operator )\bco_await\b", code):
        start, end = statement(code, m.start())
        for offset, what in temporaries(code, start, end):
            if offset not in seen:
                seen.add(offset)
                hits.append((code.count("\n", 0, offset) + 1, what))
    return sorted(hits)


def files(folders):
    for folder in folders:
        for dirpath, dirs, names in os.walk(folder):
            dirs[:] = sorted(d for d in dirs if not d.startswith(("build", ".")) and d != "node_modules")
            for name in sorted(names):
                if name.endswith((".h", ".cpp")) and not name.startswith("await_temporaries"):
                    yield os.path.join(dirpath, name)


def main(argv):
    if argv[:1] == ["--fixture"]:
        status = 0
        for path in argv[1:]:
            with open(path, encoding="utf-8") as f:
                text = f.read()
            marked = {i + 1 for i, line in enumerate(text.splitlines()) if line.rstrip().endswith(MARK)}
            got = {line for line, _ in scan(text)}
            for line in sorted(marked - got):
                print(f"{path}:{line}: marked but not found")
            for line in sorted(got - marked):
                print(f"{path}:{line}: found but not marked")
            if not marked:
                print(f"{path}: no line marked")
            if marked != got or not marked:
                status = 1
        return status
    status = count = 0
    for path in files(argv):
        with open(path, encoding="utf-8") as f:
            text = f.read()
        for line, what in scan(text):
            print(f"{path}:{line}: {what} inside a co_await expression (GCC 12 destroys it twice): "
                  "name it before the co_await")
            status = 1
        count += 1
    if count == 0:
        print("await_temporaries: no source found")
        return 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
