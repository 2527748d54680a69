#!/usr/bin/env python3
"""Prints the results of tools/bench.sh: for every benchmark its median time and peak memory,
and the ratio of each message-file benchmark to its floors (cp, cp + sync, cat) measured in
the same run.

Arguments: the JSON files the benchmark programs wrote (--benchmark_out).
"""
import json
import pathlib
import sys

FLOORS = {"BM_Cp": "cp", "BM_CpSync": "cp + sync", "BM_Cat": "cat", "BM_Dd": "dd", "BM_CopyWithCp": "cp"}
# A benchmark whose name holds the word is compared with these floors (of the same arguments
# where the floor has arguments).
RATIOS = {"Rewrite": ["BM_Cp", "BM_CpSync", "BM_Dd"], "Titles": ["BM_Cat"], "BM_Save": ["BM_CopyWithCp"]}
TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def medians(results):
    """Median milliseconds and peak memory by benchmark name, in the order they ran."""
    found = {}
    for bench in results["benchmarks"]:
        name = bench.get("run_name", bench["name"])
        if bench.get("run_type") == "aggregate" and bench.get("aggregate_name") != "median":
            continue
        entry = found.setdefault(name, {})
        if "median_ms" in bench:  # the median of every iteration, measured by the benchmark
            entry["ms"] = bench["median_ms"]
        elif bench.get("run_type") == "aggregate" or "ms" not in entry:
            entry["ms"] = bench["real_time"] * TO_MS[bench.get("time_unit", "ns")]
        if "peak_rss_MB" in bench:
            entry["peak"] = bench["peak_rss_MB"]
    return found


def base(name):
    return name.split("/")[0]


def arguments(name):
    return name[len(base(name)):]


def report(path):
    results = json.loads(path.read_text())
    found = medians(results)
    print(f"== {path.stem}")
    for name, entry in found.items():
        peak = f"   peak {entry['peak']:.1f} MB (own child)" if "peak" in entry else ""
        print(f"  {name:<58} median {entry['ms']:12.4f} ms{peak}")
    floors = {name: entry["ms"] for name, entry in found.items() if base(name) in FLOORS}
    lines = []
    for name, entry in found.items():
        if base(name) in FLOORS:
            continue
        for word, wanted in RATIOS.items():
            if word not in name:
                continue
            for floor in wanted:
                floor_ms = floors.get(floor + arguments(name), floors.get(floor))
                if floor_ms:
                    lines.append(f"  {name:<44} / {FLOORS[floor]:<10} {entry['ms'] / floor_ms:6.2f}"
                                 f"   ({entry['ms']:.1f} ms vs {floor_ms:.1f} ms)")
    if lines:
        print("  ratios to the floors, medians of this run:")
        print("\n".join(lines))


def main():
    for arg in sys.argv[1:]:
        report(pathlib.Path(arg))


if __name__ == "__main__":
    main()
