"""A real SMTP relay on loopback for the mail tests, on aiosmtpd.

It requires a login (AUTH PLAIN or LOGIN with --user and --password) before it takes a mail,
offers STARTTLS when given --cert and --key (and then takes a login only over TLS), and writes
each mail it takes to --dir as a JSON file: the envelope, whether TLS was on, the raw content,
the headers and the decoded body. It prints "PORT n" once it listens and runs until SIGTERM.
"""

import argparse
import email
import email.policy
import json
import os
import signal
import socket
import ssl
import sys
import threading

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Store:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0
        self.lock = threading.Lock()

    async def handle_DATA(self, server, session, envelope):
        raw = envelope.original_content
        message = email.message_from_bytes(raw, policy=email.policy.default)
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": list(envelope.rcpt_tos),
            "tls": session.ssl is not None,
            "login": (session.auth_data.login.decode() if session.auth_data else ""),
            "raw": raw.decode("utf-8", errors="replace"),
            "headers": [[k, str(v)] for k, v in message.items()],
            "body": message.get_content(),
        }
        with self.lock:
            self.count += 1
            name = os.path.join(self.folder, "mail-%04d.json" % self.count)
        with open(name + ".part", "w", encoding="utf-8") as f:
            json.dump(record, f)
        os.rename(name + ".part", name)
        return "250 OK"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    args = parser.parse_args()

    def authenticate(server, session, envelope, mechanism, auth_data):
        ok = (auth_data.login.decode() == args.user and
              auth_data.password.decode() == args.password)
        return AuthResult(success=ok, handled=False, auth_data=auth_data)

    tls = None
    if args.cert:
        tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        tls.load_cert_chain(args.cert, args.key)

    port = free_port()
    controller = Controller(
        Store(args.dir), hostname="127.0.0.1", port=port,
        authenticator=authenticate, auth_required=True,
        auth_require_tls=tls is not None, tls_context=tls)
    controller.start()

    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    print("PORT %d" % port, flush=True)
    stop.wait()
    controller.stop()


if __name__ == "__main__":
    sys.exit(main())
