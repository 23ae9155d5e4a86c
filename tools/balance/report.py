#!/usr/bin/env python3
"""Balance report: the autoplay bot races every level at several reaction times and seeds, each
race a fresh headless game in its own data folder, a few processes at a time. Writes

  races.csv    one row per race (level, reaction, seed, result, race time, hazard counts)
  levels.csv   per level and reaction: races, wins, win rate, median race time
  balance.svg  wins per level and reaction time as a coloured grid, and median race time per
               level, one line per reaction time

and prints the wins per reaction over all levels and over the later levels (11 to the last, the
ones a win past the last level draws from).

  tools/balance/report.py --game build/release/app/brannock/brannock [--out DIR]
      [--reactions 0.2,0.3,...] [--seeds 1,2,3] [--levels 1-N] [--jobs 4]

The levels default to every level of the catalogue, assets/levels/catalogue.json.
  tools/balance/report.py --chart-only --out DIR   (redraws DIR/balance.svg from DIR/levels.csv)
"""
import argparse
import csv
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

LINE = re.compile(
    r"race 1: level shown (\d+), level raced (\d+), (won|lost), race time ([0-9.]+) s, balance (-?\d+)"
    r"(?:.*?, obstacles broken (\d+), fire hurdles passed (\d+), bullet hits (\d+), shooters knocked over (\d+))?")
HAZARDS = ["obstacles_broken", "fire_hurdles_passed", "bullet_hits", "shooters_knocked_over"]
CATALOGUE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "levels", "catalogue.json")
FIRST_LATER_LEVEL = 11  # a win past the last level draws one of the levels from here to the last


def catalogue_size():
    with open(CATALOGUE) as f:
        return len(json.load(f)["levels"])


def parse_levels(text):
    levels = []
    for part in text.split(","):
        if "-" in part:
            low, high = part.split("-")
            levels.extend(range(int(low), int(high) + 1))
        else:
            levels.append(int(part))
    return levels


def race(game, level, reaction, seed):
    with tempfile.TemporaryDirectory(prefix="brannock-balance-") as data:
        run = subprocess.run([game, "--headless", f"--autoplay={reaction}", "--races", "1", "--level", str(level),
                              "--seed", str(seed), "--data-dir", data],
                             capture_output=True, text=True, timeout=600)
    row = {"level": level, "reaction": reaction, "seed": seed, "result": "no result", "race_time": ""}
    row.update({h: "" for h in HAZARDS})
    match = LINE.search(run.stdout)
    if match:
        raced = int(match.group(2))
        row["result"] = match.group(3) if raced == level else f"raced level {raced}"
        row["race_time"] = float(match.group(4))
        for name, value in zip(HAZARDS, match.groups()[5:]):
            row[name] = int(value) if value is not None else ""
    return row


def summarise(rows, levels, reactions):
    summary = []
    for level in levels:
        for reaction in reactions:
            mine = [r for r in rows if r["level"] == level and r["reaction"] == reaction]
            wins = sum(r["result"] == "won" for r in mine)
            times = [r["race_time"] for r in mine if r["race_time"] != ""]
            summary.append({"level": level, "reaction": reaction, "races": len(mine), "wins": wins,
                            "win_rate": round(wins / len(mine), 3) if mine else 0,
                            "median_race_time": round(statistics.median(times), 2) if times else ""})
    return summary


def colour(index, count):
    # From blue (quick reactions) to red (slow ones).
    t = index / max(1, count - 1)
    return "#%02X%02X%02X" % (int(40 + 200 * t), int(110 - 60 * t), int(220 - 180 * t))


def win_colour(rate):
    # Red for a level nobody wins, through amber, to green for one always won.
    red, amber, green = (214, 69, 65), (240, 190, 60), (46, 160, 90)
    low, high, t = (red, amber, rate * 2) if rate < 0.5 else (amber, green, rate * 2 - 1)
    return "#%02X%02X%02X" % tuple(int(a + (b - a) * t) for a, b in zip(low, high))


def chart(summary, levels, reactions, path):
    # Top: a grid of win rates, one row per reaction time, one column per level (lines of win
    # rates lie on top of each other at 0 and 100 %). Bottom: median race time, one line per
    # reaction time.
    left, right, top, cell_h, gap, panel = 70, 170, 40, 22, 80, 230
    plot_w = 900 - left - right
    cell_w = plot_w / len(levels)
    grid_h = cell_h * len(reactions)
    width, height = 900, top + grid_h + gap + panel + 50
    x_of = lambda level: left + (levels.index(level) + 0.5) * cell_w
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
           f'font-family="sans-serif" font-size="12">', f'<rect width="{width}" height="{height}" fill="white"/>']

    out.append(f'<text x="{left}" y="{top - 12}" font-size="14" font-weight="bold">'
               f'Wins per level (races won of races run)</text>')
    for row, reaction in enumerate(reactions):
        y = top + row * cell_h
        out.append(f'<text x="{left - 6}" y="{y + cell_h / 2 + 4:.1f}" text-anchor="end">{reaction} s</text>')
        for s in summary:
            if s["reaction"] != reaction or not s["races"]:
                continue
            x = left + levels.index(s["level"]) * cell_w
            out.append(f'<rect x="{x:.1f}" y="{y}" width="{cell_w - 1:.1f}" height="{cell_h - 1}" '
                       f'fill="{win_colour(s["win_rate"])}"/>')
            out.append(f'<text x="{x + cell_w / 2:.1f}" y="{y + cell_h / 2 + 4:.1f}" text-anchor="middle" '
                       f'fill="white">{s["wins"]}/{s["races"]}</text>')
    for level in levels:
        out.append(f'<text x="{x_of(level):.1f}" y="{top + grid_h + 16}" text-anchor="middle">{level}</text>')
    out.append(f'<text x="{left + plot_w / 2}" y="{top + grid_h + 34}" text-anchor="middle">level</text>')
    out.append(f'<text x="{left - 6}" y="{top - 12}" text-anchor="end" font-weight="bold">reaction</text>')

    y0 = top + grid_h + gap
    times = [s["median_race_time"] for s in summary if s["median_race_time"] != ""]
    t_max = max(times) * 1.1 if times else 1
    y_of = lambda v: y0 + panel - (v / t_max) * panel
    out.append(f'<text x="{left}" y="{y0 - 12}" font-size="14" font-weight="bold">'
               f'Median race time per level (game seconds)</text>')
    for k in range(5):
        v = t_max * k / 4
        out.append(f'<line x1="{left}" x2="{left + plot_w}" y1="{y_of(v):.1f}" y2="{y_of(v):.1f}" stroke="#DDD"/>')
        out.append(f'<text x="{left - 6}" y="{y_of(v) + 4:.1f}" text-anchor="end">{v:.0f} s</text>')
    for level in levels:
        out.append(f'<text x="{x_of(level):.1f}" y="{y0 + panel + 16}" text-anchor="middle">{level}</text>')
    out.append(f'<text x="{left + plot_w / 2}" y="{y0 + panel + 34}" text-anchor="middle">level</text>')
    for i, reaction in enumerate(reactions):
        points = [(x_of(s["level"]), y_of(s["median_race_time"])) for s in summary
                  if s["reaction"] == reaction and s["median_race_time"] != ""]
        c = colour(i, len(reactions))
        out.append('<polyline fill="none" stroke-width="2" stroke="%s" points="%s"/>' %
                   (c, " ".join(f"{x:.1f},{y:.1f}" for x, y in points)))
        for x, y in points:
            out.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="3" fill="{c}"/>')
    out.append(f'<text x="{width - right + 20}" y="{y0}" font-weight="bold">reaction</text>')
    for i, reaction in enumerate(reactions):
        y = y0 + 20 + i * 20
        out.append(f'<line x1="{width - right + 20}" x2="{width - right + 50}" y1="{y}" y2="{y}" '
                   f'stroke="{colour(i, len(reactions))}" stroke-width="3"/>')
        out.append(f'<text x="{width - right + 58}" y="{y + 4}">{reaction} s</text>')
    out.append("</svg>")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


def read_summary(path):
    with open(path, newline="") as f:
        rows = list(csv.DictReader(f))
    return [{"level": int(r["level"]), "reaction": float(r["reaction"]), "races": int(r["races"]),
             "wins": int(r["wins"]), "win_rate": float(r["win_rate"]),
             "median_race_time": float(r["median_race_time"]) if r["median_race_time"] else ""} for r in rows]


def write_csv(path, rows):
    with open(path, "w", newline="") as f:
        writer = csv.DictWriter(f, fieldnames=list(rows[0].keys()))
        writer.writeheader()
        writer.writerows(rows)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", help="the brannock executable")
    parser.add_argument("--out", default="balance-report")
    parser.add_argument("--reactions", default="0.2,0.3,0.5,0.8,1.2,1.6,2.0,2.5,3.0")
    parser.add_argument("--seeds", default="1,2,3")
    parser.add_argument("--levels", default=f"1-{catalogue_size()}")
    parser.add_argument("--jobs", type=int, default=4, help="races run at once (default 4)")
    parser.add_argument("--chart-only", action="store_true",
                        help="redraw OUT/balance.svg from OUT/levels.csv without racing (--game is then unused)")
    args = parser.parse_args()
    reactions = [float(r) for r in args.reactions.split(",")]
    seeds = [int(s) for s in args.seeds.split(",")]
    levels = parse_levels(args.levels)
    if args.chart_only:
        summary = read_summary(os.path.join(args.out, "levels.csv"))
        levels = sorted({s["level"] for s in summary})
        reactions = sorted({s["reaction"] for s in summary})
        chart(summary, levels, reactions, os.path.join(args.out, "balance.svg"))
        print(f"wrote {args.out}/balance.svg")
        return 0
    if not args.game:
        parser.error("--game is needed to race")
    os.makedirs(args.out, exist_ok=True)

    jobs = [(level, reaction, seed) for level in levels for reaction in reactions for seed in seeds]
    with ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        rows = list(pool.map(lambda job: race(args.game, *job), jobs))
    write_csv(os.path.join(args.out, "races.csv"), rows)
    summary = summarise(rows, levels, reactions)
    write_csv(os.path.join(args.out, "levels.csv"), summary)
    chart(summary, levels, reactions, os.path.join(args.out, "balance.svg"))

    later = f"{FIRST_LATER_LEVEL}-{max(levels)}"
    for reaction in reactions:
        print(f"reaction {reaction} s:", ", ".join(
            f"seed {seed} won {sum(r['result'] == 'won' for r in rows if r['reaction'] == reaction and r['seed'] == seed)}"
            f" of {len(levels)} levels ({sum(r['result'] == 'won' for r in rows if r['reaction'] == reaction and r['seed'] == seed and r['level'] >= FIRST_LATER_LEVEL)} of {later})"
            for seed in seeds))
    missing = [r for r in rows if r["result"] not in ("won", "lost")]
    for r in missing:
        print(f"level {r['level']} at {r['reaction']} s, seed {r['seed']}: {r['result']}", file=sys.stderr)
    print(f"wrote {args.out}/races.csv, {args.out}/levels.csv, {args.out}/balance.svg")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
