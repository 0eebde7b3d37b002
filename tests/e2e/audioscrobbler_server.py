#!/usr/bin/env python3
"""A strict Audioscrobbler 1.2 server on 127.0.0.1 for one account, for the end-to-end test.

audioscrobbler_server.py PORT USER PASSWORD RECORD
  PORT 0 picks a free port; the port is printed on the first line of standard output.
  The handshake ("/") checks the token md5(md5(password) + timestamp) and opens a new session,
  which makes every older one stale; notices ("/np") and submissions ("/sub") from a stale or
  unknown session get BADSESSION. Each accepted request is appended to RECORD as one JSON line.
"""
import hashlib
import json
import sys
from http.server import BaseHTTPRequestHandler, HTTPServer
from urllib.parse import parse_qs, urlsplit

port, user, password, record = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
state = {"session": None, "count": 0}


def md5(text):
    return hashlib.md5(text.encode()).hexdigest()


def note(kind, fields):
    with open(record, "a") as out:
        out.write(json.dumps({"kind": kind, "session": state["session"], "fields": fields}) + "\n")


class Handler(BaseHTTPRequestHandler):
    def answer(self, text):
        body = text.encode()
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        url = urlsplit(self.path)
        q = {k: v[0] for k, v in parse_qs(url.query).items()}
        if url.path != "/" or q.get("hs") != "true" or q.get("p") != "1.2":
            return self.answer("FAILED Bad handshake\n")
        if q.get("u") != user or q.get("a") != md5(md5(password) + q.get("t", "")):
            return self.answer("BADAUTH\n")
        state["count"] += 1
        state["session"] = md5("%d%s" % (state["count"], q["a"]))
        note("handshake", {"c": q.get("c"), "v": q.get("v")})
        base = "http://127.0.0.1:%d" % self.server.server_port
        self.answer("OK\n%s\n%s/np\n%s/sub\n" % (state["session"], base, base))

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        form = {k: v[0] for k, v in parse_qs(self.rfile.read(length).decode()).items()}
        if not state["session"] or form.get("s") != state["session"]:
            return self.answer("BADSESSION\n")
        if self.path == "/np":
            note("nowplaying", form)
        elif self.path == "/sub":
            note("submission", form)
        else:
            return self.answer("FAILED Unknown path\n")
        self.answer("OK\n")

    def log_message(self, *args):
        pass


server = HTTPServer(("127.0.0.1", port), Handler)
print(server.server_port, flush=True)
server.serve_forever()
