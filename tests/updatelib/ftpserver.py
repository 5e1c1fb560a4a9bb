"""Loopback FTP server for the update library tests.

Usage: ftpserver.py ROOT USER:PASSWORD [USER:PASSWORD ...]
Listens on 127.0.0.1 on a free port and prints "PORT <n>" once ready.
A file ROOT/../stall/<name> makes the next download of <name> stall (the marker
is removed when it triggers).
"""
import os
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import ThreadedFTPServer

root = os.path.abspath(sys.argv[1])
stall_dir = os.path.join(os.path.dirname(root), "stall")


class Handler(FTPHandler):
    def ftp_RETR(self, file):
        marker = os.path.join(stall_dir, os.path.basename(file))
        if os.path.exists(marker):
            os.remove(marker)
            time.sleep(3)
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
