"""A real ad service on loopback for the tests, on Python's standard library.

Run with /usr/bin/python3 ad_service.py --dir DIR. At start it makes, with the openssl command,
a private CA (DIR/ca.pem, for the client's ca_file) and a server certificate it signed for
127.0.0.1 and localhost, plus a self-signed certificate nobody trusts. It then listens on three
loopback ports: HTTPS with the CA's certificate, HTTPS with the untrusted one, and plain HTTP,
prints "PORTS https untrusted http" once and serves until SIGTERM.

Each request is appended to DIR/requests.jsonl as it arrives (before any delay): the port it
came to, method, path, query, content type, the raw body and the form fields in their order.

Replies follow DIR/replies.json, read at every request: an object from a path (or "*" for any
other path) to a reply {"body": text, "status": 200, "delay": seconds, "never": false,
"size": n (a body of n "x"), "no_length": false (no Content-Length: the body ends with the
connection), "content_type": "text/plain", "location": text (a Location header)}. A path
without a reply gets 404.
"""

import argparse
import http.server
import json
import os
import signal
import ssl
import subprocess
import sys
import threading
import time
import urllib.parse

STOP = threading.Event()
RECORD_LOCK = threading.Lock()


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)


def make_certificates(folder):
    """The CA, the server certificate it signs, and an untrusted self-signed one."""
    p = lambda name: os.path.join(folder, name)
    curve = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    openssl("req", "-x509", *curve, "-keyout", p("ca.key"), "-out", p("ca.pem"), "-days", "2",
            "-subj", "/CN=Brimwell test CA", "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    openssl("req", *curve, "-keyout", p("server.key"), "-out", p("server.csr"),
            "-subj", "/CN=localhost")
    with open(p("server.ext"), "w") as ext:
        ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                  "basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n")
    openssl("x509", "-req", "-in", p("server.csr"), "-CA", p("ca.pem"), "-CAkey", p("ca.key"),
            "-CAcreateserial", "-out", p("server.pem"), "-days", "2", "-extfile", p("server.ext"))
    openssl("req", "-x509", *curve, "-keyout", p("untrusted.key"), "-out", p("untrusted.pem"),
            "-days", "2", "-subj", "/CN=localhost",
            "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost")


def tls_context(folder, stem):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(folder, stem + ".pem"),
                            os.path.join(folder, stem + ".key"))
    return context


class Handler(http.server.BaseHTTPRequestHandler):
    # HTTP/1.0: one request per connection, and a body without Content-Length ends with it.
    protocol_version = "HTTP/1.0"

    def setup(self):
        context = self.server.tls
        if context is not None:
            self.request.settimeout(10)
            self.request = context.wrap_socket(self.request, server_side=True)
        super().setup()

    def log_message(self, *args):
        pass

    def do_GET(self):
        self.answer()

    def do_POST(self):
        self.answer()

    def answer(self):
        url = urllib.parse.urlsplit(self.path)
        length = int(self.headers.get("Content-Length") or 0)
        raw = self.rfile.read(length) if length > 0 else b""
        text = raw.decode("utf-8", errors="replace")
        record = {
            "server": self.server.label,
            "method": self.command,
            "path": url.path,
            "query": url.query,
            "content_type": self.headers.get("Content-Type") or "",
            "body": text,
            "fields": urllib.parse.parse_qsl(text, keep_blank_values=True),
        }
        with RECORD_LOCK:
            with open(os.path.join(self.server.folder, "requests.jsonl"), "a") as out:
                out.write(json.dumps(record) + "\n")

        reply = self.reply_for(url.path)
        if reply is None:
            reply = {"status": 404, "body": "no reply for " + url.path}
        if reply.get("never"):
            STOP.wait()
            return
        if reply.get("delay"):
            STOP.wait(float(reply["delay"]))
        body = reply.get("body", "").encode("utf-8")
        if reply.get("size"):
            body = b"x" * int(reply["size"])
        self.send_response(int(reply.get("status", 200)))
        self.send_header("Content-Type", reply.get("content_type", "text/plain; charset=utf-8"))
        if reply.get("location"):
            self.send_header("Location", reply["location"])
        if not reply.get("no_length"):
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            self.wfile.write(body)
        except OSError:
            pass  # the client gave up (a body too large for it)

    def reply_for(self, path):
        try:
            with open(os.path.join(self.server.folder, "replies.json")) as f:
                replies = json.load(f)
        except (OSError, ValueError):
            return None
        return replies.get(path, replies.get("*"))


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, label, folder, tls):
        super().__init__(("127.0.0.1", 0), Handler)
        self.label, self.folder, self.tls = label, folder, tls

    def handle_error(self, request, client_address):
        pass  # a refused handshake or a client that went away: nothing to report


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True)
    folder = parser.parse_args().dir
    make_certificates(folder)
    servers = [Server("trusted", folder, tls_context(folder, "server")),
               Server("untrusted", folder, tls_context(folder, "untrusted")),
               Server("plain", folder, None)]
    for s in servers:
        threading.Thread(target=s.serve_forever, daemon=True).start()

    def stop(*_):
        STOP.set()

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    print("PORTS %d %d %d" % tuple(s.server_address[1] for s in servers), flush=True)
    while not STOP.is_set():
        time.sleep(0.1)
    for s in servers:
        s.shutdown()
    sys.exit(0)


if __name__ == "__main__":
    main()
