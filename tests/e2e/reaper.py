#!/usr/bin/python3
# Runs a command as the parent of last resort of everything it starts
# (PR_SET_CHILD_SUBREAPER): a process that outlives its parent, as the
# services a D-Bus bus starts do, comes to this one instead of to process 1,
# which may never reap it. When the command has ended, each such process
# still running is ended (SIGTERM, after 5 s SIGKILL) and every one is
# reaped, so that nothing of the run stays behind.
#
#   reaper.py COMMAND [ARGS...]     exits with the command's status
import ctypes
import os
import signal
import subprocess
import sys
import time

PR_SET_CHILD_SUBREAPER = 36


def children():
    """The processes whose parent this one is."""
    me = os.getpid()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                stat = f.read()
        except OSError:
            continue
        if int(stat.rsplit(")", 1)[1].split()[1]) == me:
            found.append(int(entry))
    return found


def reap():
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            return


def main():
    if len(sys.argv) < 2:
        print("usage: reaper.py COMMAND [ARGS...]", file=sys.stderr)
        return 2
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        print("reaper.py: cannot become a subreaper: " + os.strerror(ctypes.get_errno()), file=sys.stderr)
        return 1
    command = subprocess.Popen(sys.argv[1:])
    for sig in (signal.SIGINT, signal.SIGTERM):
        signal.signal(sig, lambda s, _: command.send_signal(s))
    status = command.wait()
    start = time.monotonic()
    while True:
        reap()
        left = children()
        if not left or time.monotonic() - start > 10:
            break
        sig = signal.SIGTERM if time.monotonic() - start < 5 else signal.SIGKILL
        for pid in left:
            try:
                os.kill(pid, sig)
            except ProcessLookupError:
                pass
        time.sleep(0.05)
    for pid in children():
        print("reaper.py: process %d did not end" % pid, file=sys.stderr)
    return status if status >= 0 else 128 - status


if __name__ == "__main__":
    sys.exit(main())
