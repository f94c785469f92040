#!/usr/bin/env python3
"""Runs a command holding dpkg's front-end lock, as apt does for its own run.

   with-dpkg-lock.py [--wait SECONDS] COMMAND [ARG...]

A program that installs packages without waiting for the lock (autopkgtest's
null runner, which also reads dpkg's journal without it and gives up when it
finds another dpkg's work in progress) fails when another apt or an
unattended upgrade runs beside it. Under this lock no other apt or dpkg
starts; one that is running is waited for, up to SECONDS (900 by default,
as DPkg::Lock::Timeout in the scripts). The command's own apt and dpkg see
DPKG_FRONTEND_LOCKED and take only the database lock, as under apt.
Needs root. Exits with the command's status.
"""
import fcntl
import os
import subprocess
import sys
import time

LOCK = "/var/lib/dpkg/lock-frontend"


def main(argv):
    wait = 900
    if len(argv) > 2 and argv[1] == "--wait":
        wait = int(argv[2])
        argv = argv[2:]
    if len(argv) < 2:
        sys.exit("usage: with-dpkg-lock.py [--wait SECONDS] COMMAND [ARG...]")
    fd = os.open(LOCK, os.O_RDWR | os.O_CREAT, 0o640)
    deadline = time.monotonic() + wait
    said = False
    while True:
        try:
            # The same kind of lock as dpkg's and apt's (fcntl), not flock.
            fcntl.lockf(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
            break
        except OSError:
            if time.monotonic() > deadline:
                sys.exit(f"with-dpkg-lock: {LOCK} still held after {wait} s")
            if not said:
                print(f"with-dpkg-lock: waiting for {LOCK}", file=sys.stderr)
                said = True
            time.sleep(1)
    env = dict(os.environ, DPKG_FRONTEND_LOCKED="1")
    return subprocess.call(argv[1:], env=env)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
