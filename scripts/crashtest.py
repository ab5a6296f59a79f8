#!/usr/bin/env python3
"""Kills headless bot runs at random moments and checks what they leave on disk.

Each round plays the farm with the bot (`--headless --autoplay`) in one data folder and kills it
with SIGKILL after a random delay: during start-up, between saves or in the middle of one. A short
check run (one frame, `--report`) then reads the folder back, as the next game start would, and
the round counts as

  unreadable  the save or the preference store was kept aside as damaged, the preference file is
              no JSON, or the check run failed;
  progress    a tile or an upgrade level below what the folder held after the round before;
  coins lost  with no tile and no level gained, fewer coins (counting those paid into pads) than
              after the round before;
  leftovers   temporary files of interrupted writes still there after the check run started.

Usage: scripts/crashtest.py [--kills N] [--woldkeep PATH] [--seed S] [--keep]
Exit 0 when every count but the kills is 0, 1 otherwise.
"""
import argparse
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SAVE = "SaveGame.json"
PREFS = "prefs.json"


def check(woldkeep, data, report, content):
    """Reads the folder back with a one-frame run of the farm itself (past the splash, which would
    take the frame). Returns (snapshot or None, problem text)."""
    cmd = [woldkeep, "--headless", "--scene", "Farm", "--frames", "1", "--data-dir", data, "--report", report]
    if content:
        cmd += ["--content", content]
    before = set(os.listdir(data))
    r = subprocess.run(cmd, capture_output=True, text=True, timeout=300)
    aside = [n for n in os.listdir(data) if ".corrupt-" in n and n not in before]
    if r.returncode != 0:
        return None, "check run exited %d: %s" % (r.returncode, r.stderr.strip()[-400:])
    if aside or "could not be read" in r.stderr:
        return None, "kept aside: %s %s" % (aside, r.stderr.strip()[-400:])
    prefs = os.path.join(data, PREFS)
    if os.path.exists(prefs):
        try:
            with open(prefs, encoding="utf-8") as f:
                json.load(f)
        except (ValueError, UnicodeDecodeError) as e:
            return None, "%s is no JSON: %s" % (prefs, e)
    with open(report, encoding="utf-8") as f:
        return json.load(f)["start"], ""


def leftovers(data):
    return sorted(n for n in os.listdir(data) if ".tmp-" in n)


def compare(prev, now):
    """(progress lost, coins lost) texts between two snapshots, empty when sound."""
    if prev is None:
        return "", ""
    lost = []
    if now["tiles_built"] < prev["tiles_built"]:
        lost.append("tiles %d -> %d" % (prev["tiles_built"], now["tiles_built"]))
    for name, level in prev["levels"].items():
        if name.endswith(" price"):
            continue  # a building's next price: it may rise or fall with its level
        if now["levels"].get(name, 0) < level:
            lost.append("%s %d -> %d" % (name, level, now["levels"].get(name, 0)))
    def owned(snapshot):
        return {(o["owner"], o["upgrade"]): o["level"] for o in snapshot.get("owner_levels", [])}
    for key, level in owned(prev).items():
        if owned(now).get(key, 0) < level:
            lost.append("%s of %s %d -> %d" % (key[1], key[0], level, owned(now).get(key, 0)))
    gained = now["tiles_built"] > prev["tiles_built"] or any(
        now["levels"].get(n, 0) != l for n, l in prev["levels"].items()) or owned(now) != owned(prev)
    coins = ""
    held_prev = prev["coins"] + prev.get("paid_into_pads", 0)
    held_now = now["coins"] + now.get("paid_into_pads", 0)
    if not gained and held_now < held_prev:
        coins = "coins %d -> %d with nothing bought" % (held_prev, held_now)
    return ", ".join(lost), coins


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--kills", type=int, default=1000)
    ap.add_argument("--woldkeep", default="build/release/app/woldkeep")
    ap.add_argument("--content", default="", help="content folder (default: the game's own)")
    ap.add_argument("--seed", type=int, default=1, help="seed of the kill delays")
    ap.add_argument("--max-delay", type=float, default=0,
                    help="longest wall-clock delay before a kill in seconds (default: from the check run's time)")
    ap.add_argument("--keep", action="store_true", help="keep the data folder")
    args = ap.parse_args()

    rng = random.Random(args.seed)
    data = tempfile.mkdtemp(prefix="woldkeep-crashtest-")
    report = os.path.join(tempfile.mkdtemp(prefix="woldkeep-crashtest-report-"), "start.json")
    counts = {"kills": 0, "unreadable": 0, "progress lost": 0, "coins lost": 0, "leftovers": 0}
    t0 = time.monotonic()
    prev, problem = check(args.woldkeep, data, report, args.content)
    if problem:
        print("crashtest: the first check run failed: " + problem, file=sys.stderr)
        return 1
    start_time = time.monotonic() - t0
    # Kills fall in start-up, early play and long play alike.
    max_delay = args.max_delay or max(1.0, 4 * start_time)
    for i in range(args.kills):
        cmd = [args.woldkeep, "--headless", "--autoplay", "--minutes", "600", "--seed", str(i + 1),
               "--data-dir", data]
        if args.content:
            cmd += ["--content", args.content]
        p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(rng.uniform(0.0, max_delay))
        if p.poll() is None:
            p.send_signal(signal.SIGKILL)
            counts["kills"] += 1
        p.wait()
        now, problem = check(args.woldkeep, data, report, args.content)
        left = leftovers(data)
        if left:
            counts["leftovers"] += 1
            print("round %d: leftovers %s" % (i + 1, left), file=sys.stderr)
            for n in left:
                os.remove(os.path.join(data, n))
        if problem:
            counts["unreadable"] += 1
            print("round %d: %s" % (i + 1, problem), file=sys.stderr)
            for n in os.listdir(data):  # start the next round from a clean folder
                os.remove(os.path.join(data, n))
            prev = None
            continue
        lost, coins = compare(prev, now)
        if lost:
            counts["progress lost"] += 1
            print("round %d: progress lost: %s" % (i + 1, lost), file=sys.stderr)
        if coins:
            counts["coins lost"] += 1
            print("round %d: %s" % (i + 1, coins), file=sys.stderr)
        prev = now
    final = prev or {"coins": 0, "tiles_built": 0, "levels": {}}
    print("crashtest: %d rounds, %d kills, %d unreadable, %d progress lost, %d coins lost, %d leftovers"
          % (args.kills, counts["kills"], counts["unreadable"], counts["progress lost"], counts["coins lost"],
             counts["leftovers"]))
    print("crashtest: the farm at the end: %d tiles built, %d coins, levels %s"
          % (final["tiles_built"], final["coins"], json.dumps(final["levels"])))
    if args.keep:
        print("crashtest: data folder kept: " + data)
    else:
        shutil.rmtree(data, ignore_errors=True)
    shutil.rmtree(os.path.dirname(report), ignore_errors=True)
    bad = counts["unreadable"] + counts["progress lost"] + counts["coins lost"] + counts["leftovers"]
    return 0 if bad == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
