"""Aggregated results of a sweep: per variant, every counter of the run reports per game minute, and
the time to every milestone of their timelines, as the median, the 10th and 90th percentiles, the
minimum and the maximum over the variant's runs.

The counters are whatever the reports' samples hold: every number in a sample but its time, nested
tables flattened with dots (``wool_produced.white``). The same is done for every number of the
reports themselves at the end of the run (``final``: the counters and the saved state, such as
``end.levels.SheepQueue``). Nothing here depends on the order in which
runs finished, where they ran or how long they took, so the same sweep aggregates to the same result
everywhere.
"""

from __future__ import annotations

import numpy as np

from .sweep_file import Sweep

# The value at a game minute is the last sample at or before it; samples fall on a grid of game
# time at the first frame at or after each grid point, so allow a little past the minute.
SAMPLE_SLACK_SECONDS = 0.5

STATS = ("median", "p10", "p90", "min", "max")


def statistics(values: list[float]) -> dict:
    """The median, 10th and 90th percentiles (linear between ranks), minimum and maximum."""
    if not values:
        return {name: None for name in STATS}
    a = np.sort(np.asarray(values, dtype=float))
    p10, median, p90 = np.percentile(a, [10, 50, 90])
    return {"median": float(median), "p10": float(p10), "p90": float(p90), "min": float(a[0]), "max": float(a[-1])}


# What a report says about the run rather than about the play: its inputs and its wall time, which
# differs from machine to machine.
RUN_FACTS = ("t", "seed", "game_seconds", "frames", "wall_seconds", "real_time_factor")


def flatten(table: dict, prefix: str = "") -> dict[str, float]:
    """The numbers of a sample or report by dotted key, in its order; lists and RUN_FACTS left out."""
    out: dict[str, float] = {}
    for key, value in table.items():
        if not prefix and key in RUN_FACTS:
            continue
        name = f"{prefix}{key}"
        if isinstance(value, dict):
            out.update(flatten(value, name + "."))
        elif isinstance(value, (int, float)) and not isinstance(value, bool):
            out[name] = value
    return out


def minutes_of(sweep: Sweep) -> list[float]:
    """The game minutes the series are read at: 0, 1, ... and the end of the run."""
    points = [float(m) for m in range(int(sweep.minutes) + 1)]
    if sweep.minutes > points[-1]:
        points.append(sweep.minutes)
    return points


def values_at(samples: list[dict], minutes: list[float]) -> list[dict[str, float] | None]:
    """For each minute, the counters of the last sample at or before it (None before the first).
    Minute 0 takes the first sample: the farm opens a few seconds into a run, after the splash, and
    nothing is counted before it."""
    out: list[dict[str, float] | None] = []
    i = -1
    for m in minutes:
        limit = m * 60.0 + SAMPLE_SLACK_SECONDS
        while i + 1 < len(samples) and samples[i + 1]["t"] <= limit:
            i += 1
        if i < 0 and m == 0 and samples:
            out.append(flatten(samples[0]))
        else:
            out.append(flatten(samples[i]) if i >= 0 else None)
    return out


def milestone_key(moment: dict) -> str:
    """A timeline entry's milestone: a first of something by its event, every other entry (each
    tile, colour and upgrade level) by its event and detail."""
    event = moment["event"]
    return event if event.startswith("first_") else f"{event}: {moment['detail']}"


def first_times(timeline: list[dict]) -> dict[str, float]:
    times: dict[str, float] = {}
    for moment in timeline:
        times.setdefault(milestone_key(moment), float(moment["t"]))
    return times


def keys_of(tables: list[dict]) -> list[str]:
    """Every key of the tables, in the order they first appear."""
    return list(dict.fromkeys(k for t in tables for k in t))


def by_key(tables: list[dict], keys: list[str]) -> dict[str, list[float]]:
    """For each key, its values in the tables that have it."""
    return {key: [t[key] for t in tables if key in t] for key in keys}


def aggregate(sweep: Sweep, records: list[dict]) -> dict:
    """The aggregated results of `records` (run records of `sweep`'s tasks, any order)."""
    records = sorted(records, key=lambda r: r["index"])
    minutes = minutes_of(sweep)
    by_variant: dict[str, list[dict]] = {v.name: [] for v in sweep.variants}
    for r in records:
        by_variant.setdefault(r["variant"], []).append(r)
    # Every counter any run sampled, in the order the reports first name them.
    metrics = keys_of([flatten(s) for r in records if r["ok"] for s in r["report"].get("samples", [])])

    variants = []
    for v in sweep.variants:
        runs = by_variant[v.name]
        ok = [r for r in runs if r["ok"]]
        at = [values_at(r["report"].get("samples", []), minutes) for r in ok]
        series = {}
        for metric in metrics:
            series[metric] = []
            for k, m in enumerate(minutes):
                values = [row[k][metric] for row in at if row[k] is not None and metric in row[k]]
                series[metric].append({"minute": m, "runs": len(values), **statistics(values)})
        ends = [flatten(r["report"]) for r in ok]
        final = {key: {"runs": len(values), **statistics(values)} for key, values in by_key(ends, keys_of(ends)).items()}
        firsts = [first_times(r["report"].get("timeline", [])) for r in ok]
        milestones = {
            key: {"reached": len(times), "runs": len(ok), **statistics(times)}
            for key, times in by_key(firsts, keys_of(firsts)).items()
        }
        variants.append(
            {
                "name": v.name,
                "overrides": list(v.overrides),
                "runs": len(ok),
                "failed": [{"seed": r["seed"], "exit_code": r["exit_code"], "error": r["error"]}
                           for r in runs if not r["ok"]],
                "missing_seeds": sorted(set(sweep.seeds) - {r["seed"] for r in runs}),
                "series": series,
                "final": final,
                "milestones": milestones,
            }
        )
    return {
        "minutes": sweep.minutes,
        "seeds": list(sweep.seeds),
        "metrics": metrics,
        "milestones": milestone_order(variants),
        "variants": variants,
    }


def milestone_order(variants: list[dict]) -> list[str]:
    """Every milestone of any variant, earliest first by its smallest median over the variants."""
    best: dict[str, float] = {}
    for v in variants:
        for key, m in v["milestones"].items():
            if m["median"] is not None:
                best[key] = min(best.get(key, m["median"]), m["median"])
    return sorted(best, key=lambda k: (best[k], k))
