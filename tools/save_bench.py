#!/usr/bin/env python3
"""Times `tesselin --save` (load and write the script) on the demo world with many generated
forum entries, against cp + sync of the same script, run in turn: floor, program(s), floor, ...

Every run is a child process of its own, so its peak memory is its own (the maximum resident
set the kernel reports when it ends). With --baseline, a second build of the program runs in
the same rounds, and the script each build writes must be byte for byte the same.

  save_bench.py --program build/tesselin [--baseline other/tesselin] [--runs 9] [--entries 100000 ...]
"""
import argparse
import hashlib
import os
import pathlib
import shutil
import statistics
import subprocess
import tempfile
import time

ENTRY = (b"*-------\r\nFORUM:F%07d\r\n*/Forum number %d\r\n\tP@:960301/7:MES\r\n\tANN\r\n\tRC:5\r\n"
         b"\tRTN:1-3\r\n\tMDN:2:BPL\r\n\tP@:960301/7:LIB\r\n\t^@:SCA:1:960215\r\n\tDOW:3:FILE.LZH\r\n\t@:WRI\r\n")


def make_world(root, demo, entries):
    """A copy of the demo with the generated entries before the end of its entries."""
    shutil.copytree(demo, root / "c")
    script = root / "c" / "V" / "DEMO.DAT"
    data = script.read_bytes()
    at = data.index(b"\r\n*END----\r\n") + 2
    with open(script, "wb") as out:
        out.write(data[:at])
        chunk = []
        for i in range(entries):
            chunk.append(ENTRY % (i, i))
            if len(chunk) == 10000:
                out.write(b"".join(chunk))
                chunk = []
        out.write(b"".join(chunk))
        out.write(data[at:])
    return script


def run(args):
    """Wall seconds and peak resident MB of one child."""
    start = time.perf_counter()
    child = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(child.pid, 0)
    seconds = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    error = child.stderr.read().decode(errors="replace")
    child.stderr.close()
    if child.returncode != 0:
        raise SystemExit(f"{args[0]} failed ({child.returncode}): {error}")
    return seconds, usage.ru_maxrss / 1024


def digest(path):
    hasher = hashlib.sha256()
    with open(path, "rb") as data:
        for block in iter(lambda: data.read(1 << 20), b""):
            hasher.update(block)
    return hasher.hexdigest()


def summary(label, times, floors, peak, script_mb):
    ratios = [t / f for t, f in zip(times, floors)]
    median = statistics.median(times)
    print(f"  {label:<10} {median * 1e3:9.1f} ms  {median / statistics.median(floors):6.2f}x cp + sync "
          f"(rounds {min(ratios):.2f} to {max(ratios):.2f})   peak {peak:7.1f} MB = {peak / script_mb:.2f}x the script")


def measure(world, script, programs, runs):
    copy = world / "COPY.DAT"
    save = ["--settings", str(world / "TESSELIN.INI"), "--drive", f"C={world / 'c'}", "--table", "C:\\V\\DEMO.TBL",
            "--save"]
    floors, times, peaks, digests = [], {p: [] for p in programs}, {p: 0.0 for p in programs}, {}
    for _ in range(runs):
        start = time.perf_counter()
        run(["cp", str(script), str(copy)])
        run(["sync", str(copy)])
        floors.append(time.perf_counter() - start)
        copy.unlink()
        for label, program in programs.items():
            seconds, peak = run([program] + save)
            times[label].append(seconds)
            peaks[label] = max(peaks[label], peak)
            digests.setdefault(label, set()).add(digest(script))
    script_mb = script.stat().st_size / (1 << 20)
    print(f"--save, {script_mb:.1f} MB script (median of {runs} rounds; cp + sync {statistics.median(floors) * 1e3:.1f} ms)")
    for label in programs:
        summary(label, times[label], floors, peaks[label], script_mb)
    written = {frozenset(d) for d in digests.values()}
    if len(written) != 1 or any(len(d) != 1 for d in digests.values()):
        raise SystemExit("  the builds wrote different scripts")
    if len(programs) > 1:
        print("  every build wrote the same bytes")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--baseline")
    parser.add_argument("--runs", type=int, default=int(os.environ.get("TESSELIN_BENCH_RUNS", "9")))
    parser.add_argument("--entries", type=int, nargs="+", default=[100000, 1000000])
    options = parser.parse_args()
    programs = {"now": os.path.abspath(options.program)}
    if options.baseline:
        programs = {"before": os.path.abspath(options.baseline), **programs}
    demo = pathlib.Path(__file__).resolve().parent.parent / "examples" / "demo"
    for entries in options.entries:
        with tempfile.TemporaryDirectory(prefix="tesselin-save-") as scratch:
            world = pathlib.Path(scratch)
            script = make_world(world, demo, entries)
            print(f"{entries} generated entries")
            measure(world, script, programs, options.runs)


if __name__ == "__main__":
    main()
