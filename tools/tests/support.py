"""What the tests that play the real game share: the game, a sweep file, running the tool."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

TOOLS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TOOL = os.path.join(TOOLS, "woldkeep-sweep")
REPO_GAME = os.path.join(os.path.dirname(TOOLS), "build", "release", "app", "woldkeep")

PRICE = "farm/upgrades/sales_price_value.json:fields.staticAttributeValues[0]"


def game() -> str:
    """The game under test: $WOLDKEEP_GAME (ctest sets it to the build's), else the release build."""
    given = os.environ.get("WOLDKEEP_GAME")
    if given:
        if not os.access(given, os.X_OK):
            raise AssertionError(f"WOLDKEEP_GAME={given}: no such executable")
        return given
    if not os.access(REPO_GAME, os.X_OK):
        raise unittest.SkipTest(f"no game at {REPO_GAME}: build it, or set WOLDKEEP_GAME")
    return REPO_GAME


def scratch(test: unittest.TestCase) -> str:
    folder = tempfile.mkdtemp(prefix="wk-sweep-test-")
    test.addCleanup(shutil.rmtree, folder, True)
    return folder


def write_sweep(folder: str, doc: dict, name: str = "sweep.json") -> str:
    path = os.path.join(folder, name)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f)
    return path


def sweep_tool(*args: str, timeout: float = 600) -> subprocess.CompletedProcess:
    """Runs woldkeep-sweep with Debian's interpreter, as a user would."""
    return subprocess.run([sys.executable, TOOL, *args], capture_output=True, text=True, timeout=timeout,
                          stdin=subprocess.DEVNULL)


def read_json(path: str):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def read_text(path: str) -> str:
    with open(path, encoding="utf-8") as f:
        return f.read()
