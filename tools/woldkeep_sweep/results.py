"""The results folder of a sweep:

    plan.json        the sweep with its grids expanded, and the game it runs
    runs/NNNN.json   one record per task (variant, seed, exit code, last error line, the report)
    aggregate.json   the aggregated results
    series.csv       variant, metric, minute and the statistics, one row per point
    final.csv        variant, key and the statistics of every number of the reports at the end
    milestones.csv   variant, milestone, runs that reached it and the statistics of its time
    plot.svg         the plot

Every file is written whole or not at all (a temporary file renamed into place), so a sweep that is
stopped leaves the runs that finished, and `aggregate` can be run on it later.
"""

from __future__ import annotations

import csv
import io
import json
import os
import tempfile

from .aggregate import STATS
from .sweep_file import Sweep, SweepError, parse_sweep


def write_atomic(path: str, text: str) -> None:
    folder = os.path.dirname(os.path.abspath(path))
    fd, tmp = tempfile.mkstemp(dir=folder, prefix=".tmp-", suffix=os.path.basename(path))
    try:
        with os.fdopen(fd, "w", encoding="utf-8", newline="") as f:
            f.write(text)
        os.replace(tmp, path)
    except BaseException:
        try:
            os.unlink(tmp)
        except OSError:
            pass
        raise


def write_json(path: str, value) -> None:
    write_atomic(path, json.dumps(value, indent=1, ensure_ascii=False) + "\n")


def save_plan(folder: str, sweep: Sweep, game: str) -> None:
    os.makedirs(os.path.join(folder, "runs"), exist_ok=True)
    write_json(os.path.join(folder, "plan.json"), {"source": sweep.source, "game": game, "sweep": sweep.to_doc()})


def load_plan(folder: str) -> tuple[Sweep, str]:
    """The sweep and game of a results folder. Raises SweepError for a folder without a plan."""
    path = os.path.join(folder, "plan.json")
    try:
        with open(path, encoding="utf-8") as f:
            plan = json.load(f)
    except FileNotFoundError:
        raise SweepError(f"{folder}: not a sweep's results folder (no plan.json)") from None
    except ValueError as e:
        raise SweepError(f"{path}: not valid JSON: {e}") from None
    if not isinstance(plan, dict) or "sweep" not in plan or "game" not in plan:
        raise SweepError(f"{path}: not a sweep plan (expected its sweep and game)")
    sweep = parse_sweep(plan["sweep"], path)
    sweep.source = plan.get("source", path)
    return sweep, plan["game"]


def record_path(folder: str, index: int) -> str:
    return os.path.join(folder, "runs", f"{index:04d}.json")


def save_record(folder: str, record: dict) -> None:
    write_json(record_path(folder, record["index"]), record)


def load_records(folder: str, sweep: Sweep) -> list[dict]:
    """The records of the folder's runs that belong to `sweep`'s tasks."""
    records = []
    for task in sweep.tasks():
        try:
            with open(record_path(folder, task.index), encoding="utf-8") as f:
                record = json.load(f)
        except FileNotFoundError:
            continue
        if record.get("variant") == task.variant and record.get("seed") == task.seed:
            records.append(record)
    return records


def series_csv(result: dict) -> str:
    out = io.StringIO()
    w = csv.writer(out, lineterminator="\n")
    w.writerow(["variant", "metric", "minute", "runs", *STATS])
    for v in result["variants"]:
        for metric, points in v["series"].items():
            for p in points:
                w.writerow([v["name"], metric, _num(p["minute"]), p["runs"], *(_num(p[s]) for s in STATS)])
    return out.getvalue()


def final_csv(result: dict) -> str:
    out = io.StringIO()
    w = csv.writer(out, lineterminator="\n")
    w.writerow(["variant", "key", "runs", *STATS])
    for v in result["variants"]:
        for key, m in v["final"].items():
            w.writerow([v["name"], key, m["runs"], *(_num(m[s]) for s in STATS)])
    return out.getvalue()


def milestones_csv(result: dict) -> str:
    out = io.StringIO()
    w = csv.writer(out, lineterminator="\n")
    w.writerow(["variant", "milestone", "reached", "runs", *(f"{s}_seconds" for s in STATS)])
    for key in result["milestones"]:
        for v in result["variants"]:
            m = v["milestones"].get(key, {"reached": 0, "runs": v["runs"]})
            w.writerow([v["name"], key, m["reached"], m["runs"], *(_num(m.get(s)) for s in STATS)])
    return out.getvalue()


def _num(x) -> str:
    if x is None:
        return ""
    return str(int(x)) if float(x).is_integer() else repr(float(x))


def write_results(folder: str, result: dict) -> list[str]:
    """Writes aggregate.json and the CSV files; returns their paths."""
    paths = [os.path.join(folder, name) for name in ("aggregate.json", "series.csv", "final.csv", "milestones.csv")]
    write_json(paths[0], result)
    for path, text in zip(paths[1:], (series_csv(result), final_csv(result), milestones_csv(result))):
        write_atomic(path, text)
    return paths
