"""A small FTP server for the tests: serves one folder on a free loopback port to one account.

Usage: ftp_test_server.py FOLDER USER PASSWORD [--stop-after N] [--drop-after N]
                          [--hold-after N] [--silent-at WHAT]
  --stop-after N   every download ends cleanly after N bytes (the server reports success)
  --drop-after N   every download cuts the whole connection after N bytes
  --hold-after N   every download sends N bytes, then nothing more, its connections kept open
  --silent-at WHAT the server never answers WHAT: "GREETING" (a connection is accepted and
                   nothing is ever sent on it), a command ("PASS", "SIZE", "QUIT"), or a command with
                   the start of its argument ("RETR DR420.bin"); every time it comes

Prints "PORT <n>" on its own line once it listens, then serves until it is killed.
"""
import argparse
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("user")
    parser.add_argument("password")
    parser.add_argument("--stop-after", type=int, default=-1)
    parser.add_argument("--drop-after", type=int, default=-1)
    parser.add_argument("--hold-after", type=int, default=-1)
    parser.add_argument("--silent-at", default="")
    args = parser.parse_args()

    # Told on the output each time the server leaves the client waiting, and when it answers
    # again after that, so the test knows whether the client still waits.
    silent = {"now": False}

    def gone_silent(what):
        silent["now"] = True
        print("SILENT %s" % what, flush=True)

    def answering():
        if silent["now"]:
            silent["now"] = False
            print("ANSWERING", flush=True)

    # The test holds the input open: when it ends, even by a crash, the server ends too.
    def end_with_the_test():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=end_with_the_test, daemon=True).start()

    class LimitedDTPHandler(DTPHandler):
        held = False

        def send(self, data):
            limit = max(args.stop_after, args.drop_after, args.hold_after)
            if limit < 0:
                return super().send(data)
            left = limit - self.tot_bytes_sent
            if left <= 0:
                if args.hold_after >= 0:
                    # Nothing more is sent, and the loop no longer asks whether it may send.
                    self.modify_ioloop_events(self.ioloop.READ)
                    if not self.held:
                        self.held = True
                        gone_silent("DATA")
                elif args.drop_after >= 0:
                    # Cut the control connection too, as a lost network does.
                    channel = self.cmd_channel
                    self.producer_fifo.clear()
                    self.close()
                    channel.close()
                else:
                    self.producer_fifo.clear()
                    self.handle_close()
                return 0
            return super().send(data[:left])

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.folder, perm="elr")
    class SilentFTPHandler(FTPHandler):
        def handle(self):
            if args.silent_at == "GREETING":
                gone_silent("GREETING")
                return
            super().handle()

        def pre_process_command(self, line, cmd, arg):
            # The command as the client sent it, before its path is made a local one.
            if args.silent_at and (line == args.silent_at
                                   or line.startswith(args.silent_at + " ")
                                   or (" " in args.silent_at
                                       and line.startswith(args.silent_at))):
                gone_silent(cmd)
                return
            answering()
            super().pre_process_command(line, cmd, arg)

    handler = SilentFTPHandler
    handler.authorizer = authorizer
    handler.dtp_handler = LimitedDTPHandler
    handler.use_sendfile = False
    handler.passive_ports = None
    handler.banner = "test server ready"
    handler.auth_failed_timeout = 0.1
    server = FTPServer(("127.0.0.1", 0), handler)
    print("PORT %d" % server.address[1], flush=True)
    server.serve_forever(timeout=0.2)


if __name__ == "__main__":
    sys.exit(main())
