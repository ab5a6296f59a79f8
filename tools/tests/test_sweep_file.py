"""Reading and checking sweep files."""

import json
import os
import shutil
import tempfile
import unittest

from woldkeep_sweep.sweep_file import SweepError, load_sweep, parse_sweep

PRICE = "farm/upgrades/sales_price_value.json:fields.staticAttributeValues[0]"
QUEUE = "farm/upgrades/queue_cost.json:fields.staticAttributeValues[1]"


class SweepFileTest(unittest.TestCase):
    def write(self, name, text):
        folder = tempfile.mkdtemp(prefix="wk-sweep-test-")
        self.addCleanup(shutil.rmtree, folder, True)
        path = os.path.join(folder, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def test_toml_and_json_give_the_same_sweep_with_grids_expanded_in_order(self):
        toml = self.write(
            "s.toml",
            f"""
minutes = 2.5
seeds = {{first = 3, count = 2}}
content = "../farm-content"

[[variants]]
name = "base"

[[variants]]
name = "cheap"
set = {{"{QUEUE}" = 20, "farm/x.json:fields.label" = "20"}}

[[variants]]
name = "grid"
set = ["{QUEUE}=25"]
[variants.grid]
"{PRICE}" = [3, 4]
"farm/x.json:fields.on" = [true, false]
""",
        )
        doc = {
            "minutes": 2.5,
            "seeds": {"first": 3, "count": 2},
            "content": "../farm-content",
            "variants": [
                {"name": "base"},
                {"name": "cheap", "set": {QUEUE: 20, "farm/x.json:fields.label": "20"}},
                {"name": "grid", "set": [f"{QUEUE}=25"], "grid": {PRICE: [3, 4], "farm/x.json:fields.on": [True, False]}},
            ],
        }
        js = self.write("s.json", json.dumps(doc))
        a, b = load_sweep(toml), load_sweep(js)
        self.assertEqual(a.to_doc(), b.to_doc())
        self.assertEqual(a.seeds, [3, 4])
        self.assertEqual(a.minutes, 2.5)
        self.assertEqual(a.content, os.path.normpath(os.path.join(os.path.dirname(toml), "..", "farm-content")))
        self.assertEqual(
            [v.name for v in a.variants],
            ["base", "cheap", "grid[3, true]", "grid[3, false]", "grid[4, true]", "grid[4, false]"],
        )
        # A string stays a string on the command line, also one that reads as a number.
        self.assertEqual(a.variants[1].overrides, (f"{QUEUE}=20", 'farm/x.json:fields.label="20"'))
        self.assertEqual(a.variants[3].overrides, (f"{QUEUE}=25", f"{PRICE}=3", "farm/x.json:fields.on=false"))
        tasks = a.tasks()
        self.assertEqual([(t.index, t.variant, t.seed) for t in tasks[:3]], [(0, "base", 3), (1, "base", 4), (2, "cheap", 3)])
        self.assertEqual(len(tasks), 12)
        # The expanded sweep reads back as itself.
        self.assertEqual(parse_sweep(a.to_doc(), "plan").to_doc(), a.to_doc())

    def test_a_broken_sweep_is_refused_naming_the_file_and_the_key(self):
        good = {"minutes": 5, "seeds": [1], "variants": [{"name": "a"}]}
        cases = [
            ([], "expected a table"),
            ({"minutes": 5, "seeds": [1]}, "missing 'variants'"),
            ({**good, "seed": [1]}, "seed: unknown key (did you mean 'seeds'?)"),
            ({**good, "minutes": 0}, "minutes: expected a positive number"),
            ({**good, "minutes": "5"}, "minutes: expected a positive number"),
            ({**good, "seeds": []}, "seeds: expected a list of seeds"),
            ({**good, "seeds": [1, -2]}, "seeds[1]: expected a seed"),
            ({**good, "seeds": [1, 1]}, "seeds: a seed is listed twice"),
            ({**good, "seeds": {"first": 1}}, "seeds.count: expected a positive number"),
            ({**good, "variants": []}, "variants: expected a non-empty list"),
            ({**good, "variants": [{"set": {}}]}, "variants[0].name: expected a non-empty name"),
            ({**good, "variants": [{"name": "a"}, {"name": "a"}]}, "two variants are named 'a'"),
            ({**good, "variants": [{"name": "a", "sets": {}}]}, "variants[0].sets: unknown key (did you mean 'set'?)"),
            ({**good, "variants": [{"name": "a", "set": {"nofile": 1}}]}, "variants[0].set: expected FILE:JSON.PATH"),
            ({**good, "variants": [{"name": "a", "set": ["a.json:x"]}]}, "variants[0].set[0]: expected FILE:JSON.PATH=VALUE"),
            ({**good, "variants": [{"name": "a", "set": 3}]}, "variants[0].set: expected a table"),
            ({**good, "variants": [{"name": "a", "grid": {PRICE: []}}]}, "expected a non-empty list of values"),
            ({**good, "variants": [{"name": "a", "grid": {}}]}, "variants[0].grid: expected a table"),
        ]
        for doc, problem in cases:
            with self.subTest(problem=problem):
                with self.assertRaises(SweepError) as e:
                    parse_sweep(doc, "sweep.json")
                self.assertIn(problem, str(e.exception))
                self.assertTrue(str(e.exception).startswith("sweep.json: "), str(e.exception))

    def test_a_file_that_does_not_parse_is_refused_with_the_parsers_position(self):
        for name, text in (("s.toml", "minutes = \n"), ("s.json", "{\"minutes\": }")):
            with self.subTest(name=name):
                path = self.write(name, text)
                with self.assertRaises(SweepError) as e:
                    load_sweep(path)
                self.assertIn(f"{path}: not valid {'TOML' if name.endswith('toml') else 'JSON'}", str(e.exception))
                self.assertIn("line 1", str(e.exception))
        with self.assertRaises(SweepError) as e:
            load_sweep("/no/such/sweep.toml")
        self.assertIn("/no/such/sweep.toml: cannot read the sweep file", str(e.exception))


if __name__ == "__main__":
    unittest.main()
