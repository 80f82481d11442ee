#!/usr/bin/env python3
"""A scriptable stand-in for the web service, for tests and for trying the client by hand.

    python3 fake_service.py [--root DIR]

Binds 127.0.0.1 on a free port and prints "PORT <n>". Serves until POST /_control/stop,
SIGTERM, or the end of its standard input (so a crashed test never leaves it running).

Every request outside /_control/ is logged byte for byte; GET /_control/log returns the log,
GET /_control/stats the in-flight counters, GET /_control/wait?prefix=P&count=N waits (up to
WAIT_LIMIT_S) until N requests whose path starts with P have arrived and answers {"reached": bool}, POST /_control/reset clears log, counters and
scripts, POST /_control/link {"bytes_per_second": N} caps the bytes per second of all file
bodies together, as one slow link would (0: no cap; reset keeps it), POST /_control/script
sets the replies of one method and path:
    {"method": "POST", "path": "/getshowinfo", "replies": [{"status": 404, "body": "..."}]}
A reply has status, body (text) or body_b64, content_type, delay_ms, await_in_flight (it
is held until that many requests are in flight at once, up to WAIT_LIMIT_S), mode
("length", "chunked", "stall", "reset", "trickle": the body in pieces of piece_bytes,
default 1, interval_ms apart, "endless": the body, then blanks in pieces of piece_bytes
interval_ms apart until the client gives up, "chunked endless": the same as one chunk
whose size line announces 2^60 - 1 bytes, "interim endless": interim answers
"100 Continue" interval_ms apart until the client gives up, or "chunked extended": the
body's bytes, then blanks, each a chunk of its own whose size line carries an extension
of piece_bytes, interval_ms apart until the client gives up), content_length (announced instead of the
body's length in modes "length" and "endless"; "endless" announces none without it) and
headers (more header fields, a list of [name, value]). Replies are used in order; the
last one repeats. The log counts the body bytes written to each connection ("sent") as
they go.
"""
import argparse
import base64
import http.server
import json
import os
import select
import signal
import socket
import struct
import sys
import threading
import time
import urllib.parse

LEGACY_FUNCTIONS = (
    "/getshowinfo", "/getallshowfiles", "/getpellmorafiles", "/getavailablelogs",
    "/getlatestlog", "/getchangeloglinkbyversion", "/sendchangelogbyversion",
)
STALL_LIMIT_S = 60
WAIT_LIMIT_S = 8
LINK_CHUNK = 16 * 1024
ENDLESS_CHUNK = (1 << 60) - 1


class State:
    """The log, the in-flight counters and the scripts, shared by all handler threads."""

    def __init__(self):
        self.lock = threading.Condition()
        self.link_lock = threading.Lock()
        self.bytes_per_second = 0
        self.link_free_at = 0.0
        self.reset()

    def reset(self):
        with self.lock:
            self.log = []
            self.in_flight = 0
            self.max_in_flight = 0
            self.scripts = {}

    def begin(self, entry):
        with self.lock:
            self.log.append(entry)
            self.in_flight += 1
            self.max_in_flight = max(self.max_in_flight, self.in_flight)
            self.lock.notify_all()

    def leave(self, entry):
        """The request ends: the last bytes of its reply go out now. A client that has them may
        send its next request before this thread runs again, so an end counted only after the
        write could hold one request too many in flight, and a next request started before it."""
        with self.lock:
            if not entry.get("left"):
                entry["left"] = True
                entry["end"] = time.monotonic()
                self.in_flight -= 1

    def end(self, entry, status):
        self.leave(entry)
        with self.lock:
            entry["status"] = status

    def next_reply(self, method, path):
        with self.lock:
            replies = self.scripts.get((method, path))
            if not replies:
                return None
            return replies.pop(0) if len(replies) > 1 else replies[0]

    def await_in_flight(self, count):
        with self.lock:
            self.lock.wait_for(lambda: self.in_flight >= count, WAIT_LIMIT_S)

    def take_link(self, count):
        """Waits until count bytes have passed the capped link, which carries one chunk at a time."""
        with self.link_lock:
            if self.bytes_per_second <= 0:
                return
            start = max(time.monotonic(), self.link_free_at)
            self.link_free_at = start + count / self.bytes_per_second
            done = self.link_free_at
        time.sleep(max(0.0, done - time.monotonic()))

    def wait_for(self, prefix, count):
        def arrived():
            return sum(1 for entry in self.log if entry["path"].startswith(prefix)) >= count
        with self.lock:
            return self.lock.wait_for(arrived, WAIT_LIMIT_S)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    request_queue_size = 128  # the default of 5 refuses bursts of parallel downloads

    def __init__(self, root):
        super().__init__(("127.0.0.1", 0), Handler)
        self.root = os.path.realpath(root) if root else None
        self.state = State()
        self.stop_requested = threading.Event()

    def base_url(self):
        return "http://127.0.0.1:%d" % self.server_address[1]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        pass  # request lines carry credentials; the log endpoint is the record

    def do_GET(self):
        self.handle_request()

    def do_POST(self):
        self.handle_request()

    def do_PUT(self):
        self.handle_request()

    def do_DELETE(self):
        self.handle_request()

    # --- request handling ---

    def handle_request(self):
        # The raw target from the request line: self.path has a leading "//" rewritten.
        target = self.requestline.split(" ")[1] if " " in self.requestline else ""
        path, _, query = target.partition("?")
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length > 0 else b""
        self.entry = None

        if path.startswith("/_control/"):
            self.handle_control(path, body)
            return

        state = self.server.state
        entry = {
            "method": self.command,
            "path": path,
            "query": query,
            "content_type": self.headers.get("Content-Type"),
            "authorization": self.headers.get("Authorization"),
            "body_b64": base64.b64encode(body).decode("ascii"),
            "start": time.monotonic(),
            "end": None,
            "status": None,
            "sent": 0,
        }
        self.entry = entry
        state.begin(entry)
        status = None
        try:
            status = self.answer(path, state.next_reply(self.command, path))
        finally:
            state.end(entry, status)

    def answer(self, path, reply):
        """Sends the scripted or default reply; returns the status sent (None when none was)."""
        if path.startswith("/files/"):
            return self.answer_file(urllib.parse.unquote(path[len("/files/"):]), reply)
        if reply is None:
            reply = self.default_reply(path)
        return self.send(reply, reply_body(reply))

    def answer_file(self, name, reply):
        file_path = self.file_path(name)
        if reply is not None and ("body" in reply or "body_b64" in reply):
            return self.send(reply, reply_body(reply))
        if file_path is None:
            missing = {"status": 404, "content_type": "text/html"}
            return self.send(dict(missing, **(reply or {})),
                             b"<html><body><h1>404 Not Found</h1></body></html>")
        reply = dict({"status": 200, "content_type": "application/octet-stream"}, **(reply or {}))
        if reply.get("mode", "length") == "length" and "content_length" not in reply:
            return self.send_file(reply, file_path)
        with open(file_path, "rb") as f:
            return self.send(reply, f.read())

    def file_path(self, name):
        if not self.server.root or not name:
            return None
        path = os.path.realpath(os.path.join(self.server.root, name))
        if os.path.commonpath([path, self.server.root]) != self.server.root or not os.path.isfile(path):
            return None
        return path

    def default_reply(self, path):
        base = self.server.base_url()
        bodies = {
            "/getshowinfo": {"show_info": {
                "customer_name": "Acme Theatre", "show_name": "Demo Show", "expiration_date": 1767225600,
                "license_id": "L-1", "license_type": "tessaly"}},
            "/getallshowfiles": file_listing(base),
            "/getpellmorafiles": file_listing(base),
            "/getavailablelogs": {"result": {"available_logs": [
                {"major": 1, "minor": 0, "update_time": 1700000000},
                {"major": 2, "minor": 1, "update_time": 1700086400}]}},
            "/getlatestlog": {"major": 2, "minor": 1, "update_time": 1700086400},
            "/getchangeloglinkbyversion": {"result": {
                "major": 2, "minor": 1, "update_time": 1700086400,
                "download_link": base + "/files/Demo%20Show-2.1.logdata",
                "recommendedFilename": "Demo Show-2.1.logdata"}},
            "/sendchangelogbyversion": {"message": "Change log received."},
            "/test": {},
        }
        if path in bodies and (path != "/test" or self.command == "GET"):
            return {"status": 200, "body": json.dumps(bodies[path])}
        return {"status": 404, "body": json.dumps({"message": "no such function"})}

    # --- sending ---

    def write_body(self, data):
        """Writes bytes of the body and counts them in the log as they go."""
        entry = self.entry
        if entry is not None and entry.get("length") is not None and entry["sent"] + len(data) >= entry["length"]:
            self.server.state.leave(entry)
        self.wfile.write(data)
        if self.entry is not None:
            self.entry["sent"] += len(data)

    def hold(self, reply):
        time.sleep(reply.get("delay_ms", 0) / 1000.0)
        self.server.state.await_in_flight(reply.get("await_in_flight", 0))

    def send(self, reply, body):
        self.hold(reply)
        mode = reply.get("mode", "length")
        if mode == "stall":
            self.hold_until_closed()
            return None
        if mode == "interim endless":
            try:
                while True:
                    self.wfile.write(b"HTTP/1.1 100 Continue\r\n\r\n")
                    time.sleep(reply.get("interval_ms", 0) / 1000.0)
            except OSError:  # the client gave up
                pass
            self.close_connection = True
            return None
        status = reply.get("status", 200)
        self.send_response(status)
        self.send_header("Content-Type", reply.get("content_type", "application/json"))
        for name, value in reply.get("headers", []):
            self.send_header(name, value)
        if mode == "chunked":
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            half = len(body) // 2
            for chunk in (body[:half], body[half:]):
                if chunk:
                    self.wfile.write(b"%x\r\n" % len(chunk))
                    self.write_body(chunk)
                    self.wfile.write(b"\r\n")
            self.wfile.write(b"0\r\n\r\n")
        elif mode == "chunked extended":
            self.send_header("Transfer-Encoding", "chunked")
            self.send_header("Connection", "close")
            self.end_headers()
            size_line = b"1;" + b"e" * max(1, reply.get("piece_bytes", 1)) + b"\r\n"
            try:
                at = 0
                while True:
                    self.wfile.write(size_line)
                    self.write_body(body[at:at + 1] if at < len(body) else b" ")
                    self.wfile.write(b"\r\n")
                    at += 1
                    time.sleep(reply.get("interval_ms", 0) / 1000.0)
            except OSError:  # the client gave up
                pass
            self.close_connection = True
        elif mode == "trickle":
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            piece = max(1, reply.get("piece_bytes", 1))
            for at in range(0, len(body), piece):
                if at > 0:
                    time.sleep(reply.get("interval_ms", 0) / 1000.0)
                try:
                    self.write_body(body[at:at + piece])
                except OSError:  # the client gave up
                    self.close_connection = True
                    break
        elif mode in ("endless", "chunked endless"):
            chunked = mode == "chunked endless"
            if chunked:
                self.send_header("Transfer-Encoding", "chunked")
            elif "content_length" in reply:
                self.send_header("Content-Length", str(int(reply["content_length"])))
            self.send_header("Connection", "close")
            self.end_headers()
            filler = b" " * max(1, reply.get("piece_bytes", 1))
            try:
                if chunked:
                    self.wfile.write(b"%x\r\n" % ENDLESS_CHUNK)
                self.write_body(body)
                while True:
                    self.write_body(filler)
                    time.sleep(reply.get("interval_ms", 0) / 1000.0)
            except OSError:  # the client gave up
                pass
            self.close_connection = True
        elif mode == "reset":
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.write_body(body[:len(body) // 2])
            self.abort_connection()
        else:
            self.send_header("Content-Length", str(int(reply.get("content_length", len(body)))))
            self.end_headers()
            if self.entry is not None:
                self.entry["length"] = int(reply.get("content_length", len(body)))
            try:
                self.write_body(body)
            except OSError:  # the client gave up at the announced length
                self.close_connection = True
        return status

    def send_file(self, reply, file_path):
        self.hold(reply)
        status = reply.get("status", 200)
        self.send_response(status)
        self.send_header("Content-Type", reply.get("content_type", "application/octet-stream"))
        self.send_header("Content-Length", str(os.path.getsize(file_path)))
        self.end_headers()
        self.entry["length"] = os.path.getsize(file_path)
        with open(file_path, "rb") as f:
            if self.server.state.bytes_per_second <= 0:
                self.server.state.leave(self.entry)
                self.entry["sent"] += self.connection.sendfile(f)
                return status
            for chunk in iter(lambda: f.read(LINK_CHUNK), b""):
                self.server.state.take_link(len(chunk))
                self.write_body(chunk)
        return status

    def hold_until_closed(self):
        deadline = time.monotonic() + STALL_LIMIT_S
        while time.monotonic() < deadline:
            readable, _, _ = select.select([self.connection], [], [], 0.2)
            try:
                if readable and not self.connection.recv(4096):
                    break
            except OSError:
                break
        self.close_connection = True

    def abort_connection(self):
        # A linger time of 0 makes close() send a TCP reset instead of an orderly end.
        self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        self.connection.close()
        self.close_connection = True

    # --- control ---

    def handle_control(self, path, body):
        state = self.server.state
        if self.command == "GET" and path == "/_control/log":
            with state.lock:
                answer = json.dumps(state.log)
        elif self.command == "GET" and path == "/_control/stats":
            with state.lock:
                answer = json.dumps({"in_flight": state.in_flight, "max_in_flight": state.max_in_flight})
        elif self.command == "GET" and path == "/_control/wait":
            query = urllib.parse.parse_qs(self.requestline.split(" ")[1].partition("?")[2])
            prefix = query.get("prefix", [""])[0]
            count = int(query.get("count", ["1"])[0])
            answer = json.dumps({"reached": state.wait_for(prefix, count)})
        elif self.command == "POST" and path == "/_control/reset":
            state.reset()
            answer = "{}"
        elif self.command == "POST" and path == "/_control/script":
            try:
                script = json.loads(body)
                key = (script["method"], script["path"])
                replies = list(script["replies"])
            except (ValueError, KeyError, TypeError) as error:
                self.send({"status": 400}, json.dumps({"message": "bad script: %s" % error}).encode())
                return
            with state.lock:
                state.scripts[key] = replies
            answer = "{}"
        elif self.command == "POST" and path == "/_control/link":
            try:
                rate = float(json.loads(body)["bytes_per_second"])
            except (ValueError, KeyError, TypeError) as error:
                self.send({"status": 400}, json.dumps({"message": "bad link: %s" % error}).encode())
                return
            with state.link_lock:
                state.bytes_per_second = rate
            answer = "{}"
        elif self.command == "POST" and path == "/_control/stop":
            self.server.stop_requested.set()
            answer = "{}"
        else:
            self.send({"status": 404}, json.dumps({"message": "no such control"}).encode())
            return
        self.send({"status": 200}, answer.encode())


def reply_body(reply):
    if "body_b64" in reply:
        return base64.b64decode(reply["body_b64"])
    return reply.get("body", "").encode("utf-8")


def file_listing(base):
    def entry(cloud_id, file_type, name, size, major):
        return {
            "cloud_id": cloud_id, "file_type": file_type, "original_file_created": 1700000000,
            "file_uploaded": 1700000100, "size": size, "checksum": "0" * 32, "checksum_type": "md5",
            "link": base + "/files/" + urllib.parse.quote(name), "recommended_filename": name,
            "recommended_location": "", "major_version": major, "minor_version": 0,
        }
    return {
        "files": [entry("f-1", "SHOWDATA", "Demo Show.showdata", 12, 1),
                  entry("f-2", "SONG", "01 Overture.mid", 34, 1)],
        "customer_name": "Acme Theatre", "show_name": "Demo Show", "license_id": "L-1",
    }


def watch_stdin(stop):
    # The raw descriptor: a buffered reader blocked here would stall interpreter shutdown.
    while os.read(sys.stdin.fileno(), 4096):
        pass
    stop.set()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", help="folder served under /files/")
    args = parser.parse_args()

    server = Server(args.root)
    stop = server.stop_requested
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    threading.Thread(target=watch_stdin, args=(stop,), daemon=True).start()
    threading.Thread(target=server.serve_forever, kwargs={"poll_interval": 0.05}, daemon=True).start()
    print("PORT %d" % server.server_address[1], flush=True)
    try:
        while not stop.wait(0.05):
            pass
    except KeyboardInterrupt:
        pass
    server.shutdown()
    server.server_close()


if __name__ == "__main__":
    main()
