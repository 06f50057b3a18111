#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A stand-in for systemd-logind on a test's own system bus, as much of it as a screen
saver's helper asks for at start-up: org.freedesktop.login1 with a Manager whose Inhibit
hands out a lock (one end of a pipe), and a session object that never locks.

    logindstandin.py

The line "ready" on standard output follows once the name is owned.
"""

import os
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

LOGIN = "org.freedesktop.login1"


class Manager(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, "/org/freedesktop/login1")
        self.locks = []

    @dbus.service.method(f"{LOGIN}.Manager", in_signature="ssss", out_signature="h")
    def Inhibit(self, what, who, why, mode):
        # The caller holds its lock as long as it keeps its end open.
        read_end, write_end = os.pipe()
        self.locks.append(write_end)
        lock = dbus.types.UnixFd(read_end)
        os.close(read_end)
        return lock

    @dbus.service.method(f"{LOGIN}.Manager", in_signature="u", out_signature="o")
    def GetSessionByPID(self, pid):
        return dbus.ObjectPath("/org/freedesktop/login1/session/self")

    @dbus.service.method(f"{LOGIN}.Manager", in_signature="", out_signature="a(susso)")
    def ListSessions(self):
        return dbus.Array([], signature="(susso)")


class Session(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, "/org/freedesktop/login1/session/self")


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SystemBus()
    keep = [Manager(bus), Session(bus)]
    name = dbus.service.BusName(LOGIN, bus, do_not_queue=True)
    print("ready", flush=True)
    GLib.MainLoop().run()
    del keep, name


if __name__ == "__main__":
    sys.exit(main())
