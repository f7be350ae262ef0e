#!/usr/bin/env python3
"""The leaves (texts and attribute values) of each input that its output lost, by the fidelity tool.

  round_trip_leaves.py FIDELITY_TOOL PAIRS

PAIRS holds "input TAB output" lines. For each pair this prints
  S TAB kept TAB total TAB input
then, for every identifiable path of the input, its number of leaves
  T TAB path TAB total
and for every leaf the output lost, by the path of its identifiable and what it is there
  L TAB path TAB tag-path kind=value TAB count
(the value cut at 60 characters, and of blanks at its end). An output that cannot be read loses every leaf.
"""
import collections
import importlib.util
import sys

spec = importlib.util.spec_from_file_location("fidelity", sys.argv[1])
tool = importlib.util.module_from_spec(spec)
spec.loader.exec_module(tool)


def what(rel, kind, value):
    return f"{rel} {kind}={value[:60].rstrip()}"


for line in open(sys.argv[2], encoding="utf-8"):
    src, dst = line.rstrip("\n").split("\t")
    a = tool.leaves(src, set())
    try:
        b = tool.leaves(dst, set())
    except Exception:
        b = collections.Counter()
    missing = a - b
    total = sum(a.values())
    print(f"S\t{total - sum(missing.values())}\t{total}\t{src}")
    per_path = collections.Counter()
    for (ident, _rel, _kind, _value), n in a.items():
        per_path[ident] += n
    for ident, n in sorted(per_path.items()):
        print(f"T\t{ident}\t{n}")
    lost = collections.Counter()
    for (ident, rel, kind, value), n in missing.items():
        lost[(ident, what(rel, kind, value))] += n
    for (ident, text), n in sorted(lost.items()):
        print(f"L\t{ident}\t{text}\t{n}")
