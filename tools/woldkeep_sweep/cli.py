"""The command line of woldkeep-sweep."""

from __future__ import annotations

import argparse
import os
import re
import shutil
import sys
import time

from . import results
from .aggregate import aggregate
from .sweep_file import Sweep, SweepError, load_sweep

# Exit codes.
OK, RUNS_FAILED, BAD_INPUT, NO_CLUSTER = 0, 1, 2, 3

TOOLS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
REPO_GAME = os.path.join(os.path.dirname(TOOLS), "build", "release", "app", "woldkeep")


class UsageError(Exception):
    """A command line that names something unusable."""


def say(line: str) -> None:
    print(f"woldkeep-sweep: {line}", file=sys.stderr)


def failure_line(record: dict) -> str:
    code = "" if record["exit_code"] is None else f"exit {record['exit_code']}: "
    return f"run failed: variant '{record['variant']}', seed {record['seed']}: {code}{record['error']}"


def scheduler_address(text: str) -> str:
    """tcp://HOST:PORT (or another Dask protocol); HOST:PORT means tcp."""
    if "://" not in text:
        text = "tcp://" + text
    if not re.fullmatch(r"[a-z]+://(\[[0-9a-fA-F:.]+\]|[^\s/:\[\]]+):\d{1,5}", text):
        raise argparse.ArgumentTypeError(f"expected tcp://HOST:PORT, found {text!r}")
    return text


def positive(kind):
    def parse(text: str):
        try:
            value = kind(text)
        except ValueError:
            raise argparse.ArgumentTypeError(f"expected a positive number, found {text!r}") from None
        if not value > 0:
            raise argparse.ArgumentTypeError(f"expected a positive number, found {text!r}")
        return value

    return parse


def resolve_game(given: str | None, remote: bool) -> str:
    """The game to run: --game, $WOLDKEEP_GAME, this checkout's release build, or `woldkeep` on
    PATH. A path is made absolute; on a local cluster it must exist here."""
    game = given or os.environ.get("WOLDKEEP_GAME") or (REPO_GAME if os.path.exists(REPO_GAME) else "woldkeep")
    if os.sep not in game:
        found = shutil.which(game)
        if found:
            return os.path.abspath(found)
        if remote:
            return game  # looked up on each worker's PATH
        raise UsageError(f"no game executable '{game}' on PATH (build it, or name it with --game)")
    game = os.path.abspath(game)
    if not remote and not os.access(game, os.X_OK):
        raise UsageError(f"--game {game}: no such executable")
    return game


def resolve_content(given: str | None, sweep: Sweep, remote: bool) -> str | None:
    content = os.path.abspath(given) if given else sweep.content
    if content and not remote and not os.path.isdir(content):
        raise UsageError(f"the content folder {content} does not exist")
    return content


def prepare_folder(out: str, sweep: Sweep, game: str, resume: bool) -> list[dict]:
    """Makes `out` the sweep's results folder; returns the records of runs already done there."""
    if os.path.exists(out) and not os.path.isdir(out):
        raise UsageError(f"--out {out}: is a file, not a folder")
    if os.path.exists(os.path.join(out, "plan.json")):
        runs = os.path.join(out, "runs")
        played = os.path.isdir(runs) and any(name.endswith(".json") for name in os.listdir(runs))
        if played and not resume:
            raise UsageError(f"--out {out}: holds the results of a sweep already (--resume finishes it)")
        if played and results.load_plan(out)[0].to_doc() != sweep.to_doc():
            raise UsageError(f"--out {out}: holds the results of another sweep; --resume needs the same sweep file")
        kept = [r for r in results.load_records(out, sweep) if r["ok"]]
    else:
        if os.path.isdir(out) and os.listdir(out):
            raise UsageError(f"--out {out}: is a folder with other files in it; name a new or empty one")
        kept = []
    results.save_plan(out, sweep, game)
    return kept


def finish(out: str, sweep: Sweep, plot: bool, panels: list[str] | None) -> tuple[dict, list[str]]:
    """Aggregates the records in `out` and writes the results; returns them and the files written."""
    result = aggregate(sweep, results.load_records(out, sweep))
    paths = results.write_results(out, result)
    if plot:
        from .plot import plot as draw

        paths.append(os.path.join(out, "plot.svg"))
        draw(result, paths[-1], panels)
    return result, paths


def outcome(result: dict) -> int:
    failed = sum(len(v["failed"]) for v in result["variants"])
    missing = sum(len(v["missing_seeds"]) for v in result["variants"])
    if failed or missing:
        say(f"{failed} runs failed, {missing} not run; the results hold the others")
        return RUNS_FAILED
    return OK


def cmd_run(args) -> int:
    from tqdm import tqdm

    from .cluster import ClusterError, cores, run_tasks

    sweep = load_sweep(args.sweep)
    remote = args.scheduler is not None
    game = resolve_game(args.game, remote)
    sweep.content = resolve_content(args.content, sweep, remote)
    kept = prepare_folder(args.out, sweep, game, args.resume)
    done = {r["index"] for r in kept}
    todo = [t for t in sweep.tasks() if t.index not in done]
    where = f"the Dask cluster at {args.scheduler}" if remote else f"a local Dask cluster of {args.workers or cores()} workers"
    say(f"{len(todo)} runs ({len(sweep.variants)} variants × {len(sweep.seeds)} seeds, {sweep.minutes:g} game minutes) on {where}")
    started = time.monotonic()
    failed = 0
    try:
        with tqdm(total=len(todo), unit="run", desc="runs", disable=None, file=sys.stderr) as bar:
            for record in run_tasks(todo, game, sweep.content, scheduler=args.scheduler, workers=args.workers,
                                    timeout=args.timeout):
                results.save_record(args.out, record)
                if not record["ok"]:
                    failed += 1
                    bar.write(f"woldkeep-sweep: {failure_line(record)}", file=sys.stderr)
                bar.update(1)
    except ClusterError as e:
        say(str(e))
        return NO_CLUSTER
    except KeyboardInterrupt:
        say(f"stopped; the finished runs are in {args.out} (`woldkeep-sweep aggregate {args.out}` aggregates them)")
        return 130
    wall = time.monotonic() - started
    result, paths = finish(args.out, sweep, not args.no_plot, args.panels)
    say(f"{len(todo)} runs in {wall:.1f} s ({len(todo) - failed} ok); wrote {', '.join(paths)}")
    return outcome(result)


def cmd_plan(args) -> int:
    sweep = load_sweep(args.sweep)
    game = resolve_game(args.game, remote=True)
    sweep.content = os.path.abspath(args.content) if args.content else sweep.content
    prepare_folder(args.out, sweep, game, resume=False)
    n = len(sweep.tasks())
    print(f"{n} tasks in {os.path.join(args.out, 'plan.json')}: run `woldkeep-sweep task {args.out} INDEX` "
          f"for INDEX 0..{n - 1} (with Slurm: sbatch --array=0-{n - 1} tools/slurm/sweep-array.sbatch {args.out}), "
          f"then `woldkeep-sweep aggregate {args.out}`")
    return OK


def cmd_task(args) -> int:
    from dataclasses import asdict

    from .game_run import run_task

    sweep, game = results.load_plan(args.folder)
    tasks = sweep.tasks()
    if not 0 <= args.index < len(tasks):
        raise UsageError(f"task {args.index}: the sweep in {args.folder} has tasks 0..{len(tasks) - 1}")
    record = run_task(asdict(tasks[args.index]), args.game or game, sweep.content, args.timeout)
    results.save_record(args.folder, record)
    if not record["ok"]:
        say(failure_line(record))
        return RUNS_FAILED
    return OK


def cmd_aggregate(args) -> int:
    sweep, _ = results.load_plan(args.folder)
    result, paths = finish(args.folder, sweep, not args.no_plot, args.panels)
    say(f"wrote {', '.join(paths)}")
    return outcome(result)


def parser() -> argparse.ArgumentParser:
    p = argparse.ArgumentParser(
        prog="woldkeep-sweep",
        description="Plays every variant of a sweep file with every seed as a headless bot run of Woldkeep, "
        "in parallel on Dask, and aggregates the run reports into JSON, CSV and an SVG plot.",
    )
    sub = p.add_subparsers(dest="command", metavar="COMMAND")

    def outputs(q):
        q.add_argument("--no-plot", action="store_true", help="write the JSON and CSV results only")
        q.add_argument("--panels", type=lambda s: [x for x in s.split(",") if x], metavar="KEY,KEY",
                       help="the counters to plot (default: every counter of the reports)")

    run = sub.add_parser("run", help="run a sweep (the default command)")
    run.add_argument("sweep", help="the sweep file (.toml or .json)")
    run.add_argument("--out", required=True, help="the results folder (new or empty, or the sweep's own with --resume)")
    run.add_argument("--game", help="the woldkeep executable (default: $WOLDKEEP_GAME, this checkout's release build, "
                     "or woldkeep on PATH)")
    run.add_argument("--content", help="the content folder (default: the sweep file's `content`, else the game's)")
    where = run.add_mutually_exclusive_group()
    where.add_argument("--workers", type=positive(int), help="workers of the local cluster (default: one per core)")
    where.add_argument("--scheduler", type=scheduler_address, metavar="tcp://HOST:PORT",
                       help="send the runs to a running Dask cluster instead")
    run.add_argument("--timeout", type=positive(float), metavar="SECONDS", help="stop a run that takes longer")
    run.add_argument("--resume", action="store_true", help="keep the finished runs of --out and run the rest")
    outputs(run)
    run.set_defaults(handler=cmd_run)

    plan = sub.add_parser("plan", help="write a sweep's tasks to a results folder, for a batch system")
    plan.add_argument("sweep")
    plan.add_argument("--out", required=True)
    plan.add_argument("--game", help="the woldkeep executable as the batch nodes know it")
    plan.add_argument("--content")
    plan.set_defaults(handler=cmd_plan)

    task = sub.add_parser("task", help="run one task of a planned sweep (e.g. one Slurm array job)")
    task.add_argument("folder")
    task.add_argument("index", type=int)
    task.add_argument("--game", help="the woldkeep executable, if not the plan's")
    task.add_argument("--timeout", type=positive(float), metavar="SECONDS")
    task.set_defaults(handler=cmd_task)

    agg = sub.add_parser("aggregate", help="aggregate the runs of a results folder again")
    agg.add_argument("folder")
    outputs(agg)
    agg.set_defaults(handler=cmd_aggregate)
    return p


COMMANDS = ("run", "plan", "task", "aggregate")


def main(argv: list[str] | None = None) -> int:
    argv = list(sys.argv[1:] if argv is None else argv)
    if argv and argv[0] not in COMMANDS and not argv[0].startswith("-"):
        argv.insert(0, "run")
    args = parser().parse_args(argv)
    if not getattr(args, "handler", None):
        parser().print_help(sys.stderr)
        return BAD_INPUT
    try:
        return args.handler(args)
    except (SweepError, UsageError) as e:
        say(str(e))
        return BAD_INPUT
