"""Sweeps of the real game on a local cluster: a failing variant, the batch-system path, resuming,
and the tool's refusals."""

import os
import shutil
import tempfile
import unittest

from support import PRICE, game, read_json, read_text, scratch, sweep_tool, write_sweep

BROKEN = "farm/upgrades/queue.json:fields.cost[0]=20"  # queue.json has no `cost`
# A minute of a new farm is spent in its tutorial, before the first customer comes: skip it.
SKIP = "farm/tutorial/farm_tutorial.json:fields.skipped"
SWEEP = {
    "minutes": 1,
    "seeds": [1, 2],
    "variants": [{"name": "price 6", "set": {PRICE: 6, SKIP: True}}, {"name": "broken", "set": [BROKEN]}],
}


class SweepRunsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.game = game()
        folder = tempfile.mkdtemp(prefix="wk-sweep-runs-")
        cls.addClassCleanup(shutil.rmtree, folder, True)
        cls.sweep = write_sweep(folder, SWEEP)
        cls.out = os.path.join(folder, "out")
        cls.swept = sweep_tool(cls.sweep, "--out", cls.out, "--game", cls.game, "--workers", "2")

    def test_a_failing_variant_is_reported_by_name_and_the_other_results_are_complete(self):
        self.assertEqual(self.swept.returncode, 1, self.swept.stderr)
        for seed in (1, 2):
            self.assertIn(f"run failed: variant 'broken', seed {seed}: exit 2: woldkeep: --set {BROKEN}: "
                          "farm/upgrades/queue.json: $.fields: no member 'cost'", self.swept.stderr)
        result = read_json(os.path.join(self.out, "aggregate.json"))
        good, broken = result["variants"]
        self.assertEqual((good["name"], good["runs"], good["failed"], good["missing_seeds"]), ("price 6", 2, [], []))
        self.assertEqual(good["overrides"], [f"{PRICE}=6", f"{SKIP}=true"])
        for metric in ("coins_earned", "coins_balance", "wool_produced.white", "tiles_bought", "upgrades_bought"):
            self.assertEqual([p["runs"] for p in good["series"][metric]], [2, 2], metric)
        self.assertGreater(good["series"]["coins_earned"][1]["median"], 0)
        self.assertEqual(good["milestones"]["first_customer_served"]["reached"], 2)
        self.assertEqual(broken["runs"], 0)
        self.assertEqual([(f["seed"], f["exit_code"]) for f in broken["failed"]], [(1, 2), (2, 2)])
        self.assertIn("no member 'cost'", broken["failed"][0]["error"])
        # Each run's own report is kept, and the plot drawn from the runs that played.
        self.assertEqual(sorted(os.listdir(os.path.join(self.out, "runs"))), [f"000{i}.json" for i in range(4)])
        self.assertEqual(read_json(os.path.join(self.out, "runs", "0000.json"))["report"]["overrides"],
                         [{"file": PRICE.split(":")[0], "path": PRICE.split(":")[1], "value": 6},
                          {"file": SKIP.split(":")[0], "path": SKIP.split(":")[1], "value": True}])
        svg = read_text(os.path.join(self.out, "plot.svg"))
        self.assertIn("<svg", svg)
        self.assertIn("broken (0/2 runs)", svg)

    def test_planned_tasks_run_one_at_a_time_aggregate_as_the_sweep_did(self):
        # What a Slurm array job does: plan, one `task` per index, then `aggregate`.
        folder = os.path.join(scratch(self), "batch")
        plan = sweep_tool("plan", self.sweep, "--out", folder, "--game", self.game)
        self.assertEqual(plan.returncode, 0, plan.stderr)
        self.assertIn("4 tasks", plan.stdout)
        self.assertIn("sbatch --array=0-3", plan.stdout)
        codes = [sweep_tool("task", folder, str(i)).returncode for i in range(4)]
        self.assertEqual(codes, [0, 0, 1, 1])
        agg = sweep_tool("aggregate", folder)
        self.assertEqual(agg.returncode, 1, agg.stderr)
        self.assertEqual(read_json(os.path.join(folder, "aggregate.json")),
                         read_json(os.path.join(self.out, "aggregate.json")))
        self.assertEqual(read_text(os.path.join(folder, "series.csv")), read_text(os.path.join(self.out, "series.csv")))

    def test_resume_runs_only_what_did_not_finish(self):
        out = os.path.join(scratch(self), "resumed")
        first = sweep_tool(self.sweep, "--out", out, "--game", self.game, "--workers", "1")
        self.assertEqual(first.returncode, 1, first.stderr)
        kept = read_json(os.path.join(out, "runs", "0000.json"))
        again = sweep_tool(self.sweep, "--out", out, "--game", self.game, "--workers", "1", "--resume")
        self.assertEqual(again.returncode, 1, again.stderr)
        self.assertIn("2 runs (2 variants", again.stderr)  # the two failed ones
        self.assertEqual(read_json(os.path.join(out, "runs", "0000.json")), kept)
        self.assertEqual(read_json(os.path.join(out, "aggregate.json")), read_json(os.path.join(self.out, "aggregate.json")))

    def test_unusable_input_is_one_line_naming_it_and_exit_code_two(self):
        folder = scratch(self)
        a_file = write_sweep(folder, {}, "a-file")
        bad = write_sweep(folder, {**SWEEP, "seeds": [1, 1]})
        cases = [
            ((os.path.join(folder, "none.toml"), "--out", folder + "/o"), "none.toml: cannot read the sweep file"),
            ((bad, "--out", folder + "/o"), "seeds: a seed is listed twice"),
            ((self.sweep, "--out", a_file, "--game", self.game), f"--out {a_file}: is a file"),
            ((self.sweep, "--out", self.out, "--game", self.game), "holds the results of a sweep already"),
            ((self.sweep, "--out", folder + "/o", "--game", folder + "/nogame"), "no such executable"),
            ((self.sweep, "--out", folder + "/o", "--scheduler", "http:/x"), "expected tcp://HOST:PORT"),
            ((self.sweep, "--out", folder + "/o", "--workers", "0"), "expected a positive number"),
            (("task", self.out, "9"), "the sweep in"),
            (("aggregate", folder), "not a sweep's results folder"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                r = sweep_tool(*args)
                self.assertEqual(r.returncode, 2, r.stderr)
                self.assertIn(message, r.stderr)
        self.assertFalse(os.path.exists(folder + "/o"))


if __name__ == "__main__":
    unittest.main()
