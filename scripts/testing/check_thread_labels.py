#!/usr/bin/env python3
"""Checks that every test whose program starts a thread carries the label "threads".

The plain build preloads scripts/testing/thread_counter.c into its tests: each process's
first thread adds its owner (the test's VELL_THREAD_OWNER, else the program) to the
report. Here each owner is matched with the tests that run it; a test among them without
the label is named, and the exit status is 1. The label is what puts a test under the
thread sanitizer (scripts/test --tsan).
usage: check_thread_labels.py BUILD_DIR REPORT
"""
import json
import os
import subprocess
import sys


# Tests that the thread-sanitizer run leaves out whatever their labels: a real-time test
# measures the render thread, which the sanitizer slows down; a test on Xvfb draws through
# the uninstrumented libraries of Mesa and the X client.
LEFT_OUT = {"realtime", "xvfb"}


def tests_of(build_dir):
    listing = subprocess.run(["ctest", "--test-dir", build_dir, "--show-only=json-v1"], capture_output=True,
                             text=True, check=True)
    tests = []
    for test in json.loads(listing.stdout).get("tests", []):
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        environment = properties.get("ENVIRONMENT", [])
        tests.append({
            "name": test["name"],
            "programs": {os.path.basename(part) for part in test.get("command", [])},
            "owner": next((e.split("=", 1)[1] for e in environment if e.startswith("VELL_THREAD_OWNER=")), None),
            "labels": set(properties.get("LABELS", [])),
        })
    return tests


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    build_dir, report = sys.argv[1:3]
    if not os.path.exists(report):
        print("check_thread_labels: no report at %s (the plain test run writes it)" % report)
        return 2
    with open(report, encoding="utf-8", errors="replace") as lines:
        owners = sorted({line.strip() for line in lines if line.strip()})
    tests = tests_of(build_dir)
    missing = {}
    print("Test programs that start threads:")
    for owner in owners:
        name = os.path.basename(owner)
        matching = [t for t in tests if t["owner"] == name or (t["owner"] is None and name in t["programs"])]
        if not matching:
            # A helper that a test starts (a server, a shell): its test is matched by its own program.
            continue
        print("  %s (%d tests)" % (name, len(matching)))
        unlabelled = [t["name"] for t in matching if "threads" not in t["labels"] and not t["labels"] & LEFT_OUT]
        if unlabelled:
            missing[name] = unlabelled
    for name, unlabelled in sorted(missing.items()):
        shown = ", ".join(unlabelled[:5]) + (", ..." if len(unlabelled) > 5 else "")
        print("FAIL: %s starts threads, but %d of its tests lack the label threads: %s" %
              (name, len(unlabelled), shown))
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
