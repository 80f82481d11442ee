#!/usr/bin/env python3
"""Runs a command and checks its exit status and output (used by CTest)."""
import argparse
import difflib
import re
import subprocess
import sys


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("--expect-exit", type=int, default=0)
    parser.add_argument("--golden")
    parser.add_argument("--stdout-contains", action="append", default=[])
    parser.add_argument("--stdout-matches")
    parser.add_argument("--stderr-contains", action="append", default=[])
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command and args.command[0] == "--" else args.command
    if not command:
        print("check_command: no command given", file=sys.stderr)
        return 2

    result = subprocess.run(command, capture_output=True, timeout=110)
    out = result.stdout.decode("utf-8", errors="replace")
    err = result.stderr.decode("utf-8", errors="replace")
    failures = []
    if result.returncode != args.expect_exit:
        failures.append(f"exit status {result.returncode}, expected {args.expect_exit}")
    if args.golden:
        with open(args.golden, encoding="utf-8") as f:
            expected = f.read()
        if out != expected:
            diff = difflib.unified_diff(expected.splitlines(True), out.splitlines(True),
                                        fromfile=args.golden, tofile="actual")
            failures.append("standard output differs from the golden file:\n" + "".join(diff))
    for text in args.stdout_contains:
        if text not in out:
            failures.append(f"standard output lacks {text!r}")
    if args.stdout_matches is not None and not re.fullmatch(args.stdout_matches, out):
        failures.append(f"standard output does not match {args.stdout_matches!r} as a whole")
    for text in args.stderr_contains:
        if text not in err:
            failures.append(f"standard error lacks {text!r}")
    if failures:
        print("command:", " ".join(command))
        print("--- stdout ---\n" + out)
        print("--- stderr ---\n" + err)
        for f in failures:
            print("FAILED:", f)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
