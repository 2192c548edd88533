#!/usr/bin/python3
"""Balance by simulation: plays the autoplay bot over many seeds and runs, then writes docs/balance.md and
its plots in docs/balance/.

Every simulation is one process of the game (`lanefire --headless --autoplay --runs N --seed S --data-dir
D`), run in parallel. Besides the bot's own play (runs with upgrades bought between them), it measures:
the other strategies of the bot (--strategy), the worth of each upgrade (a run played again from the same
save with one upgrade raised), the zombie curve past the levels where the types wrap, computed from the
tables the way the game does, and the damage per second of each soldier level, measured in the game by
the benchmark binary bench_weapondps beside the game (bench/WeaponDps.h).
"""

import argparse
import concurrent.futures
import json
import os
import shutil
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time
from contextlib import closing
from pathlib import Path

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
REFDATA = ROOT / "assets" / "refdata"

# Save keys of the upgrade levels (the game's SaveKeys and info records). The save is in WAL mode: an edit
# reaches the file itself only once its connection is closed, so each edit closes its connection.
UPGRADE_KEYS = {"startGold": "GOLD_CUR_LEVEL", "bus": "GUN_CUR_LEVEL", "pistol": "GUN_CUR_LEVEL_1",
                "rifle": "GUN_CUR_LEVEL_2"}
UPGRADE_STEPS = (0, 3, 6, 12)
# Each save with an upgrade raised is played again with these seeds (offsets to the save's seed), the same
# at every step: the steps are compared on the same games, and three games a save keep one lucky or
# unlucky seed from deciding whether a step looks worth buying.
WORTH_SEED_OFFSETS = (1000, 101000, 201000)
# Upgrades are judged from each seed's save after this run.
WORTH_FROM_RUN = 1
# The pistol's soldiers (level 1) leave the bus once the top soldier reaches level 4, within the first
# waves of a run: its levels are judged by how long the squad takes to clear those waves (the seconds from
# each wave's zombies to its end, summed over the first EARLY_WAVES).
EARLY_WAVES = 3
JUDGED_EARLY = ("pistol",)
STRONG_GUN = 60
START_GOLD = 100  # GameInfo.baseGold
# The wave lines of the level rule (GameView's spawn table for waves 1-3, then the formula).
FIRST_WAVES = {1: [1] * 9 + [2], 2: [1] * 8 + [2] * 2, 3: [1] * 7 + [2] * 3}
THREAD1, THREAD2 = 6, 10
# The soldier levels the median run must reach by a run: {run: level}.
LEVEL_BY_RUN = {3: 6, 10: 8}
# The main games go on for this many runs (the tables over runs use the first --runs of them): enough for
# the long-play figures, the first hour's timeline and the city after 40 minutes and about three hours.
LONG_RUNS = 40
# The pace targets: the bot acts at least every ACT_EVERY s of a run, the road between waves is empty at
# most GAP_MAX s, something new comes at least every NEW_EVERY s over the first FIRST_HOUR s of play, and
# the city holds CITY_AT[t] buildings t s into the play.
ACT_EVERY, GAP_MAX, NEW_EVERY, FIRST_HOUR = 8.0, 5.0, 300.0, 3600.0
CITY_AT = {2400.0: 4, 10800.0: 8}
ALL_BUILDINGS_WITHIN = (2.5 * 3600.0, 3.5 * 3600.0)
# The gold price of each prop's first use (GameInfo.GetPropUseCost: BaseCost, the missile 1.2 times that).
PROP_PRICES = {"SlowDown": 200.0, "Invincible": 200.0, "Missile": 240.0}
SOLDIER_MODELS, BUS_MODELS, BUS_STEP = 9, 5, 10  # SoldierProxy::ModelFor, CarView::Models, CarInfo.step


def read_table(name):
    lines = (REFDATA / f"{name}.txt").read_text(encoding="utf-8").splitlines()
    fields = lines[1].split("\t")
    rows = []
    for line in lines[2:]:
        if line.strip():
            rows.append(dict(zip(fields, line.split("\t"))))
    return rows


# --- running the game --------------------------------------------------------------------------------------


class Job:
    def __init__(self, kind, seed, runs, strategy="merge", save=None, label=""):
        self.kind, self.seed, self.runs, self.strategy, self.save, self.label = (kind, seed, runs, strategy,
                                                                                   save, label)
        self.waves, self.run_lines, self.error = [], [], None
        self.data_dir = None


def play(binary, job, keep_dir):
    data_dir = Path(tempfile.mkdtemp(prefix="balance-"))
    try:
        if job.save:
            shutil.copy(job.save, data_dir / "save.db")
        args = [str(binary), "--headless", "--autoplay", "--runs", str(job.runs), "--seed", str(job.seed),
                "--data-dir", str(data_dir), "--strategy", job.strategy]
        try:
            done = subprocess.run(args, capture_output=True, text=True, timeout=900)
        except subprocess.TimeoutExpired:
            job.error = "no end within 900 s of wall time"
            return job
        run = []
        for line in done.stdout.splitlines():
            if not line.startswith("{"):
                continue
            item = json.loads(line)
            if "run" in item:
                job.run_lines.append(item)
                job.waves.append(run)
                run = []
            else:
                run.append(item)
        if done.returncode != 0:
            job.error = f"exit {done.returncode}: {done.stderr.strip().splitlines()[-1:]}"
        if keep_dir:
            job.data_dir = data_dir
            data_dir = None
    finally:
        if data_dir:
            shutil.rmtree(data_dir, ignore_errors=True)
    return job


def measure_dps(binary):
    """{soldier level: damage per second} from bench_weapondps beside the game, or {} without it."""
    bench = binary.parent / "bench_weapondps"
    if not bench.is_file():
        sys.stderr.write(f"balance: no {bench}: the damage per level is left out (build it first)\n")
        return {}
    done = subprocess.run([str(bench), "--benchmark_format=json"], capture_output=True, text=True, timeout=600)
    if done.returncode != 0:
        sys.stderr.write(f"balance: {bench} failed (exit {done.returncode})\n")
        return {}
    return {int(b["name"].split("/")[1]): b["dps"] for b in json.loads(done.stdout)["benchmarks"]}


def run_all(binary, jobs, workers, title, keep_dirs=False):
    start = time.monotonic()
    done = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
        futures = [pool.submit(play, binary, job, keep_dirs) for job in jobs]
        for _ in concurrent.futures.as_completed(futures):
            done += 1
            elapsed = time.monotonic() - start
            if sys.stderr.isatty():
                sys.stderr.write(f"\rbalance: {title}: {done}/{len(jobs)} games, {elapsed:.0f} s")
                sys.stderr.flush()
            elif done == len(jobs) or done % max(1, len(jobs) // 4) == 0:
                sys.stderr.write(f"balance: {title}: {done}/{len(jobs)} games, {elapsed:.0f} s\n")
    if sys.stderr.isatty():
        sys.stderr.write("\n")
    for job in jobs:
        if job.error:
            sys.stderr.write(f"balance: seed {job.seed} ({job.kind} {job.label}): {job.error}\n")
    return jobs


# --- figures -----------------------------------------------------------------------------------------------


def median(values):
    return statistics.median(values) if values else float("nan")


def quantile(values, q):
    if not values:
        return float("nan")
    s = sorted(values)
    return s[min(len(s) - 1, max(0, round(q * (len(s) - 1))))]


def top_level(wave_line):
    return max((lv for lane in wave_line["lanes"] for lv in lane), default=0)


def upgrade_total(run_line):
    up = run_line["upgrades"]
    return up["startGold"] + up["bus"] + sum(up["guns"])


def income_per_hour(levels, builds):
    total = 0.0
    for level, row in zip(levels, builds):
        if level > 0:
            total += float(row["Reward"]) / float(row["RewardTime"]) * 60.0
    return total


def zombie_curve(zombies, last_wave):
    """Per wave: the summed hit points, damage per hit and gold of its ten zombies (GetSpawnLv and
    BaseZombieView.ScaledByLevel)."""
    rows = {int(r["ZombieID"]): r for r in zombies}

    def scaled(field, lv):
        zid = lv % 10 or 10
        value = float(rows[zid][field]) * lv
        cycles = (lv - 1) // 10
        if cycles > 0:
            value *= (float(rows[10][field]) / float(rows[1][field])) ** cycles
        return value

    def levels(wave):
        if wave in FIRST_WAVES:
            return FIRST_WAVES[wave]
        base, a = (wave - 1) // 3, (wave - 4) % 3
        return [base if i < THREAD1 - 2 * a else base + 1 if i < THREAD2 - a else base + 2
                for i in range(1, 11)]

    curve = []
    for wave in range(1, last_wave + 1):
        lvs = levels(wave)
        curve.append({"wave": wave, "hp": sum(scaled("BaseHp", lv) for lv in lvs),
                      "atk": sum(scaled("BaseAtk", lv) for lv in lvs),
                      "gold": sum(scaled("BaseReward", lv) for lv in lvs), "top": max(lvs)})
    return curve


# --- pace and progression -----------------------------------------------------------------------------------


def run_pace(wave_lines):
    """Seconds of a run per action of the bot (purchases, lane moves, props) and per purchase alone."""
    if not wave_lines:
        return float("nan"), float("nan")
    seconds = wave_lines[-1]["gameSeconds"]
    buys = sum(w.get("buys", 0) for w in wave_lines)
    acts = buys + sum(w.get("moves", 0) + w.get("props", 0) for w in wave_lines)
    return (seconds / acts if acts else float("inf")), (seconds / buys if buys else float("inf"))


def wave_gaps(wave_lines):
    """Seconds from each won wave to the next wave's zombies."""
    return [b["waveStart"] - a["gameSeconds"] for a, b in zip(wave_lines, wave_lines[1:])
            if b.get("waveStart") is not None]


def first_seen(job):
    """The game time (s since the play began) each new thing was first seen: [(seconds, kind, what)]."""
    events, seen = [], set()

    def see(t, kind, what):
        if (kind, what) not in seen:
            seen.add((kind, what))
            events.append((t, kind, what))

    bus_level = 1
    for run, lines in zip(job.run_lines, job.waves):
        if lines:
            # The bus of a run stands from its start: its first line is the first look at it.
            see(lines[0]["playSeconds"] - lines[0]["gameSeconds"], "bus model",
                min(BUS_MODELS, bus_level // BUS_STEP + 1))
        for line in lines:
            for lv in range(1, top_level(line) + 1):
                see(line["playSeconds"], "soldier level", lv)
        bus_level = run["upgrades"]["bus"]
        for b, level in enumerate(run["builds"]):
            if level > 0:
                see(run["playSeconds"], "building", b)
    return sorted(events)


def is_new_model(event):
    _, kind, what = event
    return kind != "soldier level" or what <= SOLDIER_MODELS


def longest_gap(events, until):
    times = [0.0] + sorted(t for t, *_ in events if t <= until) + [until]
    return max(b - a for a, b in zip(times, times[1:]))


def buildings_at(job, t):
    count = 0
    for run in job.run_lines:
        if run["playSeconds"] > t:
            break
        count = sum(1 for lv in run["builds"] if lv > 0)
    return count


def all_buildings_time(job):
    for run in job.run_lines:
        if all(lv > 0 for lv in run["builds"]):
            return run["playSeconds"]
    return None


# --- the report --------------------------------------------------------------------------------------------


def plot(path, title, xlabel, ylabel, series, log=False):
    fig, ax = plt.subplots(figsize=(7, 4), dpi=90)
    for label, xs, ys, *band in series:
        line = ax.plot(xs, ys, marker="o", markersize=3, label=label)[0]
        if band:
            ax.fill_between(xs, band[0], band[1], alpha=0.15, color=line.get_color())
    ax.set_title(title)
    ax.set_xlabel(xlabel)
    ax.set_ylabel(ylabel)
    if log:
        ax.set_yscale("log")
    ax.grid(alpha=0.3)
    if len(series) > 1:
        ax.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(path)
    plt.close(fig)


def table(header, rows):
    out = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    out += ["| " + " | ".join(str(c) for c in row) + " |" for row in rows]
    return "\n".join(out)


def fmt(x, digits=0):
    if isinstance(x, float) and x != x:
        return "–"
    return f"{x:,.{digits}f}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default=str(ROOT / "build" / "lanefire"))
    parser.add_argument("--seeds", type=int, default=16)
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--long-runs", type=int, default=LONG_RUNS,
                        help="runs each main game plays on (at least --runs)")
    parser.add_argument("--jobs", type=int, default=int(os.environ.get("JOBS", os.cpu_count() or 1)))
    parser.add_argument("--out", default=str(ROOT / "docs" / "balance.md"))
    args = parser.parse_args()
    binary = Path(args.binary)
    if not binary.is_file():
        sys.exit(f"balance: no game at {binary}: build it first (make build)")
    out = Path(args.out)
    figures = out.parent / "balance"
    figures.mkdir(parents=True, exist_ok=True)
    seeds = list(range(1, args.seeds + 1))
    started = time.monotonic()

    main_jobs = run_all(binary, [Job("merge", s, max(args.runs, args.long_runs)) for s in seeds], args.jobs,
                        f"{len(seeds)} seeds x {max(args.runs, args.long_runs)} runs")
    other = run_all(binary, [Job(st, s, args.runs, st) for st in ("buy", "props") for s in seeds], args.jobs,
                    "the other strategies")
    # The saves after one run (for the strong upgrades) and after WORTH_FROM_RUN runs: each upgrade raised
    # from there, played again.
    firsts = run_all(binary, [Job("first", s, 1) for s in seeds], args.jobs, "saves after a first run",
                     keep_dirs=True)
    bases = firsts if WORTH_FROM_RUN == 1 else run_all(
        binary, [Job("base", s, WORTH_FROM_RUN) for s in seeds], args.jobs, f"saves after run {WORTH_FROM_RUN}",
        keep_dirs=True)
    worth = []
    for first in bases:
        if not first.data_dir:
            continue
        for name, key in UPGRADE_KEYS.items():
            for step in UPGRADE_STEPS:
                save = first.data_dir / f"save-{name}-{step}.db"
                shutil.copy(first.data_dir / "save.db", save)
                with closing(sqlite3.connect(save)) as db, db:
                    row = db.execute("SELECT value FROM kv WHERE key = ?", (key,)).fetchone()
                    level = (int(row[0]) if row else 1) + step
                    db.execute("INSERT OR REPLACE INTO kv (key, kind, value) VALUES (?, 0, ?)", (key, level))
                    if name == "startGold":
                        # Between runs the gold already is the start coin of the old level (GameInfo).
                        gold = START_GOLD * (0.25 * (level - 1) + 1)
                        db.execute("INSERT OR REPLACE INTO kv (key, kind, value) VALUES ('Gold', 2, ?)",
                                   (f"{gold:.0f}",))
                worth += [Job("worth", first.seed + offset, 1, save=save, label=f"{name}+{step}")
                          for offset in WORTH_SEED_OFFSETS]
    run_all(binary, worth, args.jobs, "upgrade worth")
    # Far past the wrap: every gun at STRONG_GUN and the bus at twice that, one run each.
    strong = []
    for first in firsts:
        if not first.data_dir:
            continue
        save = first.data_dir / "save-strong.db"
        shutil.copy(first.data_dir / "save.db", save)
        with closing(sqlite3.connect(save)) as db, db:
            for key in [f"GUN_CUR_LEVEL_{i}" for i in range(1, 10)] + ["GUN_CUR_LEVEL"]:
                level = 2 * STRONG_GUN if key == "GUN_CUR_LEVEL" else STRONG_GUN
                db.execute("INSERT OR REPLACE INTO kv (key, kind, value) VALUES (?, 0, ?)", (key, level))
        strong.append(Job("strong", first.seed + 2000, 1, save=save, label="strong"))
    run_all(binary, strong, args.jobs, "strong upgrades")
    for first in firsts + (bases if bases is not firsts else []):
        if first.data_dir:
            shutil.rmtree(first.data_dir, ignore_errors=True)

    builds = read_table("build")
    curve = zombie_curve(read_table("zombie"), 60)
    dps = measure_dps(binary)
    report = write_report(args, main_jobs, other, worth + strong, builds, curve, figures, dps)
    out.write_text(report, encoding="utf-8")
    sys.stderr.write(f"balance: wrote {os.path.relpath(out, ROOT)} and {os.path.relpath(figures, ROOT)}/ in "
                     f"{time.monotonic() - started:.0f} s\n")


def write_report(args, main_jobs, other, worth, builds, curve, figures, dps):
    runs = args.runs
    ok = [j for j in main_jobs if len(j.run_lines) >= runs]
    failed = [j for j in main_jobs + other + worth if j.error]
    waves_by_run = [[j.run_lines[r]["wave"] for j in ok] for r in range(runs)]
    med_wave = [median(w) for w in waves_by_run]
    xs = list(range(1, runs + 1))
    plot(figures / "waves_per_run.png", "Wave reached per run (median, 10-90 % band)", "run", "wave",
         [("merge (default bot)", xs, med_wave, [quantile(w, 0.1) for w in waves_by_run],
           [quantile(w, 0.9) for w in waves_by_run])])

    # Within a run: the first run and the last, per wave.
    def within(r):
        gold, top = {}, {}
        for j in ok:
            for line in j.waves[r]:
                gold.setdefault(line["wave"], []).append(line["gold"])
                top.setdefault(line["wave"], []).append(top_level(line))
        ws = sorted(gold)
        return ws, [median(gold[w]) for w in ws], [median(top[w]) for w in ws]

    w1, g1, t1 = within(0)
    wl, gl, tl = within(runs - 1)
    plot(figures / "gold_in_run.png", "Gold at each wave's end (median)", "wave", "gold",
         [("run 1", w1, g1), (f"run {runs}", wl, gl)])
    plot(figures / "soldier_level_in_run.png", "Highest soldier level at each wave's end (median)", "wave",
         "soldier level", [("run 1", w1, t1), (f"run {runs}", wl, tl)])

    reward = [median([j.run_lines[r]["diamondReward"] for j in ok]) for r in range(runs)]
    kinds = {"startGold": lambda u: u["startGold"], "bus": lambda u: u["bus"],
             "guns (sum)": lambda u: sum(u["guns"])}
    levels = {k: [median([f(j.run_lines[r]["upgrades"]) for j in ok]) for r in range(runs)]
              for k, f in kinds.items()}
    plot(figures / "diamonds_per_run.png", "Diamonds paid by each run's settlement (median)", "run",
         "diamonds", [("diamondReward", xs, reward)])
    plot(figures / "upgrade_levels.png", "Upgrade levels after each run (median)", "run", "level",
         [(k, xs, v) for k, v in levels.items()])

    def unlock_run(job, b):
        for r, line in enumerate(job.run_lines[:runs]):
            if line["builds"][b] > 0:
                return r + 1
        return None

    unlock_rows, first_unlock = [], []
    for b, row in enumerate(builds):
        at = [unlock_run(j, b) for j in ok]
        got = [a for a in at if a]
        unlock_rows.append([row["BuildId"], fmt(float(row["UnlockCost"])), f"{len(got)}/{len(ok)}",
                            fmt(median(got)) if got else "–", min(got) if got else "–"])
    for j in ok:
        first_unlock.append(unlock_run(j, 0) or runs + 1)
    income = [median([income_per_hour(j.run_lines[r]["builds"], builds) for j in ok]) for r in range(runs)]
    unlocked = [median([sum(1 for lv in j.run_lines[r]["builds"] if lv > 0) for j in ok]) for r in range(runs)]
    plot(figures / "city_income.png", "City income per hour after each run (median)", "run", "diamonds / hour",
         [("income", xs, income)])

    # Strategies.
    strat_waves = {"merge": med_wave}
    for st in ("buy", "props"):
        jobs = [j for j in other if j.kind == st and len(j.run_lines) == runs]
        strat_waves[st] = [median([j.run_lines[r]["wave"] for j in jobs]) for r in range(runs)]
    plot(figures / "strategies.png", "Wave reached per run by strategy (median)", "run", "wave",
         [(k, xs, v) for k, v in strat_waves.items()])

    # Upgrade worth: the mean wave of the next run with one upgrade raised by `step` levels, and the seconds
    # its first waves took.
    def early_seconds(j):
        lines = j.waves[0][:EARLY_WAVES] if j.waves else []
        return sum(l["gameSeconds"] - l["waveStart"] for l in lines if l.get("waveStart") is not None)

    worth_rows, early_rows, worth_series, worth_ok = [], [], [], True
    for name in UPGRADE_KEYS:
        meds, early = [], []
        for step in UPGRADE_STEPS:
            games = [j for j in worth if j.label == f"{name}+{step}" and j.run_lines]
            meds.append(statistics.mean(j.run_lines[0]["wave"] for j in games) if games else float("nan"))
            early.append(statistics.mean(early_seconds(j) for j in games) if games else float("nan"))
        worth_rows.append([name] + [fmt(m, 1) for m in meds])
        early_rows.append([name] + [fmt(e, 1) for e in early])
        worth_series.append((name, list(UPGRADE_STEPS), meds))
        if name in JUDGED_EARLY:
            worth_ok = worth_ok and all(b < a for a, b in zip(early, early[1:]))
        else:
            worth_ok = worth_ok and all(b > a for a, b in zip(meds, meds[1:]))
    plot(figures / "upgrade_worth.png", f"Mean wave of run {WORTH_FROM_RUN + 1} with one upgrade raised",
         "levels added", "wave", worth_series)

    strong = [j for j in worth if j.kind == "strong"]
    strong_waves = [j.run_lines[0]["wave"] for j in strong if j.run_lines]
    survive_at = list(range(20, max(strong_waves, default=20) + 2))
    survive = [sum(1 for w in strong_waves if w >= at) for at in survive_at]
    plot(figures / "strong_runs.png", f"Runs still going at each wave: guns at level {STRONG_GUN}, bus at "
         f"{2 * STRONG_GUN}", "wave", "runs still going", [("runs", survive_at, survive)])
    worth = [j for j in worth if j.kind == "worth"]

    plot(figures / "zombie_curve.png", "A wave's zombies: summed hit points and damage (tables)", "wave",
         "sum over the wave's 10 zombies", [("hit points", [c["wave"] for c in curve], [c["hp"] for c in curve]),
                                            ("damage per hit", [c["wave"] for c in curve],
                                             [c["atk"] for c in curve]),
                                            ("gold", [c["wave"] for c in curve], [c["gold"] for c in curve])],
         log=True)

    # The highest soldier level each run of a seed reached, and its median over the seeds.
    top_by_run = [[max((top_level(line) for line in j.waves[r]), default=0) for j in ok] for r in range(runs)]
    med_top = [median(t) for t in top_by_run]
    plot(figures / "top_level_per_run.png", "Highest soldier level of each run (median, 10-90 % band)", "run",
         "soldier level", [("top level", xs, med_top, [quantile(t, 0.1) for t in top_by_run],
                            [quantile(t, 0.9) for t in top_by_run])])
    levels_ok = all(r <= runs and med_top[r - 1] >= lv for r, lv in LEVEL_BY_RUN.items())
    dps_levels = sorted(dps)
    guns = {int(row["SoldierID"]): row["GunName"] for row in read_table("soldier")}
    dps_rising = len(dps_levels) == 9 and all(dps[b] > dps[a] for a, b in zip(dps_levels, dps_levels[1:]))

    # Pace: the bot's actions per run, the empty road between waves, the gold at the props' prices.
    pace = [[run_pace(j.waves[r]) for j in ok] for r in range(runs)]
    act_med = [median([p[0] for p in by]) for by in pace]
    act_p90 = [quantile([p[0] for p in by], 0.9) for by in pace]
    buy_med = [median([p[1] for p in by]) for by in pace]
    gaps_by_run = [[g for j in ok for g in wave_gaps(j.waves[r])] for r in range(runs)]
    all_gaps = [g for by in gaps_by_run for g in by]
    gap_med = [median(g) for g in gaps_by_run]
    gap_max = [max(g, default=float("nan")) for g in gaps_by_run]
    plot(figures / "pace.png", "Seconds of a run per action of the bot (median over seeds)", "run", "seconds",
         [("per action (purchase, move, prop)", xs, act_med, [quantile([p[0] for p in by], 0.1) for by in pace],
           act_p90), ("per purchase", xs, buy_med), ("wave gap", xs, gap_med)])
    props_by_run = [[sum(w.get("props", 0) for w in j.waves[r]) for j in ok] for r in range(runs)]
    props_med = [median(p) for p in props_by_run]
    peak_by_run = [[max((w.get("goldPeak", w["gold"]) for w in j.waves[r]), default=0.0) for j in ok]
                   for r in range(runs)]
    peak_med = [median(p) for p in peak_by_run]
    reach = {name: [sum(1 for p in by if p >= price) for by in peak_by_run] for name, price in PROP_PRICES.items()}
    plot(figures / "prop_gold.png", "The most gold held in a run (median, 10-90 %) and the props' prices", "run",
         "gold", [("most gold held", xs, peak_med, [quantile(p, 0.1) for p in peak_by_run],
                   [quantile(p, 0.9) for p in peak_by_run])]
         + [(f"{name} price", xs, [price] * runs) for name, price in PROP_PRICES.items()])

    # The first hour: when each new thing was first seen, per seed.
    seen = [first_seen(j) for j in ok]
    gaps_hour = [longest_gap([e for e in ev if is_new_model(e)], FIRST_HOUR) for ev in seen]
    gaps_hour_levels = [longest_gap(ev, FIRST_HOUR) for ev in seen]
    firsts = {}
    for ev in seen:
        for t, kind, what in ev:
            firsts.setdefault((kind, what), []).append(t)
    order = sorted(firsts, key=lambda k: median(firsts[k]))
    kinds_y = {"soldier level": 0, "bus model": 1, "building": 2}
    fig, ax = plt.subplots(figsize=(8, 3.2), dpi=90)
    for (kind, what) in order:
        t = median(firsts[(kind, what)]) / 60.0
        if t > 3 * FIRST_HOUR / 60.0:
            continue
        model = kind != "soldier level" or what <= SOLDIER_MODELS
        ax.plot([t], [kinds_y[kind]], "o" if model else ".", color=f"C{kinds_y[kind]}")
        ax.annotate(str(what), (t, kinds_y[kind]), textcoords="offset points", xytext=(0, 6), fontsize=7,
                    ha="center")
    ax.axvline(FIRST_HOUR / 60.0, color="grey", alpha=0.5)
    ax.set_yticks(list(kinds_y.values()), list(kinds_y))
    ax.set_ylim(-0.6, 2.6)
    ax.set_xlabel("minutes of play (median over the seeds that saw it)")
    ax.set_title("First seen: soldier levels (large dots: new models), bus models, buildings")
    ax.grid(alpha=0.3)
    fig.tight_layout()
    fig.savefig(figures / "first_seen.png")
    plt.close(fig)
    timeline_rows = []
    for kind, what in order:
        ts = firsts[(kind, what)]
        if median(ts) <= 3 * FIRST_HOUR:
            timeline_rows.append([kind, str(what), f"{len(ts)}/{len(ok)}", fmt(median(ts) / 60.0, 1),
                                  fmt(min(ts) / 60.0, 1), fmt(max(ts) / 60.0, 1)])
    city_at = {t: [buildings_at(j, t) for j in ok] for t in CITY_AT}
    all_at = [all_buildings_time(j) for j in ok]
    all_at_known = [t for t in all_at if t is not None]
    play_hours = [j.run_lines[-1]["playSeconds"] / 3600.0 for j in ok]
    minutes = list(range(0, int(max(play_hours, default=0) * 60) + 1, 5))
    plot(figures / "city_over_time.png", "Buildings standing over the play (median, 10-90 %)", "minutes of play",
         "buildings", [("buildings", minutes, [median([buildings_at(j, m * 60.0) for j in ok]) for m in minutes],
                        [quantile([buildings_at(j, m * 60.0) for j in ok], 0.1) for m in minutes],
                        [quantile([buildings_at(j, m * 60.0) for j in ok], 0.9) for m in minutes])])

    # Targets.
    run1 = waves_by_run[0]
    first_ok = 6 <= median(run1) <= 12
    rising = all(curve[i + 1]["hp"] > curve[i]["hp"] and curve[i + 1]["atk"] > curve[i]["atk"]
                 for i in range(26, len(curve) - 1))
    # A run the bot cannot end fails its game (no progress in 1200 s of game time) and loses its lines.
    # A game stuck after the first `runs` runs (in the long play) is listed with the failed games; the
    # target judges the runs the tables show.
    late = [j for j in main_jobs if j.error and len(j.run_lines) >= runs]
    all_end = all(j in late for j in failed) and len(ok) == len(main_jobs)
    long_runs = max(args.runs, args.long_runs)
    long_done = sum(1 for j in main_jobs if len(j.run_lines) >= long_runs)
    best = max((line["wave"] for j in ok for line in j.run_lines), default=0)
    third = sum(1 for r in first_unlock if r <= 3)
    merge_total = sum(med_wave)
    others_total = {k: sum(v) for k, v in strat_waves.items() if k != "merge"}
    wide = max(others_total.values()) > 1.25 * merge_total
    run_rising = all(b >= a for a, b in zip(med_wave, med_wave[1:])) and med_wave[-1] > med_wave[0]
    grows = all(b - a >= 1 for a, b in zip(med_wave, med_wave[2:]))

    def mark(good):
        return "yes" if good else "**no**"

    targets = [
        ["A first run without upgrades reaches wave 6-12",
         f"median wave of run 1: {fmt(median(run1), 1)} (10-90 %: {quantile(run1, 0.1)}-{quantile(run1, 0.9)})",
         mark(first_ok)],
        ["Every upgrade level bought extends the median run (the pistol, whose soldiers fight only the first "
         f"waves: shortens the first {EARLY_WAVES})",
         f"mean wave of run {WORTH_FROM_RUN + 1} with 0/3/6/12 levels added ({args.seeds} saves × "
         f"{len(WORTH_SEED_OFFSETS)} seeds, the same games at every step): "
         + "; ".join(f"{r[0]} {'/'.join(r[1:])}" for r in worth_rows if r[0] not in JUDGED_EARLY)
         + "; " + "; ".join(f"{r[0]}: seconds to clear waves 1-{EARLY_WAVES} {'/'.join(r[1:])} (waves "
                            f"{'/'.join(w[1:])})" for r, w in zip(early_rows, worth_rows) if r[0] in JUDGED_EARLY)
         + f"; over the bot's runs: {' '.join(fmt(m, 1) for m in med_wave)}",
         mark(worth_ok and run_rising)],
        ["The first building unlocks within the first three runs",
         f"{third}/{len(ok)} seeds by run 3, median run {fmt(median(first_unlock), 1)}", mark(third == len(ok))],
        ["Difficulty keeps rising past wave 28",
         f"hit points and damage of every wave above the one before from wave 27 to 60 "
         f"(wave 28: {fmt(curve[27]['hp'])} HP, 29: {fmt(curve[28]['hp'])}, 31: {fmt(curve[30]['hp'])}); "
         f"played with guns at level {STRONG_GUN}: {sum(1 for w in strong_waves if w > 28)}/{len(strong)} runs "
         f"pass wave 28 (median {fmt(median(strong_waves), 1)}, best {max(strong_waves, default=0)}) and every "
         f"one still falls",
         mark(rising and median(strong_waves) > 28 and len(strong_waves) == len(strong))],
        ["No seed makes a run endless",
         f"{len(ok)}/{len(main_jobs)} seeds played all {runs} runs to the bus's fall, "
         + ("no game stuck or failed; " if not [j for j in failed if j not in late] else "a game failed; ")
         + f"the long play: {long_done}/{len(main_jobs)} seeds played all {long_runs} runs"
         + (f", {len(late)} stuck in a wave after run {runs} (below, with the seed)" if late else "")
         + f"; the best wave of all: {best}; with guns at level {STRONG_GUN}: {len(strong_waves)}/{len(strong)} "
         f"runs fell", mark(all_end and len(strong_waves) == len(strong))],
        ["The median run reaches soldier level 6 by run 3 and level 8 by run 10",
         "median highest level per run: " + " ".join(fmt(t, 1) for t in med_top), mark(levels_ok)],
        ["Every soldier level deals more damage per second than the one below",
         ("measured in the game, levels 1-9: " + " ".join(fmt(dps[lv], 1) for lv in dps_levels))
         if dps else "not measured (no bench_weapondps)", mark(dps_rising)],
        ["The player acts (buys, moves soldiers or uses a prop) at least every 8 s of a run on average, in "
         "every run", "seconds of a run per action, median over the seeds, runs 1-10: "
         + " ".join(fmt(a, 1) for a in act_med) + f" (90 %: at most {fmt(max(act_p90), 1)}; per purchase alone: "
         + " ".join(fmt(b, 1) for b in buy_med) + ")", mark(all(a <= ACT_EVERY for a in act_med))],
        ["The empty road between waves lasts at most 5 s",
         f"from a won wave to the next wave's zombies (the bot looks every 0.25 s): median {fmt(median(all_gaps), 2)} "
         f"s, 90 % {fmt(quantile(all_gaps, 0.9), 2)} s, longest {fmt(max(all_gaps, default=float('nan')), 2)} s "
         f"over {len(all_gaps)} waves; the cleared beat and the next wave's countdown fill it",
         mark(median(all_gaps) <= GAP_MAX)],
        ["A prop is paid for with gold at least once in the median first run, and in every later run",
         "props paid with gold per run, median over the seeds: " + " ".join(fmt(p, 1) for p in props_med)
         + "; seeds with one at least: " + " ".join(str(sum(1 for p in by if p > 0)) for by in props_by_run),
         mark(all(p >= 1 for p in props_med))],
        ["Something new (a soldier model, bus model or building) is first seen at least every 5 minutes over "
         "the first hour", f"the longest wait for a new one in the first hour, median over the seeds: "
         f"{fmt(median(gaps_hour) / 60.0, 1)} min (10-90 %: {fmt(quantile(gaps_hour, 0.1) / 60.0, 1)}-"
         f"{fmt(quantile(gaps_hour, 0.9) / 60.0, 1)}); counting every new soldier level: "
         f"{fmt(median(gaps_hour_levels) / 60.0, 1)} min", mark(median(gaps_hour) <= NEW_EVERY)],
        ["The median run ends at wave 8-12 in run 1 and grows by at least a wave every two runs up to run 10",
         "median wave per run: " + " ".join(fmt(m, 1) for m in med_wave) + "; two runs on: "
         + " ".join(f"{b - a:+g}" for a, b in zip(med_wave, med_wave[2:])),
         mark(8 <= median(run1) <= 12 and grows)],
        ["Four of eight buildings stand after 40 minutes of play, all eight after about 3 hours",
         f"buildings after 40 min, median over the seeds: {fmt(median(city_at[2400.0]), 1)} (10-90 %: "
         f"{quantile(city_at[2400.0], 0.1)}-{quantile(city_at[2400.0], 0.9)}); after 3 h: "
         f"{fmt(median(city_at[10800.0]), 1)}; all eight at {fmt(median(all_at_known) / 3600.0, 2)} h "
         f"({len(all_at_known)}/{len(ok)} seeds within their {fmt(median(play_hours), 1)} h of play)",
         mark(median(city_at[2400.0]) >= CITY_AT[2400.0] and len(all_at_known) * 2 > len(ok)
              and ALL_BUILDINGS_WITHIN[0] <= median(all_at_known + [float("inf")] * (len(ok) - len(all_at_known)))
              <= ALL_BUILDINGS_WITHIN[1])],
        ["No strategy beats merging by a wide margin (25 %)",
         f"summed median waves over {runs} runs: merge {merge_total:g}, "
         + ", ".join(f"{k} {v:g}" for k, v in others_total.items()), mark(not wide)],
    ]

    lines = [
        "# Balance",
        "",
        "Written by `make balance` (`tools/balance.py`): the autoplay bot over "
        f"{len(main_jobs)} seeds × {runs} runs each, buying upgrades and funding the city between runs as "
        "it does, plus the other strategies, the worth of each upgrade and the zombie curve from the "
        "tables. Change a number in `assets/refdata` (see its README), rerun `make balance`, compare.",
        "",
        "## Targets",
        "",
        table(["Target", "Measured", "Holds"], targets),
        "",
        "## Pace",
        "",
        "What the bot does in a run (purchases, lane moves, props paid with gold; a merge follows a purchase "
        "or a move that fills a lane), the empty road from a won wave to the next wave's zombies, and the "
        "most gold it held against the props' prices (it pays for a prop before a soldier once the bus has "
        "lost half its hit points, and when it can buy nothing else).",
        "",
        "![pace](balance/pace.png) ![prop gold](balance/prop_gold.png)",
        "",
        table(["Run"] + [str(x) for x in xs],
              [["s per action (median)"] + [fmt(a, 1) for a in act_med],
               ["s per action (90 %)"] + [fmt(a, 1) for a in act_p90],
               ["s per purchase (median)"] + [fmt(b, 1) for b in buy_med],
               ["wave gap, s (median)"] + [fmt(g, 2) for g in gap_med],
               ["wave gap, s (longest)"] + [fmt(g, 2) for g in gap_max],
               ["props paid with gold (median)"] + [fmt(p, 1) for p in props_med],
               ["most gold held (median)"] + [fmt(p) for p in peak_med]]
              + [[f"seeds that held {name}'s {fmt(price)}"] + [str(n) for n in reach[name]]
                 for name, price in PROP_PRICES.items()]),
        "",
        "## First seen",
        "",
        f"When each soldier level, bus model and building was first seen, in minutes of play (game time, the "
        f"home screen and the city between runs included), over the {len(ok)} seeds playing on for "
        f"{max(args.runs, args.long_runs)} runs (median {fmt(median(play_hours), 1)} h of play). Soldier "
        f"levels past {SOLDIER_MODELS} carry the models again (level 10 the pistol's).",
        "",
        "![first seen](balance/first_seen.png)",
        "",
        table(["Kind", "Which", "Seeds", "Median min", "Earliest", "Latest"], timeline_rows),
        "",
        "![city over time](balance/city_over_time.png)",
        "",
        "## Waves reached per run",
        "",
        "![waves per run](balance/waves_per_run.png)",
        "",
        table(["Run"] + [str(x) for x in xs],
              [["median wave"] + [fmt(m, 1) for m in med_wave],
               ["10 %"] + [str(quantile(w, 0.1)) for w in waves_by_run],
               ["90 %"] + [str(quantile(w, 0.9)) for w in waves_by_run],
               ["best"] + [str(max(w, default=0)) for w in waves_by_run]]),
        "",
        "## Soldier levels",
        "",
        "The highest soldier level each run reached (over the seeds):",
        "",
        "![top level per run](balance/top_level_per_run.png)",
        "",
        table(["Run"] + [str(x) for x in xs],
              [["median"] + [fmt(t, 1) for t in med_top],
               ["10 %"] + [str(quantile(t, 0.1)) for t in top_by_run],
               ["90 %"] + [str(quantile(t, 0.9)) for t in top_by_run]]),
        "",
        "Damage per second of one soldier of each level, measured in the game (`bench_weapondps`, "
        "`bench/WeaponDps.h`): the soldier alone at the front of its lane on the standing bus, a walker "
        "standing 6 units ahead, 10 s of game time (reloads included), the guns at their starting levels "
        "(pistol and rifle 1, the others 0). The lane's label is the damage of one 0.5 s cycle.",
        "",
        table(["Level"] + [str(lv) for lv in dps_levels],
              [["gun"] + [guns.get(lv, "–") for lv in dps_levels],
               ["damage per second"] + [fmt(dps[lv], 1) for lv in dps_levels]]) if dps else "Not measured.",
        "",
        "## Gold and soldier levels within a run",
        "",
        "Gold left at each wave's end (the bot spends it as it comes) and the highest soldier level on the bus.",
        "",
        "![gold in a run](balance/gold_in_run.png) ![soldier level in a run](balance/soldier_level_in_run.png)",
        "",
        table(["Wave"] + [str(w) for w in wl],
              [["gold, run 1"] + [fmt(g1[w1.index(w)]) if w in w1 else "–" for w in wl],
               [f"gold, run {runs}"] + [fmt(g) for g in gl],
               ["top level, run 1"] + [fmt(t1[w1.index(w)], 1) if w in w1 else "–" for w in wl],
               [f"top level, run {runs}"] + [fmt(t, 1) for t in tl]]),
        "",
        "## Diamonds and upgrade levels over runs",
        "",
        "![diamonds per run](balance/diamonds_per_run.png) ![upgrade levels](balance/upgrade_levels.png)",
        "",
        table(["Run"] + [str(x) for x in xs],
              [["diamonds paid"] + [fmt(r) for r in reward]]
              + [[k] + [fmt(v, 1) for v in vals] for k, vals in levels.items()]),
        "",
        f"Worth of one upgrade: from each seed's save after its run {WORTH_FROM_RUN}, one upgrade is raised "
        "by a few levels (nothing else changes) and the next run is played with the same "
        f"{len(WORTH_SEED_OFFSETS)} seeds at every step, so each step is compared on the same games (one "
        "seed a save let a single lucky or unlucky game decide whether a step looked worth buying):",
        "",
        "![upgrade worth](balance/upgrade_worth.png)",
        "",
        table(["Upgrade"] + [f"+{s} levels" for s in UPGRADE_STEPS], worth_rows),
        "",
        f"The seconds the same games took to clear their first {EARLY_WAVES} waves (from each wave's zombies "
        "to its end, summed): the pistol's soldiers are level 1, and they leave the bus once the top soldier "
        "reaches level 4, so this is where its levels show.",
        "",
        table(["Upgrade"] + [f"+{s} levels" for s in UPGRADE_STEPS], early_rows),
        "",
        "## Buildings",
        "",
        "The run after which each building is unlocked (seeds that got there within the runs played):",
        "",
        table(["Building", "Unlock cost", "Unlocked", "Median run", "Earliest run"], unlock_rows),
        "",
        "![city income](balance/city_income.png)",
        "",
        table(["Run"] + [str(x) for x in xs],
              [["buildings unlocked"] + [fmt(u, 1) for u in unlocked],
               ["income per hour"] + [fmt(i) for i in income]]),
        "",
        "## Strategies",
        "",
        "`--strategy merge` sorts lanes so they merge, buys soldiers and props; `buy` only buys soldiers; "
        "`props` only switches on props. Between runs they spend the same way.",
        "",
        "![strategies](balance/strategies.png)",
        "",
        table(["Strategy"] + [str(x) for x in xs],
              [[k] + [fmt(m, 1) for m in v] for k, v in strat_waves.items()]),
        "",
        "## Difficulty past the wrap",
        "",
        "Zombie levels rise one every three waves; the type is the level modulo 10, so from wave 28 (levels "
        "above 10) the types start again at 1, and each ten levels passed multiply a zombie's numbers by "
        "type 10's row over type 1's. Summed over a wave's ten zombies:",
        "",
        "![zombie curve](balance/zombie_curve.png)",
        "",
        f"Played: from each seed's save after its first run, every gun raised to level {STRONG_GUN} and the "
        f"bus to {2 * STRONG_GUN}, one run. Most runs get past the wrap and every one still falls (waves "
        f"{' '.join(str(w) for w in sorted(strong_waves))}):",
        "",
        "![strong runs](balance/strong_runs.png)",
        "",
        table(["Wave", "Top level", "Hit points", "Damage per hit", "Gold"],
              [[c["wave"], c["top"], fmt(c["hp"]), fmt(c["atk"]), fmt(c["gold"])]
               for c in curve if c["wave"] in (1, 5, 10, 15, 20, 25, 27, 28, 29, 30, 31, 35, 40, 50, 60)]),
        "",
    ]
    if failed:
        lines += ["## Games that failed", ""] + [f"- seed {j.seed} ({j.kind} {j.label}): {j.error}"
                                                 for j in failed] + [""]
    return "\n".join(lines)


if __name__ == "__main__":
    main()
