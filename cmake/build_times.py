#!/usr/bin/env python3
"""Build time per source folder, from a build tree's .ninja_log.

usage: build_times.py <build dir> [cpu log of cmake/timed_step.sh]

Sums the duration of every step of the last build of each output by the
folder it belongs to (tests/<dir> apart from <dir>, generated message code
apart from hand-written). With a CPU log, the CPU seconds (user + system) of
each compile and link step are summed as well. Also prints the span of the
build (first start to last end of the logged steps), which is the wall time
of a cold build.
"""
import collections
import os
import sys


GENERATED_TARGETS = ('messages_records', 'messages_testkit', 'tables_generated')


def folder(output):
    root = os.path.abspath(sys.argv[1]) + '/'
    if output.startswith(root):
        output = output[len(root):]
    parts = output.split('/')
    if parts[0] == 'gen' or parts[0] == 'fixtures':
        return 'code generation'
    top = parts[0] if parts[0] != 'tests' else '/'.join(parts[:2])
    # generated code: the generators' own outputs, and the unity units of the
    # targets that compile only generated code
    if '/__/gen/' in output or any('/%s.dir/' % t in output for t in GENERATED_TARGETS):
        return top + ' (generated)'
    if not output.endswith(('.o', '.gch')):
        return top + ' (link)'
    return top


def main():
    build = sys.argv[1]
    last = {}
    with open(os.path.join(build, '.ninja_log'), encoding='utf-8') as fh:
        for line in fh:
            if line.startswith('#'):
                continue
            start, end, _, out, cmd = line.rstrip('\n').split('\t')
            last[out] = (int(start), int(end), cmd)
    # a step with several outputs is logged once per output
    seen = set()
    wall = collections.Counter()
    steps = collections.Counter()
    for out, (s, e, cmd) in sorted(last.items()):
        if (s, e, cmd) in seen:
            continue
        seen.add((s, e, cmd))
        wall[folder(out)] += (e - s) / 1000.0
        steps[folder(out)] += 1
    cpu = collections.Counter()
    if len(sys.argv) > 2:
        with open(sys.argv[2], encoding='utf-8') as fh:
            for line in fh:
                f = line.split()
                if len(f) == 3 and not f[0].startswith('Command'):
                    cpu[folder(f[2])] += float(f[0]) + float(f[1])
    span = (max(v[1] for v in last.values()) - min(v[0] for v in last.values())) / 1000.0 if last else 0
    rows = sorted(wall, key=lambda k: -(cpu[k] or wall[k]))
    print('%-32s %6s %10s %10s' % ('folder', 'steps', 'step s', 'CPU s' if cpu else ''))
    for k in rows:
        print('%-32s %6d %10.1f %10s' % (k, steps[k], wall[k], ('%.1f' % cpu[k]) if cpu else ''))
    print('%-32s %6d %10.1f %10s' % ('total', sum(steps.values()), sum(wall.values()),
                                      ('%.1f' % sum(cpu.values())) if cpu else ''))
    print('build span (wall): %.1f s' % span)


if __name__ == '__main__':
    main()
