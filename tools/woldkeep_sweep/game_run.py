"""One headless bot run of the game: the task every worker runs.

This module uses the standard library only and is sent to the workers with the task, so a worker
needs nothing but Python, Dask and the game.
"""

from __future__ import annotations

import json
import os
import shutil
import signal
import socket
import subprocess
import tempfile
import time


def game_command(game: str, task: dict, data_dir: str, report: str, content: str | None) -> list[str]:
    """The game's argument list for `task` (run directly, never through a shell)."""
    cmd = [
        game,
        "--headless",
        "--autoplay",
        "--minutes",
        repr(float(task["minutes"])),
        "--seed",
        str(task["seed"]),
        "--data-dir",
        data_dir,
        "--report",
        report,
    ]
    if content:
        cmd += ["--content", content]
    for text in task["overrides"]:
        cmd += ["--set", text]
    return cmd


def last_error_line(stderr: str, stdout: str) -> str:
    """The line that says what went wrong: the game's own last message, else the last line."""
    lines = [line.strip() for line in stderr.splitlines() if line.strip()]
    own = [line for line in lines if line.startswith("woldkeep:")]
    if own:
        return own[-1]
    if lines:
        return lines[-1]
    out = [line.strip() for line in stdout.splitlines() if line.strip()]
    return out[-1] if out else "(no output)"


def new_record(task: dict, host: str | None, error: str | None = None) -> dict:
    """The record of `task` before it has run (or of a run that produced nothing)."""
    return {
        "index": task["index"],
        "variant": task["variant"],
        "seed": task["seed"],
        "ok": False,
        "exit_code": None,
        "error": error,
        "wall_seconds": 0.0,
        "host": host,
        "pid": None,
        "report": None,
    }


def run_task(task: dict, game: str, content: str | None = None, timeout: float | None = None) -> dict:
    """Plays `task` in a fresh data folder of its own, removed afterwards. Never raises: a run
    that fails comes back with ``ok`` false, its exit code and its last error line."""
    record = new_record(task, socket.gethostname())
    record["pid"] = os.getpid()
    exe = game if os.sep in game else shutil.which(game)
    if not exe or not os.access(exe, os.X_OK):
        record["error"] = f"no game executable '{game}' on {record['host']}"
        return record
    folder = tempfile.mkdtemp(prefix="woldkeep-run-")
    try:
        report_path = os.path.join(folder, "report.json")
        data_dir = os.path.join(folder, "data")
        started = time.monotonic()
        try:
            done = subprocess.run(
                game_command(exe, task, data_dir, report_path, content),
                stdin=subprocess.DEVNULL,
                capture_output=True,
                text=True,
                errors="replace",
                timeout=timeout,
            )
        except subprocess.TimeoutExpired:
            record["error"] = f"timed out after {timeout:g} s"
            return record
        finally:
            record["wall_seconds"] = time.monotonic() - started
        record["exit_code"] = done.returncode
        if done.returncode != 0:
            record["error"] = last_error_line(done.stderr, done.stdout)
            if done.returncode < 0:
                record["error"] = f"killed by {_signal_name(-done.returncode)}: {record['error']}"
            return record
        try:
            with open(report_path, encoding="utf-8") as f:
                record["report"] = json.load(f)
        except (OSError, ValueError) as e:
            record["error"] = f"the run wrote no readable report: {e}"
            return record
        record["ok"] = True
        return record
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def _signal_name(number: int) -> str:
    try:
        return signal.Signals(number).name
    except ValueError:
        return f"signal {number}"
