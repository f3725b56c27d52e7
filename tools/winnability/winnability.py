#!/usr/bin/python3
"""Plays every shipped level headless with the built-in player, a few seeds each, and once with a
player who stands still; writes build/reports/winnability.md and winnability.png.

    tools/winnability/winnability.py --game build/release/app/vardosk [--seeds K] [--jobs J]
                                     [--levels Harbor:1-5,Outpost:7] [--out build/reports]

Each run gets a fresh data folder, so no run sees another's progress. Exit status 1 when a level is
not won in most seeds or an idle player wins or survives one.
"""
import argparse
import concurrent.futures
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
FPS = 60  # headless frames per game second


def regions(assets):
    found = {}
    for path in sorted((assets / "Resources/Regions").glob("*.asset")):
        data = json.loads(path.read_text())
        found[path.stem] = int(data.get("_totalLevels", 0))
    return found


def level_limits(level):
    # The level's own sizing rule (GameManager): enemies and the seconds on its clock.
    enemies = 5 + (0 if level == 1 else level + 1)
    return enemies, 300 + 30 * enemies


def parse_levels(text, known):
    wanted = []
    for part in text.split(","):
        name, _, span = part.partition(":")
        if name not in known:
            sys.exit(f"winnability: no region '{name}' (regions: {', '.join(known)})")
        first, _, last = span.partition("-")
        first = int(first) if first else 1
        last = int(last) if last else (first if span else known[name])
        wanted += [(name, n) for n in range(first, min(last, known[name]) + 1)]
    return wanted


def play(game, assets, region, level, seed, idle, navcache):
    _, limit = level_limits(level)
    frames = (limit + 30) * FPS
    with tempfile.TemporaryDirectory(prefix="vardosk-win-") as data:
        # The baked navmesh is the same for every run of an arena; reuse it instead of baking again.
        if navcache.is_dir():
            shutil.copytree(navcache, Path(data) / "NavMesh")
        cmd = [str(game), "--headless", "--bot-idle" if idle else "--bot", "--level", f"{region}:{level}",
               "--seed", str(seed), "--frames", str(frames), "--data-dir", data, "--assets", str(assets)]
        proc = subprocess.run(cmd, capture_output=True, text=True)
        if not navcache.is_dir() and (Path(data) / "NavMesh").is_dir():
            try:
                shutil.copytree(Path(data) / "NavMesh", navcache)
            except FileExistsError:
                pass
    line = None
    for text in proc.stdout.splitlines():
        if text.startswith("{") and '"level_end"' in text:
            line = json.loads(text)
    return {"region": region, "level": level, "seed": seed, "idle": idle, "rc": proc.returncode,
            "end": line, "stderr": proc.stderr[-400:] if line is None else ""}


def median(values):
    return statistics.median(values) if values else None


def fmt(value, digits=0):
    if value is None:
        return "–"
    return f"{value:.{digits}f}"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--assets", default=str(ROOT / "assets"))
    ap.add_argument("--seeds", type=int, default=3)
    ap.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 2))
    ap.add_argument("--levels", default="")
    ap.add_argument("--no-idle", action="store_true", help="skip the runs with a player who stands still")
    ap.add_argument("--out", default=str(ROOT / "build/reports"))
    args = ap.parse_args()
    if args.seeds < 1 or args.jobs < 1:
        sys.exit("winnability: --seeds and --jobs need at least 1")

    game, assets, out = Path(args.game), Path(args.assets), Path(args.out)
    known = regions(assets)
    wanted = parse_levels(args.levels, known) if args.levels else [(r, n) for r, c in known.items()
                                                                   for n in range(1, c + 1)]
    out.mkdir(parents=True, exist_ok=True)
    cache = Path(tempfile.mkdtemp(prefix="vardosk-navcache-"))
    # Runs start a copy: a rebuild during a long sweep would otherwise swap the game under it (or
    # leave no file to start while it links).
    shutil.copy2(game, cache / "vardosk")
    game = cache / "vardosk"
    runs = [(r, n, s, False) for r, n in wanted for s in range(1, args.seeds + 1)]
    if not args.no_idle:
        runs += [(r, n, 1, True) for r, n in wanted]
    # The longest levels first, so the pool does not end waiting on one late long run.
    runs.sort(key=lambda x: (x[3], -x[1]))
    results = []
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            futures = [pool.submit(play, game, assets, r, n, s, idle, cache / r) for r, n, s, idle in runs]
            for i, f in enumerate(concurrent.futures.as_completed(futures), 1):
                results.append(f.result())
                if i % 20 == 0 or i == len(futures):
                    print(f"winnability: {i}/{len(futures)} runs", file=sys.stderr, flush=True)
                if i % 40 == 0 and i < len(futures):
                    # A long sweep shows what it has so far.
                    summarize(results, wanted, args, out, partial=True)
    finally:
        shutil.rmtree(cache, ignore_errors=True)
    problems, idle_problems = summarize(results, wanted, args, out, partial=False)
    print(f"winnability: wrote {out / 'winnability.md'} and {out / 'winnability.png'}")
    for p in problems + idle_problems:
        print("winnability: " + p, file=sys.stderr)
    return 1 if problems or idle_problems else 0


def summarize(results, wanted, args, out, partial):
    rows, problems, idle_problems = [], [], []
    for r, n in wanted:
        mine = [x for x in results if x["region"] == r and x["level"] == n and not x["idle"]]
        if partial and not mine:
            continue
        ends = [x["end"] for x in mine if x["end"]]
        wins = [e for e in ends if e["result"] == "won"]
        broken = [x for x in mine if not x["end"] or x["rc"] != 0]
        enemies, limit = level_limits(n)
        row = {"region": r, "level": n, "wins": len(wins), "seeds": len(mine), "enemies": enemies, "limit": limit,
               "time": median([e["seconds"] for e in wins]), "health": median([e["health"] for e in wins]),
               "kills": median([e["kills"] for e in ends]), "broken": len(broken),
               "lost_health": median([e["health"] for e in ends if e["result"] != "won"])}
        idle = [x for x in results if x["region"] == r and x["level"] == n and x["idle"]]
        row["idle"] = idle[0]["end"] if idle and idle[0]["end"] else None
        rows.append(row)
        if len(wins) * 2 <= len(mine):
            problems.append(f"{r} {n}: won {len(wins)} of {len(mine)}")
        for x in broken:
            problems.append(f"{r} {n} seed {x['seed']}: no level_end line (status {x['rc']}) {x['stderr']}")
        if not args.no_idle and not (partial and not idle):
            e = row["idle"]
            if e is None:
                idle_problems.append(f"{r} {n}: the idle run printed no level_end line")
            elif e["result"] == "won" or e["health"] > 0:
                idle_problems.append(f"{r} {n}: a player who stands still {e['result']} with health {e['health']}")

    write_report(out / "winnability.md", rows, args, problems, idle_problems, partial)
    write_plot(out, rows)
    return problems, idle_problems


def write_report(path, rows, args, problems, idle_problems, partial=False):
    lines = ["# Winnability" + (" (partial: the sweep is still running)" if partial else ""), "",
             f"The built-in player on every shipped level, headless, seeds 1 to {args.seeds}; "
             "time and health are medians over the won runs, kills over all runs. "
             "The idle column is one run (seed 1) with a player who stands still.", "",
             "| region | level | wins | median time to win (s) | time limit (s) | health left | kills | enemies "
             "| idle player |",
             "|---|---:|---:|---:|---:|---:|---:|---:|---|"]
    for x in rows:
        idle = "–"
        if x["idle"]:
            e = x["idle"]
            idle = f"{e['result']} at {e['seconds']:.0f} s, health {e['health']}"
        lines.append(f"| {x['region']} | {x['level']} | {x['wins']}/{x['seeds']} | {fmt(x['time'], 1)} | {x['limit']} "
                     f"| {fmt(x['health'])} | {fmt(x['kills'])} | {x['enemies']} | {idle} |")
    lines += ["", "## Problems", ""]
    lines += [f"- {p}" for p in problems + idle_problems] or ["None: every level is won in most seeds, and a "
                                                              "player who stands still loses every level."]
    path.write_text("\n".join(lines) + "\n")


def write_plot(out, rows):
    names = sorted({x["region"] for x in rows})
    data = out / "winnability.dat"
    with data.open("w") as f:
        for name in names:
            f.write(f"# {name}\n")
            for x in [x for x in rows if x["region"] == name]:
                t = x["time"] if x["time"] is not None else "NaN"
                h = x["health"] if x["health"] is not None else "NaN"
                f.write(f"{x['level']} {t} {h} {x['limit']} {x['wins'] / max(1, x['seeds'])}\n")
            f.write("\n\n")
    script = [
        "set terminal pngcairo size 1500,{} font 'DejaVu Sans,10'".format(380 * len(names)),
        f"set output '{out / 'winnability.png'}'",
        f"set multiplot layout {len(names)},1",
        "set grid", "set key outside right top", "set xrange [0.5:40.5]", "set boxwidth 0.6",
        "set ylabel 'seconds'", "set y2label 'health left, runs won (%)'", "set y2range [0:105]", "set ytics nomirror",
        "set y2tics", "set yrange [0:*]",
    ]
    for i, name in enumerate(names):
        script.append(f"set title '{name}: median time to win and health left (won runs), share of runs won'")
        script.append("set xlabel 'level'" if i == len(names) - 1 else "unset xlabel")
        script.append(f"plot '{data}' index {i} using 1:($5*100) axes x1y2 with boxes fs solid 0.15 lc rgb '#4a9a4a' "
                      "title 'runs won (%)', "
                      f"'' index {i} using 1:2 with linespoints pt 7 lw 2 title 'time to win', "
                      f"'' index {i} using 1:4 with lines dt 2 lc rgb 'gray' title 'time limit', "
                      f"'' index {i} using 1:3 axes x1y2 with linespoints pt 5 lw 2 title 'health left'")
    script.append("unset multiplot")
    subprocess.run(["gnuplot"], input="\n".join(script) + "\n", text=True, check=True)


if __name__ == "__main__":
    sys.exit(main())
