#!/usr/bin/env python3
"""The real program ended by SIGTERM while its sound server takes connections and never
answers them (PULSE_SERVER names a socket that accepts and stays silent): Bass muted and an
unsaved cut, then the signal: exit 0 within 3 s, and the next minor version holds the cut.
A stalled server holds whatever waits on it; the end must not wait on it without bound.
usage: stalled_sound_server_end_test.py PROGRAM DRIVER DEMO_SHOW [TIME_FACTOR [BUDGET]]
"""
import os
import shutil
import signal
import socket
import sys
import tempfile
import threading
import time

import program_end_test as end

EXIT_LIMIT = 3.0  # seconds from the signal to the end of the process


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


def main():
    if len(sys.argv) < 4:
        print(__doc__)
        sys.exit(2)
    program, driver, demo_show = sys.argv[1:4]
    factor = float(sys.argv[4]) if len(sys.argv) > 4 else 1.0
    budget = float(sys.argv[5]) if len(sys.argv) > 5 else 110.0
    end.ARGS = end.Arguments([sys.argv[0], program, driver, demo_show, "stalledSoundServer", str(factor)])
    end.DEADLINE = time.monotonic() + budget
    with tempfile.TemporaryDirectory() as root:
        show = os.path.join(root, "Demo Show")
        shutil.copytree(demo_show, show)
        data_home = os.path.join(root, "data")
        work = os.path.join(root, "work")
        os.makedirs(data_home)
        os.makedirs(work)
        server = StalledSoundServer(os.path.join(root, "native"))
        try:
            before = end.versions(show)
            running = end.Program(program, driver, show, data_home, "muteBass,cut", work,
                                  {"PULSE_SERVER": "unix:" + os.path.join(root, "native")})
            running.wait_ready()
            running.process.send_signal(signal.SIGTERM)
            started = time.monotonic()
            status = running.wait_end(EXIT_LIMIT * factor)
            if status is None:
                running.kill()
                end.fail("still running %.0f s after SIGTERM (the sound server was reached %d times)"
                         % (EXIT_LIMIT * factor, server.connections()), running)
            print("SIGTERM: ended with %d after %.2f s; the sound server was reached %d times"
                  % (status, time.monotonic() - started, server.connections()))
            end.check(status == 0, "SIGTERM ended the program with %d, not 0" % status, running)
            end.check_saved_as_1_1(show, before, running)
        finally:
            for started_program in end.STARTED:
                started_program.kill()
    print("PASS: stalledSoundServer")


if __name__ == "__main__":
    main()
