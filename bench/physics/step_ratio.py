#!/usr/bin/env python3
"""Runs a physics benchmark several times and prints, per world, the median step time of ours and
of plain Bullet and the median of the per-run ratios, with their spread. A world is a pair of
benchmarks BM_<World>Ours and BM_<World>Bullet (physics_step_bench: Track and Debris;
building_pile_bench: BuildingPile). Repetitions are interleaved so that a change in machine load
hits both sides alike.

    bench/physics/step_ratio.py <build>/bench/physics/physics_step_bench [runs=5]
"""
import json
import statistics
import subprocess
import sys


def medians(binary):
    out = subprocess.run([binary, "--benchmark_enable_random_interleaving=true", "--benchmark_format=json"],
                         check=True, capture_output=True, text=True).stdout
    result = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            result[b["run_name"].split("/")[0]] = b["real_time"]
    return result


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: step_ratio.py <benchmark> [runs]")
    binary, runs = sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 5
    samples = [medians(binary) for _ in range(runs)]
    worlds = [name[3:-4] for name in samples[0] if name.startswith("BM_") and name.endswith("Ours")]
    for world in worlds:
        ours = [s[f"BM_{world}Ours"] for s in samples]
        bullet = [s[f"BM_{world}Bullet"] for s in samples]
        ratios = [o / b for o, b in zip(ours, bullet)]
        print(f"{world}: ours {statistics.median(ours):.1f} ms, Bullet {statistics.median(bullet):.1f} ms per "
              f"iteration; ratio median {statistics.median(ratios):.2f} (runs {min(ratios):.2f}-{max(ratios):.2f})")


if __name__ == "__main__":
    main()
