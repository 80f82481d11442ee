#!/usr/bin/env python3
"""The real program with a sound server that stalls. A stalled server holds whatever waits
on it; neither the window nor the end may wait on it without bound. Cases:
  silentServer         PULSE_SERVER names a socket that takes connections and never answers
                       (the synthesizer on the virtual device): Bass muted and an unsaved
                       cut, then SIGTERM: exit 0 within 3 s, the next minor version holds
                       the cut.
  hungServerAtEnd      the synthesizer on ALSA's default device through a private PulseAudio
                       server with a null sink: a song plays 2 s, the server is stopped
                       (SIGSTOP, as a server that hangs), then Stop, Bass muted, a cut and
                       SIGTERM: exit 0 within 3 s, the cut saved as 1.1, and standard error
                       says that the sound device did not stop in time.
  silentServerAtStart  the default device with PULSE_SERVER at the silent socket: the
                       window's first frame within 3 s of the launch, the console then says
                       that the device has not opened, and the program plays into the
                       silent device; a SIGTERM 1 s after another launch ends that run
                       within 1 s.
usage: stalled_sound_server_end_test.py PROGRAM DRIVER DEMO_SHOW CASE [TIME_FACTOR [BUDGET]]
"""
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

import program_end_test as end

EXIT_LIMIT = 3.0  # seconds from the signal to the end of the process
FIRST_FRAME_LIMIT = 3.0  # seconds from the launch to the window's first frame
SIGNAL_AT = 1.0  # seconds after the launch, during the start
SIGNAL_DURING_START_LIMIT = 1.0  # seconds from that signal to the end of the process
SONG_PLAYS = 2.0  # seconds of the song before the server hangs
DEVICE_LEFT = 'Sound output: the sound device "default" did not stop within 2 s'
NOT_OPEN = ('Built-in GM Synthesizer: sound device "default" has not opened within 2 s; it plays into a silent '
            'device until it does')


class StalledSoundServer:
    """A sound server's socket that takes every connection and never says a word."""

    def __init__(self, path):
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.listener.bind(path)
        self.listener.listen(16)
        self.held = []
        self.lock = threading.Lock()
        threading.Thread(target=self._serve, daemon=True).start()

    def _serve(self):
        while True:
            connection, _ = self.listener.accept()
            with self.lock:
                self.held.append(connection)

    def connections(self):
        with self.lock:
            return len(self.held)


class PrivateSoundServer:
    """A PulseAudio server of the test's own with one null sink, run as the real-time
    tests' support (PulseNullSink) runs it; its socket is the program's PULSE_SERVER."""

    def __init__(self, root):
        self.folder = os.path.join(root, "pulse")
        for sub in ("run", "home"):
            os.makedirs(os.path.join(self.folder, sub))
        self.address = "unix:" + os.path.join(self.folder, "native")
        self.env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": os.path.join(self.folder, "home"),
                    "XDG_RUNTIME_DIR": os.path.join(self.folder, "run")}
        self.log_path = os.path.join(self.folder, "server.err")
        with open(self.log_path, "w") as log:
            self.process = subprocess.Popen(
                ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--system=false",
                 "--use-pid-file=no", "--realtime=no", "--high-priority=no", "--disable-shm=yes",
                 "--log-target=stderr", "--load=module-null-sink sink_name=tessaly_test rate=44100 channels=2",
                 "--load=module-native-protocol-unix socket=%s auth-anonymous=1"
                 % os.path.join(self.folder, "native")],
                env=self.env, stdout=subprocess.DEVNULL, stderr=log)
        if not wait_until(lambda: self.process.poll() is not None or self._pactl("info") is not None, 10):
            self.end()
            end.fail("the PulseAudio test server did not answer within 10 s:\n" + self.log())
        if self.process.poll() is not None:
            end.fail("the PulseAudio test server ended with %d:\n%s" % (self.process.returncode, self.log()))

    def _pactl(self, *command):
        try:
            done = subprocess.run(["pactl", "-s", self.address] + list(command), env=self.env,
                                  capture_output=True, text=True, timeout=5)
        except subprocess.TimeoutExpired:
            return None
        return done.stdout if done.returncode == 0 else None

    def playback_streams(self):
        listed = self._pactl("list", "short", "sink-inputs")
        return 0 if listed is None else len([line for line in listed.splitlines() if line.strip()])

    def log(self):
        with open(self.log_path, errors="replace") as log:
            return log.read()[-4000:]

    def hang(self):
        self.process.send_signal(signal.SIGSTOP)

    def end(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()


def wait_until(condition, limit):
    deadline = time.monotonic() + end.left(limit)
    while not condition():
        if time.monotonic() >= deadline:
            return False
        time.sleep(0.05)
    return True


def wait_for_error_line(program, predicate, limit):
    """The first line on the program's standard error that predicate accepts, or None."""
    deadline = time.monotonic() + end.left(limit)
    with program.lock:
        while True:
            for line in program.err:
                if predicate(line):
                    return line
            wait = deadline - time.monotonic()
            if wait <= 0 or program.process.poll() is not None:
                return None
            program.lock.wait(min(wait, 0.5))


def end_by_sigterm(program, limit, what):
    program.process.send_signal(signal.SIGTERM)
    started = time.monotonic()
    status = program.wait_end(limit)
    if status is None:
        program.kill()
        end.fail("still running %.1f s after SIGTERM (%s)" % (limit, what), program)
    print("SIGTERM (%s): ended with %d after %.2f s" % (what, status, time.monotonic() - started))
    end.check(status == 0, "SIGTERM ended the program with %d, not 0" % status, program)


def silent_server_case(root, show, data_home, work):
    server = StalledSoundServer(os.path.join(root, "native"))
    before = end.versions(show)
    running = end.Program(end.ARGS.program, end.ARGS.driver, show, data_home, "muteBass,cut", work,
                          {"PULSE_SERVER": "unix:" + os.path.join(root, "native")})
    running.wait_ready()
    end_by_sigterm(running, EXIT_LIMIT * end.ARGS.factor,
                   "the sound server was reached %d times" % server.connections())
    end.check_saved_as_1_1(show, before, running)


def hung_server_at_end_case(root, show, data_home, work):
    server = PrivateSoundServer(root)
    try:
        before = end.versions(show)
        go = os.path.join(work, "go")
        running = end.Program(end.ARGS.program, end.ARGS.driver, show, data_home, "play,waitGo,stop,muteBass,cut",
                              work, {"PULSE_SERVER": server.address, "TESSALY_AUDIO_DEVICE": "default",
                                     "TESSALY_TEST_GO": go})
        running.wait_step("driver: done play")
        end.check(wait_until(lambda: server.playback_streams() > 0, 10 * end.ARGS.factor),
                  "the program's sound never reached the server:\n" + server.log(), running)
        time.sleep(SONG_PLAYS)
        server.hang()
        open(go, "w").close()
        running.wait_ready()
        end_by_sigterm(running, EXIT_LIMIT * end.ARGS.factor, "the sound server hangs")
        end.check_saved_as_1_1(show, before, running)
        end.check(any(line.startswith(DEVICE_LEFT) for line in running.err),
                  "standard error does not say that the sound device was left", running)
    finally:
        server.end()


def silent_server_at_start_case(root, show, data_home, work):
    server = StalledSoundServer(os.path.join(root, "native"))
    environment = {"PULSE_SERVER": "unix:" + os.path.join(root, "native"), "TESSALY_AUDIO_DEVICE": "default",
                   "VELL_STARTUP_TRACE": "1"}
    if "fast_unwind_on_malloc=0" in os.environ.get("ASAN_OPTIONS", ""):
        # The start is timed with AddressSanitizer's fast unwinder: the slow one, kept for the
        # leak reports of the other cases, makes loading the window take over ten times as long.
        environment["ASAN_OPTIONS"] = (os.environ["ASAN_OPTIONS"].replace("fast_unwind_on_malloc=0",
                                                                          "fast_unwind_on_malloc=1")
                                       + ":verify_asan_link_order=0")
    launched = time.monotonic()
    running = end.Program(end.ARGS.program, end.ARGS.driver, show, data_home, "", work, environment)
    limit = FIRST_FRAME_LIMIT * end.ARGS.factor
    frame = wait_for_error_line(running, lambda line: line.endswith(" first frame"), limit)
    shown = time.monotonic() - launched
    if frame is None:
        running.kill()
        end.fail("no first frame within %.1f s of the launch (the sound server was reached %d times)"
                 % (limit, server.connections()), running)
    print("first frame %.2f s after the launch; the sound server was reached %d times"
          % (shown, server.connections()))
    end.check(shown <= limit, "the first frame came %.2f s after the launch" % shown, running)
    end.check(server.connections() > 0, "the program never reached the sound server", running)
    told = running.wait_for_line(lambda line: line == NOT_OPEN, 10 * end.ARGS.factor)
    end.check(told is not None, "the console does not say that the sound device has not opened", running)
    end_by_sigterm(running, EXIT_LIMIT * end.ARGS.factor, "the sound device still opening")

    launched = time.monotonic()
    running = end.Program(end.ARGS.program, end.ARGS.driver, show, data_home, "", work, environment)
    time.sleep(max(0.0, launched + SIGNAL_AT * end.ARGS.factor - time.monotonic()))
    end.check(running.process.poll() is None, "the program ended before the signal", running)
    end_by_sigterm(running, SIGNAL_DURING_START_LIMIT * end.ARGS.factor,
                   "%.1f s after the launch" % (time.monotonic() - launched))


CASES = {"silentServer": silent_server_case, "hungServerAtEnd": hung_server_at_end_case,
         "silentServerAtStart": silent_server_at_start_case}


def main():
    if len(sys.argv) < 5 or sys.argv[4] not in CASES:
        print(__doc__)
        sys.exit(2)
    program, driver, demo_show, case = sys.argv[1:5]
    factor = float(sys.argv[5]) if len(sys.argv) > 5 else 1.0
    budget = float(sys.argv[6]) if len(sys.argv) > 6 else 110.0
    end.ARGS = end.Arguments([sys.argv[0], program, driver, demo_show, case, str(factor)])
    end.DEADLINE = time.monotonic() + budget
    with tempfile.TemporaryDirectory() as root:
        show = os.path.join(root, "Demo Show")
        shutil.copytree(demo_show, show)
        data_home = os.path.join(root, "data")
        work = os.path.join(root, "work")
        os.makedirs(data_home)
        os.makedirs(work)
        try:
            CASES[case](root, show, data_home, work)
        finally:
            for started_program in end.STARTED:
                started_program.kill()
    print("PASS: " + case)


if __name__ == "__main__":
    main()
