#!/usr/bin/env python3
"""The race sweep: the bot races every level of the catalogue at several seeds and reaction
times, once with the first-start save record and once with a record whose racer forms are twice
as fast, each race in a fresh data directory, several games at a time. Every race must end
within its frame limit; a race that does not fails the sweep with the level, seed, reaction,
record and where each racer stood when the limit was reached, and the game's replay of that race
is kept (in --replays, build/race-sweep-replays by default) so that `brannock --replay FILE`
shows it in the window.

    python3 tools/race_sweep/sweep.py --game build/asan/app/brannock/brannock \\
        --save-tool build/asan/app/save_tool/brannock-save [--jobs N]
        [--levels 1,10] [--seeds 2] [--reactions 0.4] [--no-fast] [--frames N] [--replays DIR]

The options narrow the sweep to look at one race again; tools/test.sh runs the whole of it.

Exit status: 0 when every race ended, 1 when one did not (or the game failed), 2 for a refused
command line or a record that could not be made.
"""
from __future__ import annotations

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
SAVE_FILE = "GameStateqmr.Gd"

SEEDS = (1, 2, 3)
REACTIONS = (0.3, 0.8, 1.5, 2.5)
# The record with forms twice as fast is raced at the quickest and slowest reactions.
FAST_SEEDS = (1, 2)
FAST_REACTIONS = (0.3, 2.5)
# The slowest race of the catalogue ends in about 80 s of game time; four minutes is a race
# that will not end.
FRAME_LIMIT = 60 * 240

KEPT_REPLAY = re.compile(r"kept as the replay (\S+);")
RACE_LINE = re.compile(r"^race 1: level shown \d+, level raced (\d+), (won|lost), race time ([\d.]+) s")


@dataclass(frozen=True)
class Race:
    level: int
    seed: int
    reaction: float
    record: str  # "first start" or "forms twice as fast"

    def describe(self) -> str:
        return f"level {self.level}, seed {self.seed}, reaction {self.reaction} s, {self.record}"


@dataclass
class Outcome:
    race: Race
    ended: bool
    line: str  # the race line, or what went wrong and where the racers stood


def catalogue_levels(assets: Path) -> int:
    """How many levels the catalogue races: levels/catalogue.json, else the level files."""
    catalogue = assets / "levels" / "catalogue.json"
    if catalogue.is_file():
        return len(json.loads(catalogue.read_text())["levels"])
    return len(list((assets / "levels").glob("level_*.json")))


def races(levels: list[int], seeds: list[int] | None, reactions: list[float] | None, fast: bool) -> list[Race]:
    """Every level at every seed and reaction, first with the first-start record, then the fast one."""
    listed = [Race(l, s, r, "first start") for l in levels for s in seeds or SEEDS for r in reactions or REACTIONS]
    if fast:
        listed += [Race(l, s, r, "forms twice as fast") for l in levels for s in seeds or FAST_SEEDS
                   for r in reactions or FAST_REACTIONS]
    return listed


def fast_record(game: str, save_tool: str, assets: Path, work: Path) -> Path:
    """A save file written by the save tool from the first-start record, every racer speed doubled."""
    first = work / "first-start"
    first.mkdir()
    subprocess.run([game, "--headless", "--frames", "2", "--data-dir", str(first), "--assets", str(assets)],
                   check=True, capture_output=True)
    dumped = subprocess.run([save_tool, "dump", str(first / SAVE_FILE)], check=True, capture_output=True, text=True)
    record = json.loads(dumped.stdout)
    for form in record["PlayersList"]:
        form["Speed"] *= 2
        form["Aispeed"] *= 2
    (work / "fast.json").write_text(json.dumps(record))
    fast = work / "fast" / SAVE_FILE
    fast.parent.mkdir()
    subprocess.run([save_tool, "write", str(work / "fast.json"), str(fast)], check=True, capture_output=True)
    return fast


def keep_replay(race: Race, stderr: str, replays: Path) -> str:
    """The replay the game kept of a race that did not end, copied out of its data directory
    before that goes; what to say about it."""
    kept = KEPT_REPLAY.search(stderr)
    if not kept or not Path(kept.group(1)).is_file():
        return ""
    replays.mkdir(parents=True, exist_ok=True)
    name = f"level-{race.level}-seed-{race.seed}-reaction-{race.reaction}-{race.record.split()[0]}.brr"
    shutil.copy(kept.group(1), replays / name)
    return f" | its replay: {replays / name} (brannock --replay {replays / name} shows it)"


def run(race: Race, game: str, assets: Path, work: Path, fast: Path | None, frames: int, replays: Path) -> Outcome:
    data = work / f"{race.record.split()[0]}-{race.level}-{race.seed}-{race.reaction}"
    data.mkdir()
    if race.record == "forms twice as fast":
        shutil.copy(fast, data / SAVE_FILE)
    done = subprocess.run([game, "--headless", f"--autoplay={race.reaction}", "--level", str(race.level), "--seed",
                           str(race.seed), "--races", "1", "--frames", str(frames), "--data-dir", str(data),
                           "--assets", str(assets)], capture_output=True, text=True)
    line = next((l for l in done.stdout.splitlines() if RACE_LINE.match(l)), None)
    replay = "" if done.returncode == 0 and line else keep_replay(race, done.stderr, replays)
    shutil.rmtree(data, ignore_errors=True)
    if done.returncode == 0 and line:
        raced = int(RACE_LINE.match(line).group(1))
        if raced != race.level:
            return Outcome(race, False, f"raced level {raced} instead: {line}")
        return Outcome(race, True, line)
    # The game's last lines say why: the frame limit and where each racer stood, or the fault.
    why = [l for l in done.stderr.splitlines() if l.startswith("brannock:")] or done.stderr.splitlines()[-3:]
    return Outcome(race, False, f"exit {done.returncode}: " + " | ".join(why) + replay)


def numbers(kind):
    """An option's comma-separated list of numbers."""
    def parse(text: str):
        try:
            return [kind(part) for part in text.split(",")]
        except ValueError:
            raise argparse.ArgumentTypeError(f"expected numbers separated by commas, found {text!r}")
    return parse


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--game", required=True, help="the brannock executable")
    parser.add_argument("--save-tool", required=True, help="the brannock-save executable")
    parser.add_argument("--assets", default=str(ROOT / "assets"))
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2, help="games at a time")
    parser.add_argument("--levels", type=numbers(int), help="only these levels, e.g. 1,10")
    parser.add_argument("--seeds", type=numbers(int), help="only these seeds")
    parser.add_argument("--reactions", type=numbers(float), help="only these reaction times, in seconds")
    parser.add_argument("--no-fast", action="store_true", help="leave out the record with forms twice as fast")
    parser.add_argument("--frames", type=int, default=FRAME_LIMIT, help="the frame limit of a race")
    parser.add_argument("--replays", default=str(ROOT / "build" / "race-sweep-replays"),
                        help="where the replays of races that did not end are kept")
    args = parser.parse_args()
    assets = Path(args.assets)
    started = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="brannock-sweep-") as temporary:
        work = Path(temporary)
        fast = None
        if not args.no_fast:
            try:
                fast = fast_record(args.game, args.save_tool, assets, work)
            except (subprocess.CalledProcessError, OSError, KeyError, ValueError) as e:
                print(f"race sweep: the record with forms twice as fast could not be made: {e}", file=sys.stderr)
                return 2
        levels = args.levels or list(range(1, catalogue_levels(assets) + 1))
        listed = races(levels, args.seeds, args.reactions, fast is not None)
        with ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            outcomes = list(pool.map(lambda race: run(race, args.game, assets, work, fast, args.frames,
                                                      Path(args.replays)), listed))
    failed = [o for o in outcomes if not o.ended]
    for outcome in failed:
        print(f"race sweep: {outcome.race.describe()} did not end: {outcome.line}", file=sys.stderr)
    won = sum(1 for o in outcomes if o.ended and ", won," in o.line)
    print(f"race sweep: {len(outcomes) - len(failed)} of {len(outcomes)} races ended ({won} won) "
          f"in {time.monotonic() - started:.0f} s, {args.jobs} at a time")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
