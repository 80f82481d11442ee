#!/usr/bin/env python3
"""Names the tests that ctest skipped, each with the reasons it gave, from ctest's JUnit results.

A real-time test is skipped when the machine disturbed every one of its runs (scripts/test
--realtime fails it instead); its reasons say what the machine did. The last line sums them up.
Prints nothing when no test was skipped.
usage: report_skipped.py RESULTS_XML
"""
import sys
import xml.etree.ElementTree as ElementTree


def reasons(output):
    """The lines between GoogleTest's "Skipped" line and its "[  SKIPPED ]" line."""
    lines = output.splitlines()
    start = next((i for i, line in enumerate(lines) if line.endswith(": Skipped")), None)
    if start is None:
        return []
    kept = []
    for line in lines[start + 1:]:
        if line.startswith("[  SKIPPED ]"):
            break
        kept.append(line)
    return kept


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    try:
        root = ElementTree.parse(sys.argv[1]).getroot()
    except (OSError, ElementTree.ParseError) as error:
        print("report_skipped: no test results (%s)" % error)
        return 1
    skipped = []
    for case in root.iter("testcase"):
        if case.find("skipped") is None:
            continue
        output = case.findtext("system-out") or ""
        skipped.append((case.get("name"), reasons(output)))
    if not skipped:
        return 0
    print("Tests skipped, with their reasons (scripts/test --realtime fails a real-time one):")
    for name, lines in skipped:
        print("  %s" % name)
        for line in lines or ["(no reason given)"]:
            print("    %s" % line)
    print("%d %s skipped: %s" % (len(skipped), "test" if len(skipped) == 1 else "tests",
                                 ", ".join(name for name, _ in skipped)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
