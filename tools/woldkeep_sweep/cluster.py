"""Running the tasks as tasks of Dask distributed: on a local cluster with one worker per core, or
on a running cluster given by its scheduler's address."""

from __future__ import annotations

import logging
import os
import uuid
from dataclasses import asdict
from typing import Iterator

from . import game_run
from .sweep_file import Task


class ClusterError(Exception):
    """The cluster could not be started or reached."""


def cores() -> int:
    """The cores this process may run on."""
    try:
        return len(os.sched_getaffinity(0))
    except AttributeError:
        return os.cpu_count() or 1


def run_tasks(
    tasks: list[Task],
    game: str,
    content: str | None,
    *,
    scheduler: str | None = None,
    workers: int | None = None,
    timeout: float | None = None,
    connect_timeout: float = 20.0,
) -> Iterator[dict]:
    """Yields one record per task (see `game_run.run_task`) as the runs finish, in any order. A
    task the cluster itself lost (a worker that died, say) comes back as a failed record too."""
    import cloudpickle
    from distributed import Client, LocalCluster, as_completed

    # The workers get the task's code with the task: they need not have this tool installed.
    cloudpickle.register_pickle_by_value(game_run)

    cluster = None
    client = None
    try:
        if scheduler:
            try:
                client = Client(scheduler, timeout=f"{connect_timeout}s")
            except (OSError, TimeoutError) as e:
                raise ClusterError(f"cannot reach the Dask scheduler at {scheduler}: {e}") from None
            try:
                client.wait_for_workers(1, timeout=connect_timeout)
            except TimeoutError:
                raise ClusterError(
                    f"the Dask scheduler at {scheduler} has no workers (none joined in {connect_timeout:g} s)"
                ) from None
        else:
            try:
                cluster = LocalCluster(
                    n_workers=workers or cores(),
                    threads_per_worker=1,
                    processes=True,
                    dashboard_address=None,
                    # A run's failure comes back as its record; the workers' own logs would only
                    # add the heartbeat errors a closing cluster can print.
                    silence_logs=logging.CRITICAL,
                )
            except Exception as e:  # the cluster's own start-up errors are of many kinds
                raise ClusterError(f"cannot start a local Dask cluster: {e}") from None
            client = Client(cluster)

        batch = uuid.uuid4().hex[:12]
        by_key = {}
        futures = []
        for task in tasks:
            future = client.submit(
                game_run.run_task, asdict(task), game, content, timeout, key=f"woldkeep-run-{batch}-{task.index}"
            )
            by_key[future.key] = task
            futures.append(future)
        try:
            for future in as_completed(futures):
                task = by_key[future.key]
                try:
                    yield future.result()
                except Exception as e:  # raised by the cluster, not by the run
                    yield game_run.new_record(asdict(task), None, f"the cluster lost the run: {type(e).__name__}: {e}")
        except BaseException:
            client.cancel(futures)
            raise
    finally:
        if client is not None:
            client.close()
        if cluster is not None:
            cluster.close()

