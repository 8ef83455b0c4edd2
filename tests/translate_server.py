#!/usr/bin/env python3
"""A loopback chat-completions service for the editor's translation tests.

Listens on 127.0.0.1 on a free port, prints the port on its first line and
serves until it is killed or its standard input closes. Every POST gets the
next reply of --replies (a JSON list of {"status", "body", "delay_ms"}; the
last one repeats) and is appended to --log as one JSON line: path, headers
in order, body.
"""

import argparse
import json
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    replies = []
    log_path = None
    lock = threading.Lock()
    served = 0

    def log_message(self, *args):
        pass

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        with Handler.lock:
            index = min(Handler.served, len(Handler.replies) - 1)
            Handler.served += 1
            with open(Handler.log_path, "a", encoding="utf-8") as log:
                log.write(json.dumps({"path": self.path, "headers": list(self.headers.items()),
                                      "body": body.decode("utf-8", "replace")}) + "\n")
        reply = Handler.replies[index]
        time.sleep(reply.get("delay_ms", 0) / 1000.0)
        data = reply["body"].encode("utf-8")
        self.send_response(reply.get("status", 200))
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--replies", required=True)
    parser.add_argument("--log", required=True)
    args = parser.parse_args()
    with open(args.replies, encoding="utf-8") as replies:
        Handler.replies = json.load(replies)
    Handler.log_path = args.log
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print(server.server_address[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
