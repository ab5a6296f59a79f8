"""The sweep file: the variants to compare, the seeds each is played with and the game minutes.

A sweep file is TOML (``.toml``) or JSON (any other name)::

    minutes = 20
    seeds = {first = 1, count = 20}      # or a list: [1, 2, 3]
    content = "../content"               # optional, relative to the sweep file

    [[variants]]
    name = "base"                        # no overrides: the content as it is

    [[variants]]
    name = "cheap queue"
    set = {"farm/upgrades/queue_cost.json:fields.staticAttributeValues[1]" = 20}
    # or: set = ["farm/upgrades/queue_cost.json:fields.staticAttributeValues[1]=20"]

    [[variants]]
    name = "price"                       # a grid: one variant per combination of values
    [variants.grid]
    "farm/upgrades/sales_price_value.json:fields.staticAttributeValues[0]" = [3, 4, 5]

A grid variant expands, axis by axis in the order written, into variants named ``price[3]``,
``price[4]``, ...; its ``set`` applies to each of them. Every problem is a SweepError naming the
file and the key.
"""

from __future__ import annotations

import difflib
import itertools
import json
import os
import tomllib
from dataclasses import dataclass


class SweepError(Exception):
    """A sweep file that cannot be used; the message names the file and the key."""


@dataclass(frozen=True)
class Variant:
    name: str
    overrides: tuple[str, ...] = ()  # FILE:JSON.PATH=VALUE, as on the game's command line


@dataclass(frozen=True)
class Task:
    """One headless run: a variant played with a seed."""

    index: int
    variant: str
    variant_index: int
    seed: int
    minutes: float
    overrides: tuple[str, ...]


@dataclass
class Sweep:
    source: str
    minutes: float
    seeds: list[int]
    variants: list[Variant]
    content: str | None = None  # absolute, or None for the game's own

    def tasks(self) -> list[Task]:
        """Every variant × seed, variant by variant in the order of the file, seeds in their order."""
        runs = [(vi, v, seed) for vi, v in enumerate(self.variants) for seed in self.seeds]
        return [Task(i, v.name, vi, seed, self.minutes, v.overrides) for i, (vi, v, seed) in enumerate(runs)]

    def to_doc(self) -> dict:
        """The sweep with its grids expanded, as a sweep file that `parse_sweep` reads back."""
        doc = {
            "minutes": self.minutes,
            "seeds": list(self.seeds),
            "variants": [{"name": v.name, "set": list(v.overrides)} for v in self.variants],
        }
        if self.content:
            doc["content"] = self.content
        return doc


_TOP_KEYS = ("minutes", "seeds", "variants", "content")
_VARIANT_KEYS = ("name", "set", "grid")


def load_sweep(path: str) -> Sweep:
    """Reads and checks a sweep file. Raises SweepError."""
    try:
        with open(path, "rb") as f:
            raw = f.read()
    except OSError as e:
        raise SweepError(f"{path}: cannot read the sweep file: {e.strerror}") from None
    try:
        if path.endswith(".toml"):
            doc = tomllib.loads(raw.decode("utf-8"))
        else:
            doc = json.loads(raw)
    except (tomllib.TOMLDecodeError, json.JSONDecodeError, UnicodeDecodeError) as e:
        kind = "TOML" if path.endswith(".toml") else "JSON"
        raise SweepError(f"{path}: not valid {kind}: {e}") from None
    return parse_sweep(doc, path)


def parse_sweep(doc, source: str) -> Sweep:
    """Checks a sweep already read into Python values; `source` names it in messages."""

    def fail(key: str, problem: str):
        raise SweepError(f"{source}: {key}: {problem}" if key else f"{source}: {problem}")

    if not isinstance(doc, dict):
        fail("", "expected a table (an object) of minutes, seeds and variants")
    _refuse_unknown(doc, _TOP_KEYS, "", fail)
    for key in ("minutes", "seeds", "variants"):
        if key not in doc:
            fail("", f"missing '{key}'")

    minutes = doc["minutes"]
    if isinstance(minutes, bool) or not isinstance(minutes, (int, float)) or not minutes > 0:
        fail("minutes", f"expected a positive number of game minutes, found {minutes!r}")

    seeds = _parse_seeds(doc["seeds"], fail)

    content = doc.get("content")
    if content is not None:
        if not isinstance(content, str) or not content:
            fail("content", "expected the path of a content folder")
        content = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(source)), content))

    variants_doc = doc["variants"]
    if not isinstance(variants_doc, list) or not variants_doc:
        fail("variants", "expected a non-empty list of variants")
    variants: list[Variant] = []
    for i, v in enumerate(variants_doc):
        variants.extend(_parse_variant(v, f"variants[{i}]", fail))
    seen: dict[str, int] = {}
    for v in variants:
        if v.name in seen:
            fail("variants", f"two variants are named '{v.name}'")
        seen[v.name] = 1
    return Sweep(source=source, minutes=float(minutes), seeds=seeds, variants=variants, content=content)


def _refuse_unknown(table: dict, known: tuple[str, ...], where: str, fail):
    for key in table:
        if key not in known:
            close = difflib.get_close_matches(key, known, n=1)
            hint = f" (did you mean '{close[0]}'?)" if close else f" (known: {', '.join(known)})"
            fail(f"{where}.{key}" if where else key, "unknown key" + hint)


def _parse_seeds(seeds, fail) -> list[int]:
    if isinstance(seeds, dict):
        _refuse_unknown(seeds, ("first", "count"), "seeds", fail)
        first, count = seeds.get("first", 1), seeds.get("count")
        if not _is_int(first) or first < 0:
            fail("seeds.first", f"expected a seed (a whole number from 0), found {first!r}")
        if not _is_int(count) or count < 1:
            fail("seeds.count", f"expected a positive number of seeds, found {count!r}")
        return list(range(first, first + count))
    if not isinstance(seeds, list) or not seeds:
        fail("seeds", "expected a list of seeds or {first = N, count = N}")
    for i, s in enumerate(seeds):
        if not _is_int(s) or s < 0:
            fail(f"seeds[{i}]", f"expected a seed (a whole number from 0), found {s!r}")
    if len(set(seeds)) != len(seeds):
        fail("seeds", "a seed is listed twice")
    return list(seeds)


def _is_int(v) -> bool:
    return isinstance(v, int) and not isinstance(v, bool)


def _as_override_text(target: str, value) -> str:
    # A value of the sweep file keeps its type: a string stays a string, also "20".
    return f"{target}={json.dumps(value)}"


def _check_target(target, where: str, fail):
    if not isinstance(target, str) or ":" not in target or target.startswith(":"):
        fail(where, f"expected FILE:JSON.PATH, found {target!r}")


def _parse_variant(v, where: str, fail) -> list[Variant]:
    if not isinstance(v, dict):
        fail(where, "expected a table with a name and a set of overrides or a grid")
    _refuse_unknown(v, _VARIANT_KEYS, where, fail)
    name = v.get("name")
    if not isinstance(name, str) or not name.strip():
        fail(f"{where}.name", "expected a non-empty name")

    overrides: list[str] = []
    given = v.get("set", [])
    if isinstance(given, dict):
        for target, value in given.items():
            _check_target(target, f"{where}.set", fail)
            overrides.append(_as_override_text(target, value))
    elif isinstance(given, list):
        for i, text in enumerate(given):
            if not isinstance(text, str) or "=" not in text:
                fail(f"{where}.set[{i}]", f"expected FILE:JSON.PATH=VALUE, found {text!r}")
            _check_target(text.split("=", 1)[0], f"{where}.set[{i}]", fail)
            overrides.append(text)
    else:
        fail(f"{where}.set", "expected a table of FILE:JSON.PATH = value, or a list of FILE:JSON.PATH=VALUE")

    grid = v.get("grid")
    if grid is None:
        return [Variant(name, tuple(overrides))]
    if not isinstance(grid, dict) or not grid:
        fail(f"{where}.grid", "expected a table of FILE:JSON.PATH = [values]")
    axes = []
    for target, values in grid.items():
        _check_target(target, f"{where}.grid", fail)
        if not isinstance(values, list) or not values:
            fail(f"{where}.grid.\"{target}\"", "expected a non-empty list of values")
        axes.append([(target, value) for value in values])
    out = []
    for combination in itertools.product(*axes):
        label = ", ".join(_label(value) for _, value in combination)
        out.append(
            Variant(f"{name}[{label}]", tuple(overrides) + tuple(_as_override_text(t, val) for t, val in combination))
        )
    return out


def _label(value) -> str:
    return value if isinstance(value, str) else json.dumps(value)
