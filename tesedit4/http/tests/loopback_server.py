#!/usr/bin/env python3
"""A loopback HTTP service for the editor's transfer tests.

Listens on 127.0.0.1 on a free port, prints the port on its first line and
serves until it is killed or its standard input closes:

  /echo                 the request as JSON: method, path, headers in order, body
  /bytes?size=N         N bytes of a repeating pattern with their length
  /nolength?size=N      N bytes without a length, ended by closing
  /short                announces 100 bytes, sends 50 and closes
  /slow?size=N&chunk=C&delay=MS   N bytes in pieces of C, MS ms apart
  /status/CODE          an error page with that status
  /redirect/N           N redirects, then /echo
  /redirect-to?url=U    one redirect to U
  /download/json.php    the file "json.txt" of --root (the platform list)
  /download/download.php  the file of --root that the posted form field
                        "file" names (only names inside --root)
"""

import argparse
from email import policy
from email.parser import BytesParser
import json
import os
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

PATTERN = bytes(range(256)) * 256


def pattern_bytes(size):
    whole, rest = divmod(size, len(PATTERN))
    return PATTERN * whole + PATTERN[:rest]


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    root = None

    def log_message(self, *args):
        pass

    def body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length else b""

    def reply(self, status, data, content_type="application/octet-stream", length=True):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        if length:
            self.send_header("Content-Length", str(len(data)))
        else:
            self.send_header("Connection", "close")
            self.close_connection = True
        self.end_headers()
        self.wfile.write(data)

    def query(self):
        parsed = urllib.parse.urlparse(self.path)
        return parsed.path, {k: v[0] for k, v in urllib.parse.parse_qs(parsed.query).items()}

    def form_fields(self, data):
        content_type = self.headers.get("Content-Type", "")
        if not content_type.startswith("multipart/form-data"):
            return {}
        message = BytesParser(policy=policy.default).parsebytes(b"Content-Type: " + content_type.encode() + b"\r\n\r\n" + data)
        return {part.get_param("name", header="content-disposition"): part.get_payload(decode=True).decode()
                for part in message.iter_parts()}

    def handle_any(self):
        path, args = self.query()
        data = self.body()
        if path == "/echo":
            answer = {"method": self.command, "path": self.path,
                      "headers": [[k, v] for k, v in self.headers.items()],
                      "body": data.decode("latin-1")}
            return self.reply(200, json.dumps(answer).encode(), "application/json")
        if path == "/bytes":
            return self.reply(200, pattern_bytes(int(args.get("size", "0"))))
        if path == "/nolength":
            return self.reply(200, pattern_bytes(int(args.get("size", "0"))), length=False)
        if path == "/short":
            self.send_response(200)
            self.send_header("Content-Length", "100")
            self.end_headers()
            self.wfile.write(b"x" * 50)
            self.wfile.flush()
            self.close_connection = True
            return None
        if path == "/slow":
            return self.slow(int(args.get("size", "0")), int(args.get("chunk", "1024")),
                             int(args.get("delay", "10")))
        if path.startswith("/status/"):
            return self.reply(int(path[len("/status/"):]), b"<html>error page</html>", "text/html")
        if path.startswith("/redirect/"):
            left = int(path[len("/redirect/"):])
            target = "/echo" if left <= 0 else "/redirect/%d" % (left - 1)
            return self.redirect(target)
        if path == "/redirect-to":
            return self.redirect(args.get("url", "/echo"))
        if path == "/download/json.php" and self.root:
            return self.serve_file("json.txt")
        if path == "/download/download.php" and self.root:
            return self.serve_file(self.form_fields(data).get("file", ""))
        return self.reply(404, b"not found", "text/plain")

    def redirect(self, target):
        self.send_response(302)
        self.send_header("Location", target)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def slow(self, size, chunk, delay):
        self.send_response(200)
        self.send_header("Content-Length", str(size))
        self.end_headers()
        sent = 0
        try:
            while sent < size:
                piece = pattern_bytes(min(chunk, size - sent))
                self.wfile.write(piece)
                self.wfile.flush()
                sent += len(piece)
                time.sleep(delay / 1000.0)
        except (BrokenPipeError, ConnectionResetError):
            pass
        self.close_connection = True

    def serve_file(self, name):
        full = os.path.realpath(os.path.join(self.root, name))
        if not name or not full.startswith(os.path.realpath(self.root) + os.sep) or not os.path.isfile(full):
            return self.reply(404, b"no such file", "text/plain")
        with open(full, "rb") as f:
            return self.reply(200, f.read())

    do_GET = handle_any
    do_POST = handle_any


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default=None)
    options = parser.parse_args()
    Handler.root = options.root
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print(server.server_address[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    # Ends with its parent: the test holds the other end of standard input.
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
