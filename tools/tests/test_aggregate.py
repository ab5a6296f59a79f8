"""Aggregating run records: statistics per minute and per milestone, failed and missing runs."""

import csv
import io
import random
import unittest

from woldkeep_sweep.aggregate import aggregate, statistics
from woldkeep_sweep.results import milestones_csv, series_csv
from woldkeep_sweep.sweep_file import parse_sweep

SWEEP = parse_sweep(
    {"minutes": 2, "seeds": [1, 2, 3, 4, 5], "variants": [{"name": "a"}, {"name": "b", "set": ["f.json:x=1"]}]},
    "sweep.json",
)


def sample(t, coins, white, extra=None):
    s = {"t": t, "coins_earned": coins, "wool_produced": {"white": white, "black": 0}}
    if extra is not None:
        s["helpers"] = {"by_kind": {"carrier": extra}}
    return s


def record(index, variant, seed, coins_per_minute, tile_at=None, extra=None):
    """A run whose coins grow by `coins_per_minute`, sampled every 5 s on the frame after each
    multiple (as the game samples), and whose first tile comes at `tile_at`."""
    samples = [sample(5 * k + 1 / 30, coins_per_minute * k // 12, k, extra) for k in range(24)]
    samples.append(sample(120.0, coins_per_minute * 2, 24, extra))
    timeline = [{"t": 8.0, "event": "first_wool_white", "detail": "1 white"}]
    if tile_at is not None:
        timeline += [
            {"t": tile_at, "event": "tile_bought", "detail": "TileFieldWest"},
            {"t": tile_at, "event": "first_tile_bought", "detail": "TileFieldWest"},
        ]
    report = {"seed": seed, "wall_seconds": random.random(), "coins_earned": coins_per_minute * 2,
              "end": {"levels": {"SheepQueue": seed % 2}}, "timeline": timeline, "samples": samples}
    return {"index": index, "variant": variant, "seed": seed, "ok": True, "exit_code": 0, "error": None,
            "wall_seconds": random.random(), "host": "h", "pid": 1, "report": report}


class AggregateTest(unittest.TestCase):
    def test_statistics_are_the_median_the_10th_and_90th_percentiles_and_the_range(self):
        self.assertEqual(statistics([5, 1, 4, 2, 3]), {"median": 3.0, "p10": 1.4, "p90": 4.6, "min": 1.0, "max": 5.0})
        self.assertEqual(statistics([7]), {"median": 7.0, "p10": 7.0, "p90": 7.0, "min": 7.0, "max": 7.0})
        self.assertEqual(statistics([]), {"median": None, "p10": None, "p90": None, "min": None, "max": None})

    def test_each_minute_reads_the_last_sample_at_or_just_after_it_and_every_number_by_key(self):
        records = [record(i, "a", s, 12 * s, extra=s) for i, s in enumerate(SWEEP.seeds)]
        result = aggregate(SWEEP, records)
        # Every number of the samples, nested ones by dotted key, without a list of names.
        self.assertEqual(result["metrics"], ["coins_earned", "wool_produced.white", "wool_produced.black",
                                             "helpers.by_kind.carrier"])
        coins = result["variants"][0]["series"]["coins_earned"]
        self.assertEqual([p["minute"] for p in coins], [0.0, 1.0, 2.0])
        # Minute 1 is the sample at 60.03 s: 12 × seed coins; minute 2 the last one, at 120 s.
        self.assertEqual([coins[1][k] for k in ("median", "min", "max")], [36.0, 12.0, 60.0])
        self.assertEqual([coins[2][k] for k in ("median", "p10", "p90")], [72.0, 33.6, 110.4])
        self.assertEqual(coins[0]["median"], 0.0)
        self.assertEqual(coins[1]["runs"], 5)
        self.assertEqual(result["variants"][0]["series"]["wool_produced.white"][1]["median"], 12.0)
        # The end of the run: every number of the report but what describes the run itself.
        final = result["variants"][0]["final"]
        self.assertEqual(list(final), ["coins_earned", "end.levels.SheepQueue"])
        self.assertEqual((final["coins_earned"]["median"], final["end.levels.SheepQueue"]["max"]), (72.0, 1.0))

    def test_milestones_count_the_runs_that_reached_them_and_are_ordered_by_their_earliest_median(self):
        records = [record(i, "a", s, 12, tile_at=100.0 + s) for i, s in enumerate(SWEEP.seeds)]
        records += [record(5 + i, "b", s, 12, tile_at=50.0 if s < 3 else None) for i, s in enumerate(SWEEP.seeds)]
        result = aggregate(SWEEP, records)
        self.assertEqual(result["milestones"], ["first_wool_white", "first_tile_bought", "tile_bought: TileFieldWest"])
        a, b = (v["milestones"] for v in result["variants"])
        self.assertEqual(a["first_tile_bought"], {"reached": 5, "runs": 5, "median": 103.0, "p10": 101.4,
                                                   "p90": 104.6, "min": 101.0, "max": 105.0})
        self.assertEqual((b["tile_bought: TileFieldWest"]["reached"], b["tile_bought: TileFieldWest"]["median"]), (2, 50.0))
        rows = list(csv.DictReader(io.StringIO(milestones_csv(result))))
        self.assertEqual(rows[2], {"variant": "a", "milestone": "first_tile_bought", "reached": "5", "runs": "5",
                                   "median_seconds": "103", "p10_seconds": "101.4", "p90_seconds": "104.6",
                                   "min_seconds": "101", "max_seconds": "105"})

    def test_failed_and_missing_runs_are_listed_and_the_others_aggregate_in_any_order(self):
        records = [record(i, "a", s, 12) for i, s in enumerate(SWEEP.seeds)]
        records += [record(5, "b", 1, 24), record(6, "b", 2, 48)]
        records.append({**record(7, "b", 3, 0), "ok": False, "exit_code": 2, "error": "woldkeep: --set f.json:x=1: no",
                        "report": None})
        result = aggregate(SWEEP, records)
        b = result["variants"][1]
        self.assertEqual(b["overrides"], ["f.json:x=1"])
        self.assertEqual(b["runs"], 2)
        self.assertEqual(b["failed"], [{"seed": 3, "exit_code": 2, "error": "woldkeep: --set f.json:x=1: no"}])
        self.assertEqual(b["missing_seeds"], [4, 5])
        self.assertEqual(b["series"]["coins_earned"][2]["median"], 72.0)
        self.assertEqual(result["variants"][0]["runs"], 5)
        # Where and when runs finished does not matter.
        shuffled = records[:]
        random.Random(4).shuffle(shuffled)
        again = aggregate(SWEEP, shuffled)
        self.assertEqual(again, result)
        self.assertEqual(series_csv(again), series_csv(result))


if __name__ == "__main__":
    unittest.main()
