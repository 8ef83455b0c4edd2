#!/usr/bin/env python3
"""A loopback plug-in directory for the editor's plug-ins page road.

Listens on 127.0.0.1 on a free port, prints the port on its first line and
serves until its standard input closes:

  GET  /plugindir/?buildnr=1251     the list: Greeter version 2 (ID 5) and
                                    Sparkle version 1 (ID 7)
  POST /plugindir/download/?id=7    Sparkle's archive, when the form field
                                    "ID" says 7 as well; with --sparkle FILE
                                    that file's bytes instead
  GET  /quorvel/plugins/<ID>.png    no picture (404)
Every request is appended to the file given with --log.
"""

import argparse
import io
import json
import sys
import threading
import urllib.parse
import zipfile
from email import policy
from email.parser import BytesParser
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

OFFERS = {"plugins": [
    {"ID": 5, "Name": "Greeter", "Version": 2, "Description": "A newer Greeter", "Author": "Tessarline",
     "Date": "2026-12-29", "Link": "https://tessarline.example/plugins/greeter"},
    {"ID": 7, "Name": "Sparkle", "Version": 1, "Description": "Says that it loaded", "Author": "Road",
     "Date": "2026-12-30", "Link": "https://tessarline.example/plugins/sparkle"},
]}

SPARKLE = {
    "config.ini": "Name=Sparkle\nDescription=Says that it loaded\nDate=2026-12-30\nVersion=1\n"
                  "Link=https://tessarline.example/plugins/sparkle\nAuthor=Road\nActionParts=\nPluginVersion=1\n",
    "editor.lua": "-- Sparkle has nothing to declare in the editor.\n",
    "player.lua": "print('Sparkle: loaded')\n",
}


def sparkle_zip():
    data = io.BytesIO()
    with zipfile.ZipFile(data, "w") as archive:
        for name, text in SPARKLE.items():
            archive.writestr(name, text)
    return data.getvalue()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    log_path = None
    sparkle_path = None

    def log_message(self, *args):
        pass

    def note(self, text):
        if self.log_path:
            with open(self.log_path, "a") as log:
                log.write(text + "\n")

    def reply(self, status, data, content_type="application/octet-stream"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def form_fields(self, data):
        content_type = self.headers.get("Content-Type", "")
        if not content_type.startswith("multipart/form-data"):
            return {}
        message = BytesParser(policy=policy.default).parsebytes(b"Content-Type: " + content_type.encode() + b"\r\n\r\n" + data)
        return {part.get_param("name", header="content-disposition"): part.get_payload(decode=True).decode()
                for part in message.iter_parts()}

    def do_GET(self):
        parsed = urllib.parse.urlparse(self.path)
        query = urllib.parse.parse_qs(parsed.query)
        self.note("GET " + self.path)
        if parsed.path == "/plugindir/" and query.get("buildnr") == ["1251"]:
            return self.reply(200, json.dumps(OFFERS).encode(), "application/json")
        return self.reply(404, b"not here", "text/plain")

    def do_POST(self):
        parsed = urllib.parse.urlparse(self.path)
        query = urllib.parse.parse_qs(parsed.query)
        length = int(self.headers.get("Content-Length") or 0)
        fields = self.form_fields(self.rfile.read(length) if length else b"")
        self.note("POST " + self.path + " ID=" + fields.get("ID", ""))
        if parsed.path == "/plugindir/download/" and query.get("id") == ["7"] and fields.get("ID") == "7":
            if self.sparkle_path:
                with open(self.sparkle_path, "rb") as archive:
                    return self.reply(200, archive.read(), "application/zip")
            return self.reply(200, sparkle_zip(), "application/zip")
        return self.reply(404, b"not here", "text/plain")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--log", default=None)
    parser.add_argument("--sparkle", default=None)
    args = parser.parse_args()
    Handler.log_path = args.log
    Handler.sparkle_path = args.sparkle
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    print(server.server_address[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
