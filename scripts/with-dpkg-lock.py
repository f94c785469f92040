#!/usr/bin/env python3
"""Runs a command holding dpkg's front-end lock, as apt holds it for its run.

   with-dpkg-lock.py [--wait SECONDS] COMMAND [ARG...]

Beside another program's apt (unattended upgrades, an install in a loop),
apt's own wait for the lock (DPkg::Lock::Timeout) polls it once a second
and may lose every time to the next apt started, and autopkgtest's null
runner does not wait at all: it reads dpkg's journal without the lock and
gives up when it finds another dpkg's work in progress. Here the lock is
waited for by the kernel, which hands it over as soon as it is released,
for up to SECONDS (900 by default); then the command runs holding it, so no
other apt or dpkg starts until it ends. Its own apt and dpkg are told that
the lock is held for them (DPKG_FRONTEND_LOCKED for dpkg, Debug::NoLocking
for apt through an APT_CONFIG of its own). Needs root. Exits with the
command's status.
"""
import fcntl
import os
import signal
import subprocess
import sys
import tempfile

LOCK = "/var/lib/dpkg/lock-frontend"


class TimedOut(Exception):
    pass


def wait_for_lock(fd, seconds):
    try:
        fcntl.lockf(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
        return
    except OSError:
        print(f"with-dpkg-lock: waiting for {LOCK}", file=sys.stderr)

    def give_up(signum, frame):
        raise TimedOut()

    signal.signal(signal.SIGALRM, give_up)
    signal.alarm(seconds)
    try:
        # The kind of lock dpkg and apt take (fcntl), waited for in the kernel.
        fcntl.lockf(fd, fcntl.LOCK_EX)
    except TimedOut:
        sys.exit(f"with-dpkg-lock: {LOCK} still held after {seconds} s")
    finally:
        signal.alarm(0)


def main(argv):
    wait = 900
    if len(argv) > 2 and argv[1] == "--wait":
        wait = int(argv[2])
        argv = argv[2:]
    if len(argv) < 2:
        sys.exit("usage: with-dpkg-lock.py [--wait SECONDS] COMMAND [ARG...]")
    fd = os.open(LOCK, os.O_RDWR | os.O_CREAT, 0o640)
    wait_for_lock(fd, wait)
    with tempfile.NamedTemporaryFile("w", prefix="with-dpkg-lock.", suffix=".conf") as conf:
        main_conf = os.environ.get("APT_CONFIG", "/etc/apt/apt.conf")
        if os.path.exists(main_conf):
            conf.write(f'#include "{main_conf}";\n')
        conf.write('Debug::NoLocking "true";\n')
        conf.flush()
        env = dict(os.environ, DPKG_FRONTEND_LOCKED="1", APT_CONFIG=conf.name)
        return subprocess.call(argv[1:], env=env)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
