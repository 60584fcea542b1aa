#!/usr/bin/env python3
"""Compiles every unit of a configured tree for its diagnostics only
(-fsyntax-only: parsing, templates, coroutines; no code, no link), so a
tree of the other compiler proves that it builds the code at a fraction of
a build's cost. The tree's generated code is made first by its own rules;
the units then run through a ninja file of their own beside the tree, so a
second run checks only what changed.

usage: syntax_check.py <build dir> [--jobs N] [--load L] [--only PREFIX]...
  --only  units whose object file lies below PREFIX (relative to the build
          dir, e.g. bench/); every unit without it
Exit status: 0 when every unit compiles, 1 otherwise (ninja names each one).
"""
import argparse
import json
import os
import shlex
import subprocess
import sys


def ninja_escape(text):
    return text.replace("$", "$$").replace("\n", "$\n")


def path_escape(text):
    return ninja_escape(text).replace(" ", "$ ").replace(":", "$:")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    parser.add_argument("--load", type=float, default=0)
    parser.add_argument("--only", action="append", default=[])
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    load = ["-l", str(args.load)] if args.load > 0 else []

    # A tree configured before files were added or moved lists the old
    # units: its own regeneration (cmake's glob checks) comes first.
    subprocess.run(["ninja", "-C", build, "build.ninja"], check=True, stdout=subprocess.DEVNULL)

    # The generated sources and headers every unit may include, by the
    # tree's own rules, but without what those rules are merely ordered
    # after (the libraries of their target): a generator reads its inputs.
    listing = subprocess.run(["ninja", "-C", build, "-t", "targets", "rule", "CUSTOM_COMMAND"],
                             check=True, capture_output=True, text=True).stdout.split()
    generated = sorted({p for p in listing if p.startswith("gen/")})
    if generated:
        with open(os.path.join(build, "build.ninja")) as f:
            rules = f.read().split("\n")
        unordered = [line.split(" || ")[0] if line.startswith("build ") and ": CUSTOM_COMMAND" in line else line
                     for line in rules]
        with open(os.path.join(build, "syntax-generated.ninja"), "w") as f:
            f.write("\n".join(unordered))
        made = subprocess.run(["ninja", "-C", build, "-f", "syntax-generated.ninja", "-j", str(args.jobs), *load,
                               *generated])
        if made.returncode != 0:
            sys.exit("syntax_check: the tree's generated code failed")

    with open(os.path.join(build, "compile_commands.json")) as f:
        units = json.load(f)
    out_dir = os.path.join(build, "syntax-check")
    os.makedirs(out_dir, exist_ok=True)
    lines = [
        "ninja_required_version = 1.10",
        "rule syntax",
        "  command = cd $dir && $cmd -fsyntax-only -MD -MT $out -MF $out.d && touch $out",
        "  depfile = $out.d",
        "  deps = gcc",
        "  description = syntax $src",
        "",
    ]
    count = 0
    for unit in units:
        argv = shlex.split(unit["command"])
        if "-o" not in argv:
            continue
        i = argv.index("-o")
        obj = argv[i + 1]
        del argv[i:i + 2]
        rel = os.path.relpath(os.path.join(unit["directory"], obj), build)
        if args.only and not any(rel.startswith(p) for p in args.only):
            continue
        stamp = os.path.join(out_dir, rel + ".ok")
        os.makedirs(os.path.dirname(stamp), exist_ok=True)
        lines += [
            f"build {path_escape(stamp)}: syntax {path_escape(unit['file'])}",
            f"  dir = {ninja_escape(shlex.quote(unit['directory']))}",
            f"  cmd = {ninja_escape(shlex.join(argv))}",
            f"  src = {ninja_escape(os.path.relpath(unit['file'], build))}",
            "",
        ]
        count += 1
    if count == 0:
        sys.exit("syntax_check: no unit matched")
    with open(os.path.join(out_dir, "build.ninja"), "w") as f:
        f.write("\n".join(lines))
    print(f"syntax_check: {count} units of {build}", flush=True)
    run = subprocess.run(["ninja", "-C", out_dir, "-k", "0", "-j", str(args.jobs), *load])
    sys.exit(0 if run.returncode == 0 else 1)


if __name__ == "__main__":
    main()
