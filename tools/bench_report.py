#!/usr/bin/env python3
"""Prints the results of tools/bench.sh: for every benchmark its median time and peak memory,
and for every benchmark measured against a floor run in turn with it (MeasureAgainstFloor) the
medians of both, the ratio of the medians and the lowest and highest ratio of one round.

Arguments: the JSON files the benchmark programs wrote (--benchmark_out). With --baseline DIR,
the results of the same programs built from an earlier commit (files of the same names in DIR)
are shown beside them.
"""
import argparse
import json
import pathlib

TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def medians(path):
    """By benchmark name, in the order they ran: median milliseconds, peak memory, and the
    counters of a measurement against a floor."""
    try:
        results = json.loads(path.read_text())
    except (OSError, ValueError) as error:
        print(f"  no results in {path} ({error})")
        return {}
    found = {}
    for bench in results["benchmarks"]:
        name = bench.get("run_name", bench["name"])
        if bench.get("run_type") == "aggregate" and bench.get("aggregate_name") != "median":
            continue
        entry = found.setdefault(name, {})
        if "program_ms" in bench:
            entry.update({key: bench[key] for key in ("floor_ms", "program_ms", "ratio", "ratio_min", "ratio_max")})
            entry["floor"] = bench.get("label", "").removeprefix("floor: ")
            entry["ms"] = bench["program_ms"]
        elif "median_ms" in bench:  # the median of every iteration, measured by the benchmark
            entry["ms"] = bench["median_ms"]
        elif bench.get("run_type") == "aggregate" or "ms" not in entry:
            entry["ms"] = bench["real_time"] * TO_MS[bench.get("time_unit", "ns")]
        if "peak_rss_MB" in bench:
            entry["peak"] = bench["peak_rss_MB"]
        if "peak_MB" in bench:
            entry["peak"] = bench["peak_MB"]
    return found


def ratio_text(entry):
    return f"{entry['ratio']:6.2f} ({entry['ratio_min']:.2f} to {entry['ratio_max']:.2f})"


def report(path, baseline_dir):
    print(f"== {path.stem}")
    found = medians(path)
    before = medians(baseline_dir / path.name) if baseline_dir else {}
    for name, entry in found.items():
        peak = f"   peak {entry['peak']:.1f} MB (own child)" if "peak" in entry and entry["peak"] >= 0 else ""
        was = f"   before {before[name]['ms']:12.4f} ms" if name in before else ""
        print(f"  {name:<58} median {entry['ms']:12.4f} ms{was}{peak}")
    pairs = [(name, entry) for name, entry in found.items() if "ratio" in entry]
    if not pairs:
        return
    print("  against the floors, run in turn (ratio of the medians, lowest and highest round):")
    for name, entry in pairs:
        line = (f"    {name:<40} / {entry['floor']:<20} now {ratio_text(entry)}"
                f"   {entry['program_ms']:.2f} ms vs {entry['floor_ms']:.2f} ms")
        if "ratio" in before.get(name, {}):
            line += f"   before {ratio_text(before[name])}"
        print(line)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--baseline", type=pathlib.Path)
    parser.add_argument("results", nargs="*", type=pathlib.Path)
    options = parser.parse_args()
    for path in options.results:
        report(path, options.baseline)


if __name__ == "__main__":
    main()
