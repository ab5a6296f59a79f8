"""A sweep sent to a running Dask cluster (a scheduler and two workers, each its own process on the
loopback interface) aggregates to exactly what the same sweep gives on the default local cluster."""

import os
import signal
import subprocess
import sys
import time
import unittest
import warnings

from support import PRICE, game, read_json, read_text, scratch, sweep_tool, write_sweep

SWEEP = {
    "minutes": 5,
    "seeds": [1, 2, 3],
    "variants": [{"name": "price 3"}, {"name": "price 6", "set": {PRICE: 6}}],
}


class DaskSchedulerTest(unittest.TestCase):
    def start(self, name: str, *args: str) -> subprocess.Popen:
        """Starts a Dask process in its own session; it is stopped when the test ends, pass or fail."""
        log = open(os.path.join(self.folder, f"{name}.log"), "w")
        self.addCleanup(log.close)
        # No path to this tool: the workers get the task's code with the task.
        env = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
        p = subprocess.Popen([sys.executable, "-m", *args], cwd=self.folder, env=env, stdin=subprocess.DEVNULL,
                             stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
        self.addCleanup(self.stop, p)
        return p

    @staticmethod
    def stop(p: subprocess.Popen) -> None:
        for sig, wait in ((signal.SIGTERM, 10), (signal.SIGKILL, 10)):
            if p.poll() is not None:
                break
            try:
                os.killpg(p.pid, sig)
            except ProcessLookupError:
                break
            try:
                p.wait(wait)
            except subprocess.TimeoutExpired:
                pass

    def log(self, name: str) -> str:
        return read_text(os.path.join(self.folder, f"{name}.log"))

    def test_a_sweep_on_a_running_cluster_aggregates_as_on_the_local_cluster(self):
        woldkeep = game()
        self.folder = scratch(self)
        sweep = write_sweep(self.folder, SWEEP)

        # A free port, picked by the scheduler itself and read from its scheduler file.
        address_file = os.path.join(self.folder, "scheduler.json")
        scheduler = self.start("scheduler", "distributed.cli.dask_scheduler", "--host", "127.0.0.1", "--port", "0",
                               "--no-dashboard", "--scheduler-file", address_file, "--idle-timeout", "600")
        address = None
        deadline = time.monotonic() + 60
        while address is None and time.monotonic() < deadline:
            self.assertIsNone(scheduler.poll(), self.log("scheduler"))
            try:
                address = read_json(address_file)["address"]
            except (OSError, ValueError, KeyError):
                time.sleep(0.2)
        self.assertIsNotNone(address, "the scheduler did not start:\n" + self.log("scheduler"))
        self.assertTrue(address.startswith("tcp://127.0.0.1:"), address)
        for name in ("worker-1", "worker-2"):
            self.start(name, "distributed.cli.dask_worker", address, "--name", name, "--host", "127.0.0.1",
                       "--nthreads", "1", "--no-dashboard", "--death-timeout", "60",
                       "--local-directory", os.path.join(self.folder, name))

        from distributed import Client

        with warnings.catch_warnings():
            warnings.simplefilter("ignore", DeprecationWarning)  # raised inside the packaged Tornado
            with Client(address, timeout="30s") as client:
                client.wait_for_workers(2, timeout=60)

        remote = sweep_tool(sweep, "--out", os.path.join(self.folder, "remote"), "--game", woldkeep,
                            "--scheduler", address)
        self.assertEqual(remote.returncode, 0, remote.stderr + self.log("worker-1") + self.log("worker-2"))
        self.assertIn(f"6 runs (2 variants × 3 seeds, 5 game minutes) on the Dask cluster at {address}", remote.stderr)
        local = sweep_tool(sweep, "--out", os.path.join(self.folder, "local"), "--game", woldkeep)
        self.assertEqual(local.returncode, 0, local.stderr)

        # Both workers played.
        records = [read_json(os.path.join(self.folder, "remote", "runs", name))
                   for name in sorted(os.listdir(os.path.join(self.folder, "remote", "runs")))]
        self.assertEqual(len(records), 6)
        self.assertEqual(len({r["pid"] for r in records}), 2)

        for name in ("aggregate.json", "series.csv", "milestones.csv"):
            self.assertEqual(read_text(os.path.join(self.folder, "remote", name)),
                             read_text(os.path.join(self.folder, "local", name)), name)
        result = read_json(os.path.join(self.folder, "remote", "aggregate.json"))
        self.assertEqual([(v["name"], v["runs"]) for v in result["variants"]], [("price 3", 3), ("price 6", 3)])
        # The price tells: each variant's coins differ, and five minutes reach the first tile.
        a, b = (v["series"]["coins_earned"][-1]["median"] for v in result["variants"])
        self.assertGreater(b, a)
        self.assertIn("first_tile_bought", result["milestones"])


if __name__ == "__main__":
    unittest.main()
