#!/usr/bin/env python3
"""Mutated battle files and table folders through `vorn-tool arena-sim`.

Each run must end, within its time limit, either in a battle (status 0 and a
result line) or in a named error (status 1, one "vorn-tool: " line), with no
sanitizer report and no signal.
usage: mutation_sweep.py <vorn-tool> <arena fixtures dir> <count> [seed] [jobs]
"""
import concurrent.futures
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile

EXTREMES = [0, -1, 1, 2147483647, -2147483648, 2147483648, 9223372036854775807, -9223372036854775808,
            18446744073709551615, 1e39, -1e39, 0.5, 1e19, 111111111111111111111]
ODD = [None, [], {}, "x", [5], [{}], [None], True]
TIME_LIMIT = 60  # seconds; a battle of the largest accepted length takes a few under the sanitizers


def mutate(value, rng, depth=0):
    """One random change somewhere inside value: a number to an extreme, an
    entry dropped or replaced by something of another kind."""
    if isinstance(value, dict) and value and rng.random() < 0.85:
        key = rng.choice(list(value))
        r = rng.random()
        if r < 0.1:
            del value[key]
        elif r < 0.2:
            value[key] = rng.choice(ODD)
        else:
            value[key] = mutate(value[key], rng, depth + 1)
        return value
    if isinstance(value, list) and value and rng.random() < 0.85:
        i = rng.randrange(len(value))
        r = rng.random()
        if r < 0.1:
            del value[i]
        elif r < 0.15:
            value.append(value[i])
        elif r < 0.25:
            value[i] = rng.choice(ODD)
        else:
            value[i] = mutate(value[i], rng, depth + 1)
        return value
    if isinstance(value, (int, float)) and not isinstance(value, bool):
        return rng.choice(EXTREMES + [value + 1, -value, value * 1000])
    return rng.choice(EXTREMES + ODD)


def text_of(doc, rng):
    text = json.dumps(doc)
    if rng.random() < 0.1 and text:  # now and then a byte-level cut or flip
        i = rng.randrange(len(text))
        text = text[:i] if rng.random() < 0.5 else text[:i] + chr(rng.randrange(32, 127)) + text[i + 1:]
    return text


def one_case(args):
    tool, fixtures, index, seed = args
    rng = random.Random(seed * 1000003 + index)
    battles = sorted(os.listdir(os.path.join(fixtures, "battles")))
    battle_name = rng.choice(battles)
    with open(os.path.join(fixtures, "battles", battle_name)) as f:
        battle = json.load(f)
    work = tempfile.mkdtemp(prefix="arena-sweep-")
    try:
        tables = os.path.join(fixtures, "tables")
        what = battle_name
        if rng.random() < 0.5:
            for _ in range(rng.randint(1, 3)):
                battle = mutate(battle, rng)
            battle_text = text_of(battle, rng)
        else:
            battle_text = json.dumps(battle)
            copy = os.path.join(work, "tables")
            shutil.copytree(tables, copy)
            table = rng.choice(sorted(os.listdir(copy)))
            path = os.path.join(copy, table)
            with open(path) as f:
                doc = json.load(f)
            for _ in range(rng.randint(1, 3)):
                doc = mutate(doc, rng)
            with open(path, "w") as f:
                f.write(text_of(doc, rng))
            tables = copy
            what = battle_name + " with " + table
        battle_path = os.path.join(work, "battle.json")
        with open(battle_path, "w") as f:
            f.write(battle_text)
        try:
            p = subprocess.run([tool, "arena-sim", "--tables", tables, "--battle", battle_path, "--quiet"],
                               capture_output=True, text=True, errors="replace", timeout=TIME_LIMIT)
        except subprocess.TimeoutExpired:
            return "case %d (%s): no end within %d s" % (index, what, TIME_LIMIT)
        out, err = p.stdout, p.stderr
        if "runtime error" in err or "Sanitizer" in err:
            return "case %d (%s): sanitizer report:\n%s" % (index, what, err[-2000:])
        if p.returncode == 0 and out.startswith("result "):
            return "battle"
        # The table layer may log what it skipped before; the error is the last line.
        lines = err.strip().splitlines()
        if p.returncode == 1 and lines and lines[-1].startswith("vorn-tool: "):
            return "error"
        return "case %d (%s): status %d, stdout %r, stderr %r" % (index, what, p.returncode, out[-300:], err[-600:])
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    tool, fixtures, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
    seed = int(sys.argv[4]) if len(sys.argv) > 4 else 1
    jobs = int(sys.argv[5]) if len(sys.argv) > 5 else int(os.environ.get("VORN_JOBS", "4"))
    failures, battles, errors = [], 0, 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        for r in pool.map(one_case, [(tool, fixtures, i, seed) for i in range(count)]):
            if r == "battle":
                battles += 1
            elif r == "error":
                errors += 1
            else:
                failures.append(r)
    for f in failures[:20]:
        print("FAIL:", f)
    print("%d mutated inputs: %d battles, %d named errors, %d failures" % (count, battles, errors, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
