#!/usr/bin/env python3
"""Plays the farm with the bot for game hours under the sanitizer build and samples its memory.

Runs `woldkeep --headless --autoplay --minutes <60 * hours>` from the asan build in a fresh data
folder, reads the process's resident set size (/proc/<pid>/status, VmRSS) every --every seconds of
wall time, and prints a table of game hour (from the run's own game-time rate, taken from its
report) against memory, the sanitizer findings (AddressSanitizer, LeakSanitizer and
UndefinedBehaviorSanitizer reports in its error output) and the growth after the first game hour.

Usage: scripts/soak.py [--hours H] [--woldkeep PATH] [--every S] [--seed N] [--out CSV]
Exit 0 when the run ended cleanly without findings, 1 otherwise.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time


def rss_kib(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--hours", type=float, default=10)
    ap.add_argument("--woldkeep", default="build/asan/app/woldkeep")
    ap.add_argument("--every", type=float, default=2.0, help="wall seconds between samples")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--out", default="", help="write the samples (wall s, game h, RSS MiB) as CSV here")
    args = ap.parse_args()

    data = tempfile.mkdtemp(prefix="woldkeep-soak-")
    report = os.path.join(data, "report.json")
    errors = os.path.join(data, "stderr.txt")
    env = dict(os.environ)
    # A small quarantine, so that freed blocks waiting in it do not hide a trend; leaks are found at exit.
    env.setdefault("ASAN_OPTIONS", "detect_leaks=1:quarantine_size_mb=16:malloc_context_size=10")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
    cmd = [args.woldkeep, "--headless", "--autoplay", "--minutes", "%g" % (args.hours * 60), "--seed",
           str(args.seed), "--data-dir", os.path.join(data, "farm"), "--report", report]
    samples = []
    with open(errors, "w") as err:
        start = time.monotonic()
        p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=err, env=env)
        while p.poll() is None:
            kib = rss_kib(p.pid)
            if kib is not None:
                samples.append((time.monotonic() - start, kib))
            time.sleep(args.every)
        wall = time.monotonic() - start
    code = p.returncode
    with open(errors, errors="replace") as f:
        stderr = f.read()
    findings = re.findall(r"^(==\d+==ERROR: \w+Sanitizer.*|.*runtime error:.*|SUMMARY: \w+Sanitizer.*)$", stderr,
                          re.M)
    game_seconds = 0.0
    if os.path.exists(report):
        with open(report) as f:
            r = json.load(f)
        game_seconds = r["game_seconds"]
        wall = r["wall_seconds"] or wall
    rate = game_seconds / wall if wall > 0 else 0  # game seconds per wall second

    rows = [(t, t * rate / 3600.0, kib / 1024.0) for t, kib in samples]
    print("soak: %s exited %d after %.0f s: %.2f game hours (%.0f x real time)" %
          (os.path.basename(args.woldkeep), code, wall, game_seconds / 3600.0, rate))
    print("soak: game hour  RSS MiB")
    shown = -1
    for t, h, mib in rows:
        if int(h) > shown:
            shown = int(h)
            print("soak: %9.2f  %7.1f" % (h, mib))
    if rows:
        print("soak: %9.2f  %7.1f  (last sample)" % (rows[-1][1], rows[-1][2]))
        after_first = [m for _, h, m in rows if h >= 1.0]
        if after_first:
            print("soak: memory after the first game hour: %.1f MiB at 1 h, %.1f MiB at the end, highest %.1f MiB"
                  % (after_first[0], after_first[-1], max(after_first)))
    print("soak: sanitizer findings: %d" % len(findings))
    for line in findings[:20]:
        print("soak:   " + line)
    if args.out:
        with open(args.out, "w") as f:
            f.write("wall_s,game_h,rss_mib\n")
            for t, h, mib in rows:
                f.write("%.1f,%.3f,%.1f\n" % (t, h, mib))
    if code != 0:
        print("soak: the run's error output ends:\n" + stderr[-2000:], file=sys.stderr)
    shutil.rmtree(data, ignore_errors=True)
    return 0 if code == 0 and not findings else 1


if __name__ == "__main__":
    sys.exit(main())
