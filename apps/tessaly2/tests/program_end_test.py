#!/usr/bin/env python3
"""The real program in its own process on a copy of the demo show, ended from outside.

A preloaded driver (ProgramDriver.cpp) acts in its window as the operator would and says
on standard output when it is done. Cases:
  SIGTERM, SIGINT, SIGHUP  Bass muted and an unsaved cut, then the signal: exit 0 within
                           the limit, the next minor version holds the cut, the error log
                           names it, and a second start shows Bass muted.
  lostDisplay              on Xvfb, playing, Bass muted, the X server killed: exit 1 (not
                           by a signal) within the limit, nothing written into the current
                           folder, one error-log line naming the display, Bass still muted
                           at the next start.
  unloadableSoundFont      TESSALY_SOUNDFONT names a text file: the show opens and the
                           silent-synthesizer line names the file.
usage: program_end_test.py PROGRAM DRIVER DEMO_SHOW CASE [TIME_FACTOR]
"""
import glob
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

EXIT_LIMIT = 5.0  # seconds from the signal or the lost display to the end of the process
READY_LIMIT = 180.0  # a start under a sanitizer on a loaded machine
CUT = '"code":"B"'


class Program:
    """tessaly2 on a show with the driver loaded; its output lines are collected."""

    def __init__(self, program, driver, show, data_home, steps, cwd, extra_env=None):
        env = dict(os.environ)
        env["XDG_DATA_HOME"] = data_home
        env["TESSALY_TEST_DRIVER"] = steps
        env["LD_PRELOAD"] = (driver + " " + env.get("LD_PRELOAD", "")).strip()
        # The driver comes before the sanitizer's runtime in the list of libraries.
        env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0").lstrip(":")
        env.update(extra_env or {})
        self.out = []
        self.err = []
        self.lock = threading.Condition()
        self.process = subprocess.Popen([program, "--show", show], cwd=cwd, env=env, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True, errors="replace")
        self.readers = [threading.Thread(target=self._read, args=(self.process.stdout, self.out)),
                        threading.Thread(target=self._read, args=(self.process.stderr, self.err))]
        for reader in self.readers:
            reader.start()

    def _read(self, stream, lines):
        for line in stream:
            with self.lock:
                lines.append(line.rstrip("\n"))
                self.lock.notify_all()

    def wait_for_line(self, predicate, limit):
        deadline = time.monotonic() + limit
        with self.lock:
            while True:
                for line in self.out:
                    if predicate(line):
                        return line
                if any(line.startswith("driver: failed") for line in self.out):
                    return None
                left = deadline - time.monotonic()
                if left <= 0 or self.process.poll() is not None:
                    return None
                self.lock.wait(min(left, 0.5))

    def wait_ready(self):
        if self.wait_for_line(lambda line: line == "driver: ready", READY_LIMIT) is None:
            self.kill()
            fail("the program did not get ready", self)

    def wait_end(self, limit):
        """The exit status, or None when the process still runs after limit seconds."""
        try:
            status = self.process.wait(timeout=limit)
        except subprocess.TimeoutExpired:
            return None
        for reader in self.readers:
            reader.join()
        return status

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        for reader in self.readers:
            reader.join()

    def text(self):
        return "stdout:\n" + "\n".join(self.out) + "\nstderr:\n" + "\n".join(self.err)


def fail(message, program=None):
    print("FAIL: " + message)
    if program is not None:
        print(program.text())
    sys.exit(1)


def check(condition, message, program=None):
    if not condition:
        fail(message, program)


def error_log_lines(data_home):
    path = os.path.join(data_home, "tessaly", "vell_pm_error_log.txt")
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8", errors="replace") as log:
        return [line.rstrip("\n") for line in log if ": " in line and line[:1].isdigit()]


def bass_muted_at_next_start(args, show, data_home, work):
    program = Program(args.program, args.driver, show, data_home, "report", work)
    line = program.wait_for_line(lambda text: text.startswith("driver: Bass muted"), READY_LIMIT)
    program.process.send_signal(signal.SIGTERM)
    status = program.wait_end(EXIT_LIMIT * args.factor)
    if status is None:
        program.kill()
    check(line is not None, "the second start did not report Bass", program)
    check(status == 0, "the second start ended with %s" % status, program)
    return line == "driver: Bass muted true"


def cut_count(path):
    with open(path, encoding="utf-8") as log:
        return log.read().replace(" ", "").replace("\n", "").count(CUT)


def versions(show):
    return sorted(os.path.basename(path) for path in glob.glob(os.path.join(show, "*.logdata")))


def signal_case(args, number, name, show, data_home, work):
    before = versions(show)
    program = Program(args.program, args.driver, show, data_home, "muteBass,cut", work)
    program.wait_ready()
    program.process.send_signal(number)
    started = time.monotonic()
    status = program.wait_end(EXIT_LIMIT * args.factor)
    if status is None:
        program.kill()
        fail("still running %.0f s after %s" % (EXIT_LIMIT * args.factor, name), program)
    print("%s: ended with %d after %.2f s" % (name, status, time.monotonic() - started))
    check(status == 0, "%s ended the program with %d" % (name, status), program)

    added = [version for version in versions(show) if version not in before]
    check(added == ["Demo Show-1.1.logdata"], "the versions added: %s (had %s)" % (added, before), program)
    cuts = [cut_count(os.path.join(show, version)) for version in (before[-1], added[0])]
    check(cuts[1] == cuts[0] + 1, "cuts in the version before and in the saved one: %s" % cuts)
    lines = error_log_lines(data_home)
    expected = "Tessaly was ended by %s; the unsaved edits were saved as version 1.1." % name
    check(any(line.endswith(": " + expected) for line in lines), "the error log lacks: %s\n%s" % (expected, lines))
    check(bass_muted_at_next_start(args, show, data_home, work), "Bass is not muted at the next start")


def free_display():
    for number in range(90, 200):
        if not os.path.exists("/tmp/.X%d-lock" % number) and not os.path.exists("/tmp/.X11-unix/X%d" % number):
            return number
    fail("no free X display")


def lost_display_case(args, show, data_home, work):
    number = free_display()
    server = subprocess.Popen(["Xvfb", ":%d" % number, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 30
        while not os.path.exists("/tmp/.X11-unix/X%d" % number):
            check(server.poll() is None and time.monotonic() < deadline, "Xvfb did not start")
            time.sleep(0.1)
        before = sorted(os.listdir(work))
        program = Program(args.program, args.driver, show, data_home, "play,muteBass", work,
                          {"QT_QPA_PLATFORM": "xcb", "DISPLAY": ":%d" % number})
        program.wait_ready()
    finally:
        server.kill()
        server.wait()
    started = time.monotonic()
    status = program.wait_end(EXIT_LIMIT * args.factor)
    if status is None:
        program.kill()
        fail("still running %.0f s after the display went" % (EXIT_LIMIT * args.factor), program)
    print("lost display: ended with %d after %.2f s" % (status, time.monotonic() - started))
    check(status == 1, "the program ended with %d, not 1" % status, program)
    check(sorted(os.listdir(work)) == before, "files appeared in the current folder: %s" % os.listdir(work))
    display_lines = [line for line in error_log_lines(data_home) if "display" in line]
    check(len(display_lines) == 1 and '":%d"' % number in display_lines[0],
          "error-log lines naming the display: %s" % display_lines, program)
    check(sum(1 for line in program.err if "display" in line and "was lost" in line) == 1,
          "standard error does not name the lost display once", program)
    check(bass_muted_at_next_start(args, show, data_home, work), "Bass is not muted at the next start")


def sound_font_case(args, show, data_home, work):
    font = os.path.join(work, "text.sf2")
    with open(font, "w") as text:
        text.write("not a sound font\n")
    program = Program(args.program, args.driver, show, data_home, "", work, {"TESSALY_SOUNDFONT": font})
    program.wait_ready()
    expected = ('Built-in GM Synthesizer: "%s" cannot be loaded as a General MIDI sound font: FluidSynth does not '
                'read it as one (the Debian package fluid-soundfont-gm provides one); it plays silently' % font)
    line = program.wait_for_line(lambda text: text == expected, READY_LIMIT)
    program.process.send_signal(signal.SIGTERM)
    status = program.wait_end(EXIT_LIMIT * args.factor)
    if status is None:
        program.kill()
    check(line is not None, "no silent-synthesizer line naming the file", program)
    check(status == 0, "the program ended with %s" % status, program)


class Arguments:
    def __init__(self, argv):
        if len(argv) < 5:
            print(__doc__)
            sys.exit(2)
        self.program, self.driver, self.demo_show, self.case = argv[1:5]
        self.factor = float(argv[5]) if len(argv) > 5 else 1.0


def main():
    args = Arguments(sys.argv)
    with tempfile.TemporaryDirectory() as root:
        show = os.path.join(root, "Demo Show")
        shutil.copytree(args.demo_show, show)
        data_home = os.path.join(root, "data")
        work = os.path.join(root, "work")
        os.makedirs(data_home)
        os.makedirs(work)
        signals = {"SIGTERM": signal.SIGTERM, "SIGINT": signal.SIGINT, "SIGHUP": signal.SIGHUP}
        if args.case in signals:
            signal_case(args, signals[args.case], args.case, show, data_home, work)
        elif args.case == "lostDisplay":
            lost_display_case(args, show, data_home, work)
        elif args.case == "unloadableSoundFont":
            sound_font_case(args, show, data_home, work)
        else:
            fail("unknown case " + args.case)
    print("PASS: " + args.case)


if __name__ == "__main__":
    main()
