#!/usr/bin/env python3
"""Start-up of the configurator against a bare Qt program that shows one
window of the same size: whole processes, run in turn A B A B, each ending at
its first painted window (the benchmark builds startup_configurator and
startup_bare_window). Prints the median wall time and peak memory of each and
the medians of the pair-by-pair ratios, so that a drift of the machine's speed
cancels out.

Usage: tests/bench/startup_bench.py [BUILD_DIR] [RUNS]   (build/release, 11)
"""
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time


def run(command, env):
    """Wall seconds and peak resident memory (MiB) of one whole process."""
    start = time.perf_counter()
    process = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    output = process.stdout.read().decode(errors="replace")
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit(f"{command[0]} ended with {code}")
    return wall, usage.ru_maxrss / 1024.0, output


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/release"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 11
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    env.setdefault("XDG_RUNTIME_DIR", tempfile.mkdtemp(prefix="startup-bench-"))
    configurator = [os.path.join(build, "bin", "startup_configurator")]

    # One run first, which also tells the main window's size.
    _, _, output = run(configurator, env)
    size = re.search(r"first paint (\d+)x(\d+)", output)
    if size is None:
        sys.exit("the configurator painted no window")
    bare = [os.path.join(build, "bin", "startup_bare_window"), size.group(1), size.group(2)]
    run(bare, env)

    figures = {"configurator": [], "bare": []}
    for _ in range(runs):
        figures["configurator"].append(run(configurator, env)[:2])
        figures["bare"].append(run(bare, env)[:2])

    print(f"{runs} runs each, in turn; window {size.group(1)}x{size.group(2)}")
    for name, rows in figures.items():
        walls = [wall for wall, _ in rows]
        peaks = [peak for _, peak in rows]
        print(f"{name:13s} wall median {statistics.median(walls):.3f} s (min {min(walls):.3f}, max {max(walls):.3f}),"
              f" peak memory median {statistics.median(peaks):.1f} MiB")
    pairs = list(zip(figures["configurator"], figures["bare"]))
    wall_ratio = statistics.median(a[0] / b[0] for a, b in pairs)
    peak_ratio = statistics.median(a[1] / b[1] for a, b in pairs)
    print(f"configurator / bare: wall {wall_ratio:.2f}, peak memory {peak_ratio:.2f}")


if __name__ == "__main__":
    main()
