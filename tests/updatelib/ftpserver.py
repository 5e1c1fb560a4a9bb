"""Loopback FTP server for the update library tests.

Usage: ftpserver.py ROOT USER:PASSWORD [USER:PASSWORD ...]
Listens on 127.0.0.1 on a free port and prints "PORT <n>" once ready.
A file ROOT/../stall/<name> makes the next download of <name> stall (the marker
is removed when it triggers). A file ROOT/../misbehave/<name> holding one word
makes the downloads of <name> misbehave while it is there:
  endless   SIZE is refused and the transfer never ends
  oversize  SIZE tells the file's size, the transfer sends it and then more without end
  failonce  the download is refused once (the marker is removed)
  hold      the first KiB is sent, the rest once the marker is removed
A file ROOT/../holdlogin makes every login wait for its password's reply while it
is there (at most 60 s).
"""
import os
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import ThreadedFTPServer

root = os.path.abspath(sys.argv[1])
stall_dir = os.path.join(os.path.dirname(root), "stall")
misbehave_dir = os.path.join(os.path.dirname(root), "misbehave")
hold_login = os.path.join(os.path.dirname(root), "holdlogin")


def misbehaviour(name):
    try:
        with open(os.path.join(misbehave_dir, os.path.basename(name))) as f:
            return f.read().strip()
    except OSError:
        return ""


class Producer(object):
    """Sends data, then more without end, or waits for a marker before the rest."""

    def __init__(self, data, endless=False, hold_marker=None):
        self.data = data
        self.endless = endless
        self.hold_marker = hold_marker
        self.waiting = None

    def more(self):
        if self.hold_marker:
            head, self.data = self.data[:1024], self.data[1024:]
            marker, self.hold_marker = self.hold_marker, None
            self.waiting = marker
            return head
        if self.waiting:
            deadline = time.time() + 60
            while os.path.exists(self.waiting) and time.time() < deadline:
                time.sleep(0.01)
            self.waiting = None
        if self.data:
            chunk, self.data = self.data[:65536], self.data[65536:]
            return chunk
        if self.endless:
            return b"\x01" * 65536
        return b""


class Handler(FTPHandler):
    def ftp_PASS(self, line):
        deadline = time.time() + 60
        while os.path.exists(hold_login) and time.time() < deadline:
            time.sleep(0.01)
        return super().ftp_PASS(line)

    def ftp_SIZE(self, path):
        if misbehaviour(path) == "endless":
            self.respond("502 SIZE not implemented.")
            return
        return super().ftp_SIZE(path)

    def ftp_RETR(self, file):
        marker = os.path.join(stall_dir, os.path.basename(file))
        if os.path.exists(marker):
            os.remove(marker)
            time.sleep(3)
        how = misbehaviour(file)
        if how == "failonce":
            os.remove(os.path.join(misbehave_dir, os.path.basename(file)))
            self.respond("550 Not now.")
            return
        if how in ("endless", "oversize", "hold"):
            data = b""
            if how != "endless":
                with open(file, "rb") as f:
                    data = f.read()
            hold = os.path.join(misbehave_dir, os.path.basename(file)) if how == "hold" else None
            producer = Producer(data, endless=how != "hold", hold_marker=hold)
            self.push_dtp_data(producer, isproducer=True, cmd="RETR")
            return file
        return super().ftp_RETR(file)


auth = DummyAuthorizer()
for pair in sys.argv[2:]:
    user, password = pair.split(":", 1)
    auth.add_user(user, password, root, perm="elr")
Handler.authorizer = auth
Handler.banner = "test server ready"
Handler.auth_failed_timeout = 0.05
Handler.passive_ports = None
Handler.permit_foreign_addresses = True

server = ThreadedFTPServer(("127.0.0.1", 0), Handler)
print("PORT %d" % server.socket.getsockname()[1], flush=True)
server.serve_forever(timeout=0.2)
