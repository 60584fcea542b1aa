#!/usr/bin/env python3
"""Consistency check of the table schema (tables.json and enums.json).

Reads only the two JSON files beside this script. Exits non-zero and lists
every problem found; prints the counts when everything holds.
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

WIRES = {"Int64", "Int32", "Int16", "UInt16", "SByte", "Byte", "Single",
         "Boolean", "String", "Int64[]", "Single[]", "String[]", "Value"}
SECTIONS = {"standard", "none", "nrbf-value", "custom"}
KINDS = {"patch", "client"}
REQUIRED = ("class", "file", "position", "property", "registered", "kind",
            "section", "multiFile", "key", "columns", "hooks")

# Sizes of the stream the tables are read from: an empty section is its
# Int32 row count, the item-drop section of an empty stream its Int32 item
# count.
ROW_COUNT_BYTES = 4
ITEM_DROP_COUNT_BYTES = 4
EXPECTED_REGISTERED = 210
EXPECTED_SECTIONS = 209
EXPECTED_EMPTY_STREAM = 840


def load(name):
    with open(os.path.join(HERE, name), encoding="utf-8") as f:
        return json.load(f)


def check(tables, enums):
    errors = []

    def err(msg):
        errors.append(msg)

    # Enumerations.
    for name, e in enums.items():
        if not name.startswith("e"):
            err("enum %s: name does not start with 'e'" % name)
        if e.get("width") not in (8, 16, 32):
            err("enum %s: width %r is not 8, 16 or 32" % (name, e.get("width")))
        if not isinstance(e.get("signed"), bool):
            err("enum %s: signed must be true or false" % name)
        members = e.get("members")
        if not isinstance(members, list):
            err("enum %s: members must be a list" % name)
            continue
        seen = set()
        width = e.get("width") if e.get("width") in (8, 16, 32) else 32
        lo, hi = ((-(1 << (width - 1)), (1 << (width - 1)) - 1)
                  if e.get("signed") else (0, (1 << width) - 1))
        for m in members:
            if (not isinstance(m, list) or len(m) != 2
                    or not isinstance(m[0], str) or not isinstance(m[1], int)):
                err("enum %s: member %r is not [name, value]" % (name, m))
                continue
            if m[0] in seen:
                err("enum %s: member %s listed twice" % (name, m[0]))
            seen.add(m[0])
            if not lo <= m[1] <= hi:
                err("enum %s: member %s = %d does not fit %d bits"
                    % (name, m[0], m[1], width))

    # Tables.
    classes = set()
    positions = {}
    files = set()
    properties = set()
    for t in tables:
        cls = t.get("class", "?")
        for f in REQUIRED:
            if f not in t:
                err("%s: field %s missing" % (cls, f))
        if cls in classes:
            err("%s: class listed twice" % cls)
        classes.add(cls)
        if not cls.startswith("c") or t.get("file") != cls[1:]:
            err("%s: file %r is not the class name without its 'c'"
                % (cls, t.get("file")))
        if t.get("kind") not in KINDS:
            err("%s: kind %r" % (cls, t.get("kind")))
        if t.get("section") not in SECTIONS:
            err("%s: section %r" % (cls, t.get("section")))
        if t.get("registered"):
            if t.get("property") is None:
                err("%s: registered but no property" % cls)
            elif t["property"] in properties:
                err("%s: property %s used twice" % (cls, t["property"]))
            else:
                properties.add(t["property"])
        else:
            if t.get("position") is not None or t.get("property") is not None:
                err("%s: not registered but has a position or property" % cls)
        if t.get("kind") == "patch" and t.get("registered"):
            pos = t.get("position")
            if not isinstance(pos, int):
                err("%s: registered patch table without a position" % cls)
            elif pos in positions:
                err("%s: position %d also held by %s" % (cls, pos, positions[pos]))
            else:
                positions[pos] = cls
        elif t.get("position") is not None:
            err("%s: only registered patch tables have a position" % cls)
        if t.get("file") in files:
            err("%s: file name used twice" % cls)
        files.add(t.get("file"))

        columns = t.get("columns") or []
        if not columns:
            err("%s: no columns" % cls)
        names = [c.get("name") for c in columns]
        dup = sorted({n for n in names if names.count(n) > 1})
        if dup:
            err("%s: duplicate column names %s" % (cls, ", ".join(dup)))
        for c in columns:
            wire = c.get("wire")
            if wire not in WIRES:
                err("%s.%s: wire type %r" % (cls, c.get("name"), wire))
            if "enum" in c:
                if wire != "Int32":
                    err("%s.%s: enumeration column must be Int32 on the wire"
                        % (cls, c.get("name")))
                if c["enum"] not in enums:
                    err("%s.%s: enumeration %s not in enums.json"
                        % (cls, c.get("name"), c["enum"]))
            if wire == "Value" and t.get("section") != "nrbf-value":
                err("%s.%s: Value column outside an nrbf-value section"
                    % (cls, c.get("name")))
        if t.get("section") == "nrbf-value" and "Value" not in [c.get("wire") for c in columns]:
            err("%s: nrbf-value section without a Value column" % cls)
        key = t.get("key") or []
        if not 1 <= len(key) <= 3:
            err("%s: key of %d columns" % (cls, len(key)))
        for k in key:
            if k not in names:
                err("%s: key column %s is not a column" % (cls, k))
        if len(set(key)) != len(key):
            err("%s: key column repeated" % cls)
        for extra in ("streamColumns",):
            for n in t.get(extra, []):
                if n not in names:
                    err("%s: %s names unknown column %s" % (cls, extra, n))
        for n in (t.get("languageColumns") or {}).values():
            if n not in names:
                err("%s: languageColumns names unknown column %s" % (cls, n))

    registered = sorted(positions)
    if registered != list(range(1, len(registered) + 1)):
        err("positions are not contiguous from 1")
    if len(registered) != EXPECTED_REGISTERED:
        err("%d registered patch tables, expected %d"
            % (len(registered), EXPECTED_REGISTERED))
    order = [t["position"] for t in tables
             if t.get("kind") == "patch" and t.get("registered")
             and isinstance(t.get("position"), int)]
    if order != sorted(order):
        err("registered tables are not listed in position order")

    patch = [t for t in tables if t.get("kind") == "patch" and t.get("registered")]
    sections = [t for t in patch if t.get("section") != "none"]
    empty_stream = ROW_COUNT_BYTES * len(sections) + ITEM_DROP_COUNT_BYTES
    if len(sections) != EXPECTED_SECTIONS:
        err("%d stream sections, expected %d" % (len(sections), EXPECTED_SECTIONS))
    if empty_stream != EXPECTED_EMPTY_STREAM:
        err("empty stream is %d bytes, expected %d"
            % (empty_stream, EXPECTED_EMPTY_STREAM))

    used = {c["enum"] for t in tables for c in t.get("columns", []) if "enum" in c}
    counts = {
        "tables": len(tables),
        "registered patch tables": len(patch),
        "stream sections": len(sections),
        "client tables": sum(1 for t in tables if t.get("kind") == "client"),
        "never registered": sum(1 for t in tables if not t.get("registered")),
        "columns": sum(len(t.get("columns", [])) for t in tables),
        "columns in stream sections": sum(len(t.get("columns", [])) for t in sections),
        "enumerations": len(enums),
        "enumerations named by columns": len(used),
        "empty stream bytes": empty_stream,
    }
    return errors, counts


def main():
    tables = load("tables.json")["tables"]
    enums = load("enums.json")
    errors, counts = check(tables, enums)
    for name, value in counts.items():
        print("%-30s %d" % (name, value))
    if errors:
        print("%d problem(s):" % len(errors), file=sys.stderr)
        for e in errors:
            print("  " + e, file=sys.stderr)
        return 1
    print("schema ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
