#!/usr/bin/env python3
"""The real program in its own process on a copy of the demo show, ended from outside.

A preloaded driver (ProgramDriver.cpp) acts in its window as the operator would and says
on standard output when it is done. Cases:
  SIGTERM, SIGINT, SIGHUP  Bass muted and an unsaved cut, then the signal: exit 0 within
                           the limit, the next minor version holds the cut, the error log
                           names it, and a second start shows Bass muted.
  shareAbandoned           as SIGTERM, but the signal comes while Share waits for a web
                           service that never answers: the share is abandoned, the edits
                           saved as 1.1 all the same.
  doubleSignal             two SIGTERMs in a row: the second is held back until the edits
                           and the mix are written, then ends the process by SIGTERM.
  doubleSignal5ms          the same with two SIGTERMs sent from outside 5 ms apart, the
                           second once the program has taken the first (the system keeps
                           one pending signal of a kind and would merge them).
  tripleSignal             three SIGTERMs in a row: the third ends the process at once.
  lostDisplay              on Xvfb, playing, Bass muted and an unsaved cut, the X server
                           killed: exit 1 (not by a signal) within the limit, nothing
                           written into the current folder, 1.1 holds the cut, one
                           error-log line naming the display and the version, Bass still
                           muted at the next start.
  readOnlyShow             the mix saved with Bass muted, the show folder then made
                           read-only, Piano muted and a cut unsaved, SIGTERM: exit 1, both
                           kept in a folder of that end in the data folder's
                           "unsaved/Demo Show <hash of the show's path>", named in the
                           error log and on standard error. A second run on the still
                           read-only show names that folder at its start, once; its own
                           cut goes to a folder of its own (its mix, unchanged, is not
                           kept), leaving the first copies as they were; a third start
                           names only the second and, with nothing changed, exits 0. A
                           run that changes only the mix keeps it, and the next start
                           names it once.
  readOnlyShowIdle         the show run once writable, its folder then made read-only,
                           three runs that change nothing, each ended by SIGTERM: exit 0
                           each, nothing kept in the data folder, no notice at any start.
  signalDuringStart        SIGTERM while the start waits on the show check of a web service
                           that never answers: the run ends (exit 0) without opening the
                           main loop, and says so.
  fullDataFolderAtStart    a first start on Xvfb with a full data folder: the box names
                           "No space left on device" and says the error log could not be
                           written.
  fullDataFolderAtSignal   the show in a data folder that fills up, then a cut and a mute
                           unsaved, SIGTERM: exit 1, standard error says what was lost and
                           that the error log could not be written.
  junkSettings             a general settings file of binary junk: it is moved aside, a
                           click volume change is written without an error dialog.
  unloadableSoundFont      TESSALY_SOUNDFONT names a text file: the show opens and the
                           silent-synthesizer line names the file.
The cases that need a read-only or full folder run in a private mount namespace
(unshare), where they mount their own small file systems.
usage: program_end_test.py PROGRAM DRIVER DEMO_SHOW CASE [TIME_FACTOR [BUDGET]]
BUDGET: seconds the whole case may take (inside the test runner's limit), 110 unless given.
"""
import glob
import hashlib
import os
import random
import re
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

EXIT_LIMIT = 5.0  # seconds from the signal or the lost display to the end of the process
CUT = '"code":"B"'
SKIPPED = 77  # the test runner's "not run": this machine cannot give the case its folders
PRIVATE_MOUNTS = "PROGRAM_END_TEST_PRIVATE_MOUNTS"
DEADLINE = None  # the case fails, saying why, before the test runner would stop it


def remaining():
    """What is left of the case's budget, in seconds."""
    return max(0.0, DEADLINE - time.monotonic())


def left(limit):
    """limit, cut to what is left of the case's budget."""
    return min(limit, remaining())


STARTED = []  # every program started, so that a failed case leaves none running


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
        command = [program] + (["--show", show] if show else [])
        self.process = subprocess.Popen(command, cwd=cwd, env=env, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True, errors="replace")
        self.readers = [threading.Thread(target=self._read, args=(self.process.stdout, self.out)),
                        threading.Thread(target=self._read, args=(self.process.stderr, self.err))]
        for reader in self.readers:
            reader.start()
        STARTED.append(self)

    def _read(self, stream, lines):
        for line in stream:
            with self.lock:
                lines.append(line.rstrip("\n"))
                self.lock.notify_all()

    def wait_for_line(self, predicate, limit=None):
        deadline = time.monotonic() + (remaining() if limit is None else left(limit))
        with self.lock:
            while True:
                for line in self.out:
                    if predicate(line):
                        return line
                if any(line.startswith("driver: failed") for line in self.out):
                    return None
                wait = deadline - time.monotonic()
                if wait <= 0 or self.process.poll() is not None:
                    return None
                self.lock.wait(min(wait, 0.5))

    def wait_step(self, line):
        if self.wait_for_line(lambda text: text == line) is None:
            self.kill()
            fail("the program did not reach \"%s\"" % line, self)

    def wait_ready(self):
        self.wait_step("driver: ready")

    def wait_end(self, limit=None):
        """The exit status, or None when the process still runs after limit seconds (or
        at the end of the budget)."""
        try:
            status = self.process.wait(timeout=remaining() if limit is None else left(limit))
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


def error_log_path(data_home):
    return os.path.join(data_home, "tessaly", "vell_pm_error_log.txt")


def error_log_lines(data_home):
    path = error_log_path(data_home)
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8", errors="replace") as log:
        return [line.rstrip("\n") for line in log if ": " in line and line[:1].isdigit()]


def check_logged(data_home, expected, program):
    """One error-log line and one line on standard error say exactly expected."""
    lines = error_log_lines(data_home)
    check(sum(1 for line in lines if line.endswith(": " + expected)) == 1,
          "the error log lacks: %s\n%s" % (expected, "\n".join(lines)), program)
    check(program.err.count(expected) == 1, "standard error lacks: %s" % expected, program)


def end_by(program, number, expected_status, name):
    program.process.send_signal(number)
    started = time.monotonic()
    status = program.wait_end(EXIT_LIMIT * ARGS.factor)
    if status is None:
        program.kill()
        fail("still running %.0f s after %s" % (EXIT_LIMIT * ARGS.factor, name), program)
    print("%s: ended with %d after %.2f s" % (name, status, time.monotonic() - started))
    check(status == expected_status, "%s ended the program with %d, not %d" % (name, status, expected_status),
          program)


def next_start(show, data_home, work, expected_status=0, steps="report"):
    """Whether Bass and Piano show muted when the program starts on show again (after
    steps), and the program, ended by SIGTERM."""
    program = Program(ARGS.program, ARGS.driver, show, data_home, steps, work)
    bass = program.wait_for_line(lambda text: text.startswith("driver: Bass muted"))
    piano = program.wait_for_line(lambda text: text.startswith("driver: Piano muted"))
    program.process.send_signal(signal.SIGTERM)
    status = program.wait_end(EXIT_LIMIT * ARGS.factor)
    if status is None:
        program.kill()
    check(bass is not None and piano is not None, "the next start did not report the mutes", program)
    check(status == expected_status, "the next start ended with %s" % status, program)
    return bass == "driver: Bass muted true", piano == "driver: Piano muted true", program


def mutes_at_next_start(show, data_home, work):
    """Whether Bass and Piano show muted when the program starts on show again."""
    return next_start(show, data_home, work)[:2]


def cut_count(path):
    with open(path, encoding="utf-8") as log:
        return log.read().replace(" ", "").replace("\n", "").count(CUT)


def versions(show):
    return sorted(os.path.basename(path) for path in glob.glob(os.path.join(show, "*.logdata")))


def check_saved_as_1_1(show, before, program):
    """The edits, a cut more than the newest version before, were saved as 1.1."""
    added = [version for version in versions(show) if version not in before]
    check(added == ["Demo Show-1.1.logdata"], "the versions added: %s (had %s)" % (added, before), program)
    cuts = [cut_count(os.path.join(show, version)) for version in (before[-1], added[0])]
    check(cuts[1] == cuts[0] + 1, "cuts in the version before and in the saved one: %s" % cuts, program)


def signal_case(number, name, show, data_home, work):
    before = versions(show)
    program = Program(ARGS.program, ARGS.driver, show, data_home, "muteBass,cut", work)
    program.wait_ready()
    end_by(program, number, 0, name)
    check_saved_as_1_1(show, before, program)
    check_logged(data_home, "Tessaly was ended by %s; the unsaved edits were saved as version 1.1." % name, program)
    check(mutes_at_next_start(show, data_home, work)[0], "Bass is not muted at the next start")


class SilentService:
    """A web service on 127.0.0.1 that takes every request and never answers it."""

    def __init__(self):
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(8)
        self.port = self.listener.getsockname()[1]
        self.requests = []
        self.held = []
        self.arrived = threading.Condition()
        threading.Thread(target=self._serve, daemon=True).start()

    def _serve(self):
        while True:
            connection, _ = self.listener.accept()
            self.held.append(connection)
            head = b""
            while b"\r\n\r\n" not in head:
                piece = connection.recv(4096)
                if not piece:
                    break
                head += piece
            with self.arrived:
                self.requests.append(head.split(b"\r\n", 1)[0].decode("latin-1"))
                self.arrived.notify_all()

    def wait_for(self, path):
        with self.arrived:
            return self.arrived.wait_for(lambda: any((" /%s" % path) in line for line in self.requests), left(60))


def share_case(show, data_home, work):
    service = SilentService()
    folder = os.path.join(data_home, "tessaly")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "general_settings.vell"), "w") as settings:
        settings.write("[WebService]\nbaseUrl=http://127.0.0.1:%d\nrequestTimeoutMs=600000\n" % service.port)
    credentials = os.path.join(folder, "web_credentials.vell")
    with open(os.open(credentials, os.O_WRONLY | os.O_CREAT, 0o600), "w") as secret:
        secret.write("[WebService]\ncredential=end-test\neditorCode=ENDTEST\n")
    before = versions(show)
    program = Program(ARGS.program, ARGS.driver, show, data_home, "muteBass,cut,share", work)
    program.wait_ready()
    check(service.wait_for("getavailablelogs"), "the share asked nothing of the service: %s" % service.requests,
          program)
    end_by(program, signal.SIGTERM, 0, "SIGTERM")
    check_saved_as_1_1(show, before, program)
    check_logged(data_home, "Tessaly was ended by SIGTERM; the web request still running was abandoned; "
                            "the unsaved edits were saved as version 1.1.", program)
    check(mutes_at_next_start(show, data_home, work)[0], "Bass is not muted at the next start")


def wait_until_taken(program, number):
    """Waits until the program has taken the signal number sent to it: until it is no
    longer pending for the process. A second one sent while the first is pending would be
    merged into it."""
    bit = 1 << (number - 1)
    deadline = time.monotonic() + left(10 * ARGS.factor)
    while time.monotonic() < deadline:
        try:
            with open("/proc/%d/status" % program.process.pid) as status:
                pending = [int(line.split()[1], 16) for line in status if line.startswith("ShdPnd:")]
        except OSError:
            return
        if not pending or not pending[0] & bit:
            return
        time.sleep(0.0005)
    fail("the program did not take the signal", program)


def repeated_signal_case(count, show, data_home, work, apart=None):
    """count SIGTERMs raised by the program itself one right after the other, or, with
    apart (seconds), two sent from outside that far apart."""
    before = versions(show)
    if apart is None:
        program = Program(ARGS.program, ARGS.driver, show, data_home, "muteBass,cut,raise%d" % count, work)
    else:
        program = Program(ARGS.program, ARGS.driver, show, data_home, "muteBass,cut", work)
        program.wait_ready()
        program.process.send_signal(signal.SIGTERM)
        sent = time.monotonic()
        wait_until_taken(program, signal.SIGTERM)
        time.sleep(max(0.0, apart - (time.monotonic() - sent)))
        program.process.send_signal(signal.SIGTERM)
    status = program.wait_end()
    if status is None:
        program.kill()
        fail("still running after %d SIGTERMs" % count, program)
    # Ended by SIGTERM: held back until the end had written everything, or at once.
    check(status == -15, "the program ended with %d, not by SIGTERM" % status, program)
    note = ("Another quit signal: the program ends once the edits and the mix are written; "
            "a third ends it at once.")
    if count == 3:
        check(versions(show) == before, "a version was saved: %s" % versions(show), program)
        check(not any("was ended by" in line for line in error_log_lines(data_home)),
              "the error log has an end line", program)
    else:
        check_saved_as_1_1(show, before, program)
        check_logged(data_home, "Tessaly was ended by SIGTERM; the unsaved edits were saved as version 1.1.",
                     program)
    # The second is noted; a third ends the process without a word. One sent from outside
    # may come only once the edits and the mix are written, and end the process at once.
    notes = program.err.count(note)
    print("%d SIGTERMs: ended with %d, the later ones noted %d times" % (count, status, notes))
    check(notes == 1 or (apart is not None and notes == 0),
          "standard error notes the second signal %d times" % notes, program)
    if count == 2:
        check(mutes_at_next_start(show, data_home, work)[0], "Bass is not muted at the next start")


class Xvfb:
    """An X server of its own; it chooses a free display number itself (-displayfd), also
    over what a killed server left behind."""

    def __init__(self):
        reader, writer = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(writer), "-screen", "0", "1920x1080x24",
                                        "-nolisten", "tcp"], pass_fds=(writer,), stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        os.close(writer)
        # The number comes once the server takes connections; nothing when it fails.
        answer = b""
        deadline = time.monotonic() + left(30)
        while not answer.endswith(b"\n") and time.monotonic() < deadline:
            ready, _, _ = select.select([reader], [], [], max(0.0, deadline - time.monotonic()))
            piece = os.read(reader, 16) if ready else b""
            if not piece:
                break
            answer += piece
        os.close(reader)
        if not answer.strip().isdigit():
            self.stop()
            fail("Xvfb did not start")
        self.number = int(answer)
        self.env = {"QT_QPA_PLATFORM": "xcb", "DISPLAY": ":%d" % self.number}

    def stop(self):
        """Kills the server, as a crash or a lost connection does, and removes what it
        leaves: a killed server keeps its display number taken."""
        self.server.kill()
        self.server.wait()
        if not hasattr(self, "number"):
            return
        # Only while the lock is still this server's: another may have taken the number over.
        lock = "/tmp/.X%d-lock" % self.number
        try:
            with open(lock) as text:
                ours = text.read().strip() == str(self.server.pid)
        except OSError:
            ours = False
        if ours:
            for left_behind in ("/tmp/.X11-unix/X%d" % self.number, lock):
                try:
                    os.remove(left_behind)
                except FileNotFoundError:
                    pass


def lost_display_case(show, data_home, work):
    display = Xvfb()
    try:
        before = versions(show)
        files = sorted(os.listdir(work))
        program = Program(ARGS.program, ARGS.driver, show, data_home, "play,muteBass,cut", work, display.env)
        program.wait_ready()
    finally:
        display.stop()
    started = time.monotonic()
    status = program.wait_end(EXIT_LIMIT * ARGS.factor)
    if status is None:
        program.kill()
        fail("still running %.0f s after the display went" % (EXIT_LIMIT * ARGS.factor), program)
    print("lost display: ended with %d after %.2f s" % (status, time.monotonic() - started))
    check(status == 1, "the program ended with %d, not 1" % status, program)
    check(sorted(os.listdir(work)) == files, "files appeared in the current folder: %s" % os.listdir(work))
    check_saved_as_1_1(show, before, program)
    expected = ('Tessaly ends: the connection to the display ":%d" was lost; the unsaved edits were saved as '
                'version 1.1.' % display.number)
    check_logged(data_home, expected, program)
    check(sum(1 for line in error_log_lines(data_home) if "display" in line) == 1,
          "more than one error-log line names the display", program)
    check(mutes_at_next_start(show, data_home, work)[0], "Bass is not muted at the next start")


def in_private_mounts():
    """Runs this case again in a mount namespace of its own, where it may mount; the
    test's status when that ran, None when this already is that run."""
    if os.environ.get(PRIVATE_MOUNTS) == "1":
        return None
    command = ["unshare", "--mount", "--propagation", "private"]
    if os.geteuid() != 0:
        command.append("--map-root-user")
    probe = subprocess.run(command + ["true"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if probe.returncode != 0:
        print("SKIP: this machine gives no private mount namespace (%s), so no read-only or full folder can be "
              "made" % probe.stdout.strip())
        return SKIPPED
    env = dict(os.environ)
    env[PRIVATE_MOUNTS] = "1"
    budget = "%.0f" % remaining()
    return subprocess.run(command + [sys.executable] + sys.argv[:5] + [str(ARGS.factor), budget], env=env).returncode


MOUNTED = []


def mount(*arguments):
    """mount with these arguments; the last is the mount point, unmounted at the end."""
    result = subprocess.run(["mount"] + list(arguments), stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    check(result.returncode == 0, "mount %s: %s" % (" ".join(arguments), result.stdout))
    MOUNTED.append(arguments[-1])


def unmount_all():
    while MOUNTED:
        subprocess.run(["umount", "--lazy", MOUNTED.pop()])


def fill(folder):
    """Writes into folder until its file system is full."""
    # Unbuffered: the write that finds the disk full is the last, and closing writes nothing.
    with open(os.path.join(folder, "filler"), "wb", buffering=0) as filler:
        try:
            while True:
                filler.write(b"\0" * 65536)
        except OSError:
            pass


def wait_for_change(path, old):
    deadline = time.monotonic() + left(30 * ARGS.factor)
    while time.monotonic() < deadline:
        if os.path.exists(path):
            with open(path, "rb") as current:
                if current.read() != old:
                    return True
        time.sleep(0.1)
    return False


def read_bytes(path):
    if not os.path.exists(path):
        return None
    with open(path, "rb") as file:
        return file.read()


END_FOLDER = re.compile(r"\d{4}-\d\d-\d\d \d\d-\d\d-\d\d( \d+)?")


def kept_line(show, folder):
    """The end line of a run whose edits and mix the read-only show folder refused, kept
    in folder."""
    return ('Tessaly was ended by SIGTERM; the unsaved edits could not be saved in the show folder (Cannot write '
            '"%s/Demo Show-1.1.logdata": Read-only file system); they were kept as version 1.1 in "%s"; the mix '
            'could not be saved in the show folder (Error occurred while writing mixer settings to file. Cannot '
            'write "%s/mixersettings": Read-only file system); it was kept in "%s".'
            % (show, os.path.join(folder, "Demo Show-1.1.logdata"), show, os.path.join(folder, "mixersettings")))


def kept_edits_line(show, folder):
    """The end line of a run whose edits alone the read-only show folder refused, kept in
    folder: its mix, as the show folder holds it, is neither written nor kept."""
    return ('Tessaly was ended by SIGTERM; the unsaved edits could not be saved in the show folder (Cannot write '
            '"%s/Demo Show-1.1.logdata": Read-only file system); they were kept as version 1.1 in "%s".'
            % (show, os.path.join(folder, "Demo Show-1.1.logdata")))


def kept_mix_line(show, folder):
    """The end line of a run without edits whose changed mix the read-only show folder
    refused, kept in folder."""
    return ('Tessaly was ended by SIGTERM; there were no unsaved edits; the mix could not be saved in the show folder '
            '(Error occurred while writing mixer settings to file. Cannot write "%s/mixersettings": Read-only file '
            'system); it was kept in "%s".' % (show, os.path.join(folder, "mixersettings")))


def show_copies_folder(show, data_home):
    """The show's folder of copies: the show folder's name and the start of the SHA-256 of
    its whole path, in the data folder's "unsaved"."""
    return os.path.join(data_home, "tessaly", "unsaved",
                        "Demo Show " + hashlib.sha256(show.encode("utf-8")).hexdigest()[:8])


KEPT_VERSION = r'they were kept as version 1\.1 in "([^"]*)/Demo Show-1\.1\.logdata"'
KEPT_MIX = r'it was kept in "([^"]*)/mixersettings"'


def kept_folder(program, show, data_home, kept=KEPT_VERSION):
    """The folder that the end line on standard error names for what it kept (the version
    by default): it must be one of that end's own, named for the time, in the show's
    folder of copies."""
    ends = [line for line in program.err if line.startswith("Tessaly was ended by SIGTERM; ")]
    check(len(ends) == 1, "standard error has %d end lines" % len(ends), program)
    found = re.search(kept, ends[0])
    check(found is not None, "the end line names no kept copy: " + ends[0], program)
    folder = found.group(1)
    show_copies = show_copies_folder(show, data_home)
    check(os.path.dirname(folder) == show_copies and END_FOLDER.fullmatch(os.path.basename(folder)) is not None,
          "the copies went to %s, not to a folder of their own in %s" % (folder, show_copies), program)
    return folder


def kept_notice(folder):
    return 'Edits of an earlier run that could not be saved in the show folder are kept in "%s".' % folder


def check_notices(program, folders):
    """The start named exactly these folders of kept copies, once each, in its notice and
    on standard error."""
    shown = [line for line in program.out if line.startswith("driver: notice ")]
    expected = ["driver: notice " + "|".join(kept_notice(folder) for folder in folders)]
    check(shown == expected, "the start notices: %s, not %s" % (shown, expected), program)
    told = [line for line in program.err if line.startswith("Edits of an earlier run")]
    check(told == [kept_notice(folder) for folder in folders], "standard error names %s" % told, program)


def read_only_show_case(show, data_home, work):
    before = versions(show)
    mixer = os.path.join(show, "mixersettings")
    original_mix = read_bytes(mixer)
    go = os.path.join(work, "go")
    program = Program(ARGS.program, ARGS.driver, show, data_home, "muteBass,cut,waitGo,mutePiano", work,
                      {"TESSALY_TEST_GO": go})
    program.wait_step("driver: done cut")
    check(wait_for_change(mixer, original_mix), "the mix with Bass muted was not written", program)
    saved_mix = read_bytes(mixer)
    mount("--bind", show, show)
    mount("-o", "remount,bind,ro", show)
    open(go, "w").close()
    program.wait_ready()
    end_by(program, signal.SIGTERM, 1, "SIGTERM")

    check(versions(show) == before and read_bytes(mixer) == saved_mix, "the read-only show folder changed", program)
    first = kept_folder(program, show, data_home)
    check_logged(data_home, kept_line(show, first), program)
    cuts = cut_count(os.path.join(show, before[-1])) + 1
    check(cut_count(os.path.join(first, "Demo Show-1.1.logdata")) == cuts, "the kept version lacks the cut")
    first_copies = {name: read_bytes(os.path.join(first, name)) for name in os.listdir(first)}

    # The next run on the show, still read-only, says where the first run's edits are; its
    # own edits are kept beside them, its mix, which the show folder holds, is not, and the
    # first copies stay as they were.
    program = Program(ARGS.program, ARGS.driver, show, data_home, "notice,cut", work)
    program.wait_ready()
    end_by(program, signal.SIGTERM, 1, "SIGTERM")
    check_notices(program, [first])
    second = kept_folder(program, show, data_home)
    check(second != first, "both runs kept their copies in %s" % first, program)
    check_logged(data_home, kept_edits_line(show, second), program)
    check(cut_count(os.path.join(second, "Demo Show-1.1.logdata")) == cuts, "the second kept version lacks the cut")
    check(sorted(os.listdir(second)) == ["Demo Show-1.1.logdata"], "the second run kept %s" % os.listdir(second),
          program)
    check({name: read_bytes(os.path.join(first, name)) for name in os.listdir(first)
           if not name.startswith(".")} == first_copies, "the first run's copies changed", program)

    # Each folder is named once: the start after names only the second, and, having
    # changed nothing, ends with nothing kept.
    check_notices(next_start(show, data_home, work, 0, "notice,report")[2], [second])

    # A run that changes only the mix keeps it, and the next start names it, once.
    program = Program(ARGS.program, ARGS.driver, show, data_home, "mutePiano", work)
    program.wait_ready()
    end_by(program, signal.SIGTERM, 1, "SIGTERM")
    third = kept_folder(program, show, data_home, KEPT_MIX)
    check(third not in (first, second), "the mix was kept in an earlier run's folder %s" % third, program)
    check_logged(data_home, kept_mix_line(show, third), program)
    check(read_bytes(os.path.join(third, "mixersettings")) != saved_mix, "the kept mix is the show folder's", program)
    check_notices(next_start(show, data_home, work, 0, "notice,report")[2], [third])
    check(sorted(os.listdir(show_copies_folder(show, data_home))) == sorted(
        os.path.basename(folder) for folder in (first, second, third)), "an end without changes kept a folder")

    # The copies are what the show needs: put in place, they open with both mutes.
    restored = os.path.join(work, "Demo Show")
    shutil.copytree(show, restored)
    for name in first_copies:
        shutil.copy(os.path.join(first, name), restored)
    check(mutes_at_next_start(restored, data_home, work) == (True, True), "the kept mix lacks a mute")


def idle_ends(show, data_home, work, runs):
    """Runs the program on the read-only show that many times, changing nothing but the
    welcome notice's OK: each run ends by SIGTERM with exit 0 and nothing to say but that,
    keeps nothing in the data folder and is told of nothing at its start."""
    for run in range(1, runs + 1):
        program = Program(ARGS.program, ARGS.driver, show, data_home, "report,windows", work)
        program.wait_ready()
        end_by(program, signal.SIGTERM, 0, "SIGTERM %d" % run)
        ends = [line for line in program.err if line.startswith("Tessaly was ended by")]
        check(ends == ["Tessaly was ended by SIGTERM; there were no unsaved edits."], "run %d ended: %s" % (run, ends),
              program)
        windows = [line for line in program.out if line.startswith("driver: windows ")]
        check(windows == ["driver: windows none"], "run %d showed at its start: %s" % (run, windows), program)
        told = [line for line in program.err if line.startswith("Edits of an earlier run")]
        check(told == [], "run %d was told of %s" % (run, told), program)
        unsaved = os.path.join(data_home, "tessaly", "unsaved")
        kept = [os.path.join(folder, name) for folder, _, names in os.walk(unsaved) for name in names]
        check(kept == [], "run %d kept %s" % (run, kept), program)


def show_files(show):
    return {name: read_bytes(os.path.join(show, name)) for name in os.listdir(show)
            if os.path.isfile(os.path.join(show, name))}


def read_only_show_idle_case(show, data_home, work):
    mixer = os.path.join(show, "mixersettings")
    program = Program(ARGS.program, ARGS.driver, show, data_home, "report", work)
    program.wait_ready()
    end_by(program, signal.SIGTERM, 0, "SIGTERM")
    check(read_bytes(mixer) is not None, "the first run left no mix in the show folder", program)
    held = show_files(show)
    mount("--bind", show, show)
    mount("-o", "remount,bind,ro", show)
    idle_ends(show, data_home, work, 3)
    check(show_files(show) == held, "the read-only show folder changed")


def signal_during_start_case(data_home, work):
    service = SilentService()
    folder = os.path.join(data_home, "tessaly")
    os.makedirs(folder)
    with open(os.path.join(folder, "general_settings.vell"), "w") as settings:
        settings.write("[WebService]\nbaseUrl=http://127.0.0.1:%d\nrequestTimeoutMs=600000\n" % service.port)
    program = Program(ARGS.program, ARGS.driver, None, data_home, "", work)
    check(service.wait_for("getallshowfiles"), "the start asked nothing of the service: %s" % service.requests,
          program)
    end_by(program, signal.SIGTERM, 0, "SIGTERM")
    check_logged(data_home, "Tessaly was ended by SIGTERM during its start; nothing was open to save.", program)


def full_data_folder_at_start_case(data_home, work):
    folder = os.path.join(data_home, "tessaly")
    os.makedirs(folder)
    mount("-t", "tmpfs", "-o", "size=1m", "tmpfs", folder)
    fill(folder)
    display = Xvfb()
    try:
        program = Program(ARGS.program, ARGS.driver, None, data_home, "box", work, display.env)
        box = program.wait_for_line(lambda line: line.startswith("driver: box "))
        status = program.wait_end(EXIT_LIMIT * ARGS.factor)
        if status is None:
            program.kill()
    finally:
        display.stop()
    check(box is not None, "no \"Start-up Failed\" box", program)
    check(status == 1, "the failed start ended with %s" % status, program)
    text = box[len("driver: box "):]
    check("Cannot copy the demo show: No space left on device [" in text, "the box hides the cause: " + text)
    expected_end = ('||The error log could not be written: Cannot write "%s": No space left on device.'
                    % error_log_path(data_home))
    check(text.endswith(expected_end), "the box does not say that the log is missing: " + text)


def full_data_folder_at_signal_case(data_home, work):
    folder = os.path.join(data_home, "tessaly")
    os.makedirs(folder)
    mount("-t", "tmpfs", "-o", "size=4m", "tmpfs", folder)
    show = os.path.join(folder, "Demo Show")
    shutil.copytree(ARGS.demo_show, show)
    mixer = os.path.join(show, "mixersettings")
    original_mix = read_bytes(mixer)
    go = os.path.join(work, "go")
    program = Program(ARGS.program, ARGS.driver, show, data_home, "muteBass,cut,waitGo,mutePiano", work,
                      {"TESSALY_TEST_GO": go})
    program.wait_step("driver: done cut")
    check(wait_for_change(mixer, original_mix), "the mix with Bass muted was not written", program)
    fill(folder)
    # A mix changed once the folder is full: the one written before is not it.
    open(go, "w").close()
    program.wait_ready()
    end_by(program, signal.SIGTERM, 1, "SIGTERM")
    ends = [line for line in program.err if line.startswith("Tessaly was ended by SIGTERM; ")]
    check(len(ends) == 1, "standard error has no end line", program)
    lost_edits = ('Tessaly was ended by SIGTERM; the unsaved edits could not be saved (Cannot write '
                  '"%s/Demo Show-1.1.logdata": No space left on device), nor kept in the data folder (' % show)
    check(ends[0].startswith(lost_edits) and "No space left on device): they are lost; " in ends[0],
          "the end line does not say that the edits are lost: " + ends[0], program)
    lost_mix = ('; the mix could not be saved (Error occurred while writing mixer settings to file. Cannot write '
                '"%s/mixersettings": No space left on device), nor kept in the data folder (' % show)
    check(lost_mix in ends[0] and ends[0].endswith("No space left on device): it is lost."),
          "the end line does not say that the mix is lost: " + ends[0], program)
    unwritten = ('The error log could not be written: Cannot write "%s": No space left on device'
                 % error_log_path(data_home))
    check(unwritten in program.err, "standard error does not say that the error log was not written", program)


def junk_settings_case(show, data_home, work):
    folder = os.path.join(data_home, "tessaly")
    os.makedirs(folder)
    settings = os.path.join(folder, "general_settings.vell")
    junk = random.Random(67).randbytes(4096)
    with open(settings, "wb") as file:
        file.write(junk)
    program = Program(ARGS.program, ARGS.driver, show, data_home, "clickVolume,windows", work)
    program.wait_ready()
    windows = [line for line in program.out if line.startswith("driver: windows ")]
    end_by(program, signal.SIGTERM, 0, "SIGTERM")
    check(windows == ["driver: windows none"], "windows after the click volume change: %s" % windows, program)
    check(read_bytes(settings + ".bad") == junk, "the junk was not moved aside whole", program)
    written = read_bytes(settings) or b""
    check(b"\nclickVolumeLinear=0.501187" in written and len(written) < 1024,
          "the settings file written: %r" % written[:200], program)
    expected = ('The general settings file "%s" could not be read; it was moved to "%s.bad" and the defaults are '
                'used.' % (settings, settings))
    check_logged(data_home, expected, program)


def sound_font_case(show, data_home, work):
    font = os.path.join(work, "text.sf2")
    with open(font, "w") as text:
        text.write("not a sound font\n")
    program = Program(ARGS.program, ARGS.driver, show, data_home, "", work, {"TESSALY_SOUNDFONT": font})
    program.wait_ready()
    expected = ('Built-in GM Synthesizer: "%s" cannot be loaded as a General MIDI sound font: FluidSynth does not '
                'read it as one (the Debian package fluid-soundfont-gm provides one); it plays silently' % font)
    line = program.wait_for_line(lambda text: text == expected)
    program.process.send_signal(signal.SIGTERM)
    status = program.wait_end(EXIT_LIMIT * ARGS.factor)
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
        self.budget = float(argv[6]) if len(argv) > 6 else 110.0


ARGS = None
MOUNTING_CASES = ("readOnlyShow", "readOnlyShowIdle", "fullDataFolderAtStart", "fullDataFolderAtSignal")


def main():
    global ARGS, DEADLINE
    ARGS = Arguments(sys.argv)
    DEADLINE = time.monotonic() + ARGS.budget
    if ARGS.case in MOUNTING_CASES:
        status = in_private_mounts()
        if status is not None:
            sys.exit(status)
    with tempfile.TemporaryDirectory() as root:
        show = os.path.join(root, "Demo Show")
        shutil.copytree(ARGS.demo_show, show)
        data_home = os.path.join(root, "data")
        work = os.path.join(root, "work")
        os.makedirs(data_home)
        os.makedirs(work)
        try:
            run_case(show, data_home, work)
        finally:
            for program in STARTED:
                program.kill()
            unmount_all()
    print("PASS: " + ARGS.case)


def run_case(show, data_home, work):
    cases = {
        "SIGTERM": lambda: signal_case(signal.SIGTERM, "SIGTERM", show, data_home, work),
        "SIGINT": lambda: signal_case(signal.SIGINT, "SIGINT", show, data_home, work),
        "SIGHUP": lambda: signal_case(signal.SIGHUP, "SIGHUP", show, data_home, work),
        "shareAbandoned": lambda: share_case(show, data_home, work),
        "doubleSignal": lambda: repeated_signal_case(2, show, data_home, work),
        "tripleSignal": lambda: repeated_signal_case(3, show, data_home, work),
        "doubleSignal5ms": lambda: repeated_signal_case(2, show, data_home, work, apart=0.005),
        "lostDisplay": lambda: lost_display_case(show, data_home, work),
        "readOnlyShow": lambda: read_only_show_case(show, data_home, work),
        "readOnlyShowIdle": lambda: read_only_show_idle_case(show, data_home, work),
        "signalDuringStart": lambda: signal_during_start_case(data_home, work),
        "fullDataFolderAtStart": lambda: full_data_folder_at_start_case(data_home, work),
        "fullDataFolderAtSignal": lambda: full_data_folder_at_signal_case(data_home, work),
        "junkSettings": lambda: junk_settings_case(show, data_home, work),
        "unloadableSoundFont": lambda: sound_font_case(show, data_home, work),
    }
    if ARGS.case not in cases:
        fail("unknown case " + ARGS.case)
    cases[ARGS.case]()


if __name__ == "__main__":
    main()
