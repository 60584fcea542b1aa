#!/usr/bin/env python3
"""Compiles every unit of a configured tree for its diagnostics only
(-fsyntax-only: parsing, templates, coroutines; no code, no link), so a
tree of the other compiler proves that it builds the code at a fraction of
a build's cost. The tree's generated code is made first by its own rules;
the units then run through a ninja file of their own beside the tree, so a
second run checks only what changed.

Without code, a unit spends most of its time on the headers: the units of
one set of flags, a target's unity units or the benchmark programs of a
folder, are checked several to a compiler run (up to --merge sources), each
source's main renamed, which halves their cost or better. Where such a
run fails, each of its units is checked alone, so names that clash only
between the units of a run cost time, never a false failure, and a real
error names its unit. A declaration that one unit lacks and a unit before
it in the run brings does not show there; nor does an include that a source
lacks and a source before it in its unity unit brings, in the build as much
as here. --alone checks those sources one to a compiler run, as a tree with
the batches off compiles them. The compiler runs go through the tree's
ccache (VORN_CCACHE) unless the tree has a launcher of its own: a fresh tree
checks again only what changed since the cache last saw it.

usage: syntax_check.py <build dir> [--jobs N] [--load L] [--only PREFIX]... [--merge N] [--alone]
                       [--alone-recent HOURS] [--prepare]
  --only     units whose object file lies below PREFIX (relative to the build
             dir, e.g. bench/); every unit without it
  --merge    sources to a compiler run at most (1: every unit alone)
  --alone    besides the units --only picks, every source of the tree's own
             that a unity unit joins after its first, alone (the first has
             nothing before it there; generated sources are left to their
             units)
  --alone-recent  with --alone, only the sources the commits of the last
             HOURS before the checked-out one changed, and those including a
             header they took an include out of: the whole tree alone costs
             minutes of every core, and a change is where an include goes
             missing (the whole tree without it, or without a git history)
  --prepare  make the generated code and write the ninja file, run nothing:
             prints the file and its phony target "<out dir>/all", for a
             caller that runs it beside other work in one job pool
Exit status: 0 when every unit compiles, 1 otherwise (ninja names each one).
"""
import argparse
import json
import os
import re
import shlex
import subprocess
import sys

UNITY_INCLUDE = re.compile(r'^#include "([^"]+)"', re.M)


def ninja_escape(text):
    return text.replace("$", "$$").replace("\n", "$\n")


def path_escape(text):
    return ninja_escape(text).replace(" ", "$ ").replace(":", "$:")


def is_unity(path):
    return "/Unity/unity_" in path


def unity_sources(path):
    """The sources a unity unit includes, in its order."""
    try:
        with open(path) as f:
            return UNITY_INCLUDE.findall(f.read())
    except OSError:
        return []


def sources_of(path):
    """How many sources a unit compiles: a unity unit's includes, else one."""
    return max(1, len(unity_sources(path))) if is_unity(path) else 1


def shares_runs(member):
    """Whether a unit goes into merged runs: (object path, source, sources);
    a source checked alone never does."""
    return (is_unity(member[1]) or member[0].startswith("bench/")) and not member[0].startswith("alone/")


def absolute_deps(path, base):
    """A depfile's paths made absolute: ccache writes them relative to the
    compiler's directory (its base_dir), which ninja does not run in."""
    try:
        with open(path) as f:
            target, _, rest = f.read().partition(": ")
    except OSError:
        return
    paths = [p for p in re.split(r"(?<!\\)\s+", rest.replace("\\\n", " ")) if p]
    paths = [p if p.startswith("/") else
             os.path.normpath(os.path.join(base, p.replace("\\ ", " "))).replace(" ", "\\ ") for p in paths]
    with open(path, "w") as f:
        f.write(target + ": " + " ".join(paths) + "\n")


def run_unit(job_path):
    """One compiler run over the units of a job; each alone where it fails."""
    with open(job_path) as f:
        job = json.load(f)
    stamp, argv, units = job["stamp"], job["argv"], job["units"]
    depfile = stamp + ".d"

    def compile_one(source, dep, extra=()):
        done = subprocess.run([*argv, source, "-fsyntax-only", "-MD", "-MT", stamp, "-MF", dep, *extra],
                              cwd=job["dir"], capture_output=True, text=True)
        if done.returncode == 0:
            absolute_deps(dep, job["dir"])
        return done

    # A run of several stops at its first error: the units alone tell.
    compiler = next((a for a in argv if not os.path.basename(a).startswith("ccache")), argv[0])
    limit = () if len(units) == 1 else (
        ("-ferror-limit=1",) if "clang" in os.path.basename(compiler) else ("-fmax-errors=1",))
    first = compile_one(job["source"], depfile, limit)
    if first.returncode == 0:
        sys.stderr.write(first.stderr)
        open(stamp, "w").close()
        return 0
    if len(units) == 1:
        sys.stderr.write(first.stdout + first.stderr)
        return 1
    # Alone, unit by unit: the depfile gathers what each one read.
    failed, deps = [], []
    for i, unit in enumerate(units):
        dep = f"{depfile}.{i}"
        one = compile_one(unit, dep)
        if one.returncode != 0:
            failed.append(unit)
            sys.stderr.write(one.stdout + one.stderr)
        elif os.path.exists(dep):
            with open(dep) as f:
                deps.append(f.read().split(":", 1)[-1].replace("\\\n", " "))
        if os.path.exists(dep):
            os.remove(dep)
    if failed:
        return 1
    with open(depfile, "w") as f:
        f.write(stamp.replace(" ", "\\ ") + ": " + " ".join(deps).replace("\n", " ") + "\n")
    first_error = next((line for line in first.stderr.splitlines() if "error" in line), "")
    print(f"syntax_check: {len(units)} units pass alone but not in one run (names of their own would "
          f"let them share it): {first_error}", file=sys.stderr)
    open(stamp, "w").close()
    return 0


INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def recent_sources(top, hours):
    """The paths below top that the commits of the last hours (by commit time,
    counted back from HEAD's) changed, with the sources that include a header
    those commits took an include out of (the one change of a header that can
    leave a source short); None without a history to ask."""
    def git(*argv):
        run = subprocess.run(["git", "-C", top, *argv], capture_output=True, text=True)
        return run.stdout if run.returncode == 0 else None
    head = git("log", "-1", "--format=%ct")
    if not head or not head.strip():
        return None
    since = f"--since=@{int(head.strip()) - int(hours * 3600)}"
    log = git("log", since, "--name-only", "--format=")
    patch = git("log", since, "--format=", "-p", "-U0", "--", "*.h", "*.hpp")
    if log is None or patch is None:
        return None
    picked = {os.path.join(top, line) for line in log.splitlines() if line.strip()}
    thinner, current = set(), None
    for line in patch.splitlines():
        if line.startswith("+++ "):
            current = line[6:] if line.startswith("+++ b/") else None
        elif current and line.startswith("-") and INCLUDE.match(line[1:]):
            thinner.add(current)
    if thinner:
        for rel in (git("ls-files", "*.cpp", "*.cc") or "").splitlines():
            path = os.path.join(top, rel)
            try:
                with open(path, errors="replace") as f:
                    if thinner.intersection(INCLUDE.findall(f.read())):
                        picked.add(path)
            except OSError:
                continue
    return picked


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--run-unit":
        sys.exit(run_unit(sys.argv[2]))
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    parser.add_argument("--load", type=float, default=0)
    parser.add_argument("--only", action="append", default=[])
    parser.add_argument("--merge", type=int, default=32)
    parser.add_argument("--alone", action="store_true")
    parser.add_argument("--alone-recent", type=float, default=0)
    parser.add_argument("--prepare", action="store_true")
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
                               *generated], stdout=subprocess.DEVNULL if args.prepare else None)
        if made.returncode != 0:
            sys.exit("syntax_check: the tree's generated code failed")

    with open(os.path.join(build, "compile_commands.json")) as f:
        units = json.load(f)
    out_dir = os.path.join(build, "syntax-check")
    os.makedirs(out_dir, exist_ok=True)

    # The sources' own tree: a unity unit's sources below it, and not below
    # the build dir, are the tree's own. And the tree's ccache, unless it was
    # given a launcher of its own: ccache keeps a unit's passing result by its
    # input, so a fresh tree checks again only what changed since.
    cache = {}
    with open(os.path.join(build, "CMakeCache.txt")) as f:
        for line in f:
            name, _, value = line.partition("=")
            cache[name.split(":", 1)[0]] = value.strip()
    top = cache.get("CMAKE_HOME_DIRECTORY", "")
    ccache = cache.get("VORN_CCACHE", "")
    launcher = [ccache] if os.path.isabs(ccache) and not cache.get("CMAKE_CXX_COMPILER_LAUNCHER") else []

    def own(path):
        return bool(top) and path.startswith(top + "/") and not path.startswith(build + "/")

    recent = recent_sources(top, args.alone_recent) if args.alone and args.alone_recent > 0 and top else None

    # Units in the order of their targets, grouped by directory and flags.
    groups = {}
    for unit in units:
        argv = shlex.split(unit["command"])
        if "-o" not in argv:
            continue
        i = argv.index("-o")
        obj = argv[i + 1]
        del argv[i:i + 2]
        rel = os.path.relpath(os.path.join(unit["directory"], obj), build)
        source = unit["file"]
        argv = [a for a in argv if a != source and a != "-c"] + ["-c"]
        key = (unit["directory"], tuple(argv))
        if not args.only or any(rel.startswith(p) for p in args.only):
            groups.setdefault((key, False), []).append((rel, source, sources_of(source)))
        if args.alone and is_unity(source):
            # a group apart: between the unity units it would part their runs
            for joined in unity_sources(source)[1:]:
                if own(joined) and (recent is None or joined in recent):
                    groups.setdefault((key, True), []).append(
                        ("alone/" + os.path.relpath(joined, top) + ".o", joined, 1))
    count = sum(len(g) for g in groups.values())
    if count == 0:
        sys.exit("syntax_check: no unit matched")

    # Runs no bigger than leave two for each job: a small selection still
    # spreads over the jobs.
    total = sum(m[2] for g in groups.values() for m in g)
    merge = max(1, min(args.merge, -(-total // (2 * args.jobs))))
    lines = [
        "ninja_required_version = 1.10",
        "rule syntax",
        f"  command = {ninja_escape(shlex.quote(sys.executable))} "
        f"{ninja_escape(shlex.quote(os.path.abspath(__file__)))} --run-unit $job",
        "  depfile = $out.d",
        "  deps = gcc",
        "  description = syntax $src",
        "",
    ]
    stamps = []
    for ((directory, argv), _), members in groups.items():
        runs, run, size = [], [], 0
        for member in members:
            # A target's unity units and the benchmarks keep their names
            # apart; other lone sources clash (tools, test peers) or gain
            # nothing (generated code: its own bodies, few headers).
            if run and (size + member[2] > merge or not (shares_runs(member) and shares_runs(run[-1]))):
                runs.append(run)
                run, size = [], 0
            run.append(member)
            size += member[2]
        runs.append(run)
        for run in runs:
            rel = run[0][0] if len(run) == 1 else f"{run[0][0]}+{len(run) - 1}"
            stamp = os.path.join(out_dir, rel + ".ok")
            os.makedirs(os.path.dirname(stamp), exist_ok=True)
            if len(run) == 1:
                source = run[0][1]
            else:
                source = os.path.join(out_dir, rel + ".cxx")
                # Each program's main a name of its own: one unit has room for one.
                text = "".join(f'#define main vorn_syntax_main_{i}\n#include "{m[1]}"\n#undef main\n'
                               if not is_unity(m[1]) else f'#include "{m[1]}"\n' for i, m in enumerate(run))
                if not os.path.exists(source) or open(source).read() != text:
                    with open(source, "w") as f:
                        f.write(text)
            job = stamp + ".json"
            body = json.dumps({"stamp": stamp, "dir": directory, "argv": launcher + list(argv), "source": source,
                               "units": [m[1] for m in run]}, indent=0)
            if not os.path.exists(job) or open(job).read() != body:
                with open(job, "w") as f:
                    f.write(body)
            stamps.append(stamp)
            names = os.path.relpath(run[0][1], build) + (f" and {len(run) - 1} more" if len(run) > 1 else "")
            lines += [
                f"build {path_escape(stamp)}: syntax {' '.join(path_escape(m[1]) for m in run)} | {path_escape(job)}",
                f"  job = {ninja_escape(shlex.quote(job))}",
                f"  src = {ninja_escape(os.path.basename(build) + ': ' + names)}",
                "",
            ]
    everything = os.path.join(out_dir, "all")
    lines += [f"build {path_escape(everything)}: phony {' '.join(path_escape(s) for s in stamps)}", "",
              f"default {path_escape(everything)}", ""]
    ninja_file = os.path.join(out_dir, "build.ninja")
    with open(ninja_file, "w") as f:
        f.write("\n".join(lines))
    print(f"syntax_check: {count} units of {build}, in {len(stamps)} compiler runs", flush=True)
    if args.prepare:
        print(ninja_file)
        print(everything)
        return
    run = subprocess.run(["ninja", "-C", out_dir, "-k", "0", "-j", str(args.jobs), *load])
    sys.exit(0 if run.returncode == 0 else 1)


if __name__ == "__main__":
    main()
