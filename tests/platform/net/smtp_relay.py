"""A real SMTP relay on loopback for the mail tests, on aiosmtpd.

It requires a login (AUTH PLAIN or LOGIN with --user and --password) before it takes a mail,
offers STARTTLS when given --cert and --key (and then takes a login only over TLS), and writes
each mail it takes to --dir as a JSON file: the envelope, whether TLS was on, the raw content,
the headers and the decoded body. It prints "PORT n" once it listens and runs until SIGTERM.

Every byte a client sends is also appended to --dir/wire.jsonl, one JSON object per chunk as the
relay read it: {"tls": whether it came inside TLS, "data": the bytes as text}. So a test can see
what crossed the network in clear, not only what became a mail.

--starttls-refused offers STARTTLS (with --cert and --key) and answers it "454 4.7.0 TLS not
available", and would then take a login in clear: the relay a client must not fall back for.
--garbage lines|binary|noise is no SMTP relay at all: it answers every connection with text lines
without reply codes, random bytes, or bytes without any line end, and keeps the connection open.
"""

import argparse
import asyncio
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
from aiosmtpd.smtp import SMTP, AuthResult


class Wire:
    """The record of every byte received, in the order it came."""

    def __init__(self, folder):
        self.path = os.path.join(folder, "wire.jsonl")
        self.lock = threading.Lock()

    def add(self, data, tls):
        with self.lock, open(self.path, "a", encoding="utf-8") as f:
            f.write(json.dumps({"tls": tls, "data": data.decode("latin-1")}) + "\n")


class RecordingSMTP(SMTP):
    wire = None
    refuse_starttls = False

    def data_received(self, data):
        # After STARTTLS the TLS layer hands the decrypted bytes to this same protocol.
        self.wire.add(data, self._tls_protocol is not None)
        super().data_received(data)

    async def smtp_STARTTLS(self, arg):
        if self.refuse_starttls:
            await self.push("454 4.7.0 TLS not available")
            return
        await super().smtp_STARTTLS(arg)


class RecordingController(Controller):
    def factory(self):
        return RecordingSMTP(self.handler, **self.SMTP_kwargs)


def run_garbage(kind, wire, port, stop):
    """Answers every connection with something that is not SMTP, until stopped."""

    async def answer(reader, writer):
        if kind == "lines":
            chunk = b"hello there, this is no mail server\r\n* OK IMAP4 ready\r\n"
        elif kind == "binary":
            chunk = os.urandom(4096)
        else:
            chunk = bytes(b % 255 + 1 for b in os.urandom(4096)).replace(b"\n", b"x")
        try:
            while True:
                writer.write(chunk)
                await writer.drain()
                try:
                    data = await asyncio.wait_for(reader.read(4096), 0.2)
                except asyncio.TimeoutError:
                    continue
                if not data:
                    break
                wire.add(data, False)
        except (ConnectionError, OSError):
            pass
        writer.close()

    async def serve():
        server = await asyncio.start_server(answer, "127.0.0.1", port)
        print("PORT %d" % port, flush=True)
        async with server:
            while not stop.is_set():
                await asyncio.sleep(0.1)

    asyncio.run(serve())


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
    parser.add_argument("--starttls-refused", action="store_true")
    parser.add_argument("--garbage", choices=["lines", "binary", "noise"])
    args = parser.parse_args()
    wire = Wire(args.dir)
    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())

    if args.garbage:
        run_garbage(args.garbage, wire, free_port(), stop)
        return 0
    RecordingSMTP.wire = wire
    RecordingSMTP.refuse_starttls = args.starttls_refused

    def authenticate(server, session, envelope, mechanism, auth_data):
        ok = (auth_data.login.decode() == args.user and
              auth_data.password.decode() == args.password)
        return AuthResult(success=ok, handled=False, auth_data=auth_data)

    tls = None
    if args.cert:
        tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        tls.load_cert_chain(args.cert, args.key)

    port = free_port()
    controller = RecordingController(
        Store(args.dir), hostname="127.0.0.1", port=port,
        authenticator=authenticate, auth_required=True,
        auth_require_tls=tls is not None and not args.starttls_refused, tls_context=tls)
    controller.start()

    print("PORT %d" % port, flush=True)
    stop.wait()
    controller.stop()


if __name__ == "__main__":
    sys.exit(main())
