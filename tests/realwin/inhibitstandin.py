#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A stand-in for the desktop services that keep the screen awake, on the session bus.

    inhibitstandin.py LOG {portal,screensaver,session}... [--answer {now,held,never,refuse}]

It owns org.freedesktop.portal.Desktop (the Inhibit interface and its request objects),
org.freedesktop.ScreenSaver (Inhibit / UnInhibit) and/or org.gnome.SessionManager
(Inhibit / Uninhibit), and writes one line to LOG for every call it receives and every
answer it gives, in order, the fields between tabs:

    call portal Inhibit <sender> <window> <flags> <reason>
    grant portal <handle>
    call portal Close <sender> <handle>
    call screensaver Inhibit <sender> <application> <reason>
    grant screensaver <cookie>
    call screensaver UnInhibit <sender> <cookie>
    call session Inhibit <sender> <application> <window> <reason> <flags>
    grant session <cookie>
    call session Uninhibit <sender> <cookie>

With --answer held an Inhibit is answered only when the test calls Answer() on
org.velanto.StandIn at /org/velanto/StandIn; with --answer never it is never answered;
with --answer refuse the portal answers with an error, as one without an Inhibit backend
does ("refuse portal" in the log). The line "ready" follows once every name is owned.
"""

import argparse
import itertools
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

PORTAL = "org.freedesktop.portal.Desktop"
SCREENSAVER = "org.freedesktop.ScreenSaver"
SESSION = "org.gnome.SessionManager"
CONTROL = "org.velanto.StandIn"


class Log:
    def __init__(self, path):
        self.file = open(path, "a", buffering=1)

    def write(self, *fields):
        self.file.write("\t".join(str(f) for f in fields) + "\n")


class Answers:
    """Replies to Inhibit calls now, when the test asks, or never."""

    def __init__(self, mode):
        self.mode = mode
        self.held = []

    def give(self, reply):
        if self.mode in ("now", "refuse"):
            reply()
        elif self.mode == "held":
            self.held.append(reply)
        # "never": the caller waits until its own timeout

    def release_held(self):
        held, self.held = self.held, []
        for reply in held:
            reply()
        return len(held)


class Request(dbus.service.Object):
    def __init__(self, bus, path, log):
        super().__init__(bus, path)
        self.log = log

    @dbus.service.method("org.freedesktop.portal.Request", in_signature="",
                         out_signature="", sender_keyword="sender")
    def Close(self, sender=None):
        self.log.write("call", "portal", "Close", sender, self._object_path)
        self.remove_from_connection()


class Portal(dbus.service.Object):
    def __init__(self, bus, log, answers):
        super().__init__(bus, "/org/freedesktop/portal/desktop")
        self.bus = bus
        self.log = log
        self.answers = answers
        self.counter = itertools.count(1)

    @dbus.service.method("org.freedesktop.portal.Inhibit", in_signature="sua{sv}",
                         out_signature="o", sender_keyword="sender",
                         async_callbacks=("reply", "error"))
    def Inhibit(self, window, flags, options, sender=None, reply=None, error=None):
        reason = str(options.get("reason", ""))
        self.log.write("call", "portal", "Inhibit", sender, repr(str(window)), int(flags),
                       repr(reason))
        token = sender.replace(":", "").replace(".", "_")
        path = f"/org/freedesktop/portal/desktop/request/{token}/t{next(self.counter)}"

        def grant():
            if self.answers.mode == "refuse":
                self.log.write("refuse", "portal")
                error(dbus.exceptions.DBusException(
                    "No inhibit backend", name="org.freedesktop.DBus.Error.NotSupported"))
                return
            Request(self.bus, path, self.log)
            self.log.write("grant", "portal", path)
            reply(dbus.ObjectPath(path))
        self.answers.give(grant)


class ScreenSaver(dbus.service.Object):
    def __init__(self, bus, log, answers):
        super().__init__(bus, "/org/freedesktop/ScreenSaver")
        self.log = log
        self.answers = answers
        self.cookies = itertools.count(4242)

    @dbus.service.method(SCREENSAVER, in_signature="ss", out_signature="u",
                         sender_keyword="sender", async_callbacks=("reply", "error"))
    def Inhibit(self, application, reason, sender=None, reply=None, error=None):
        self.log.write("call", "screensaver", "Inhibit", sender, repr(str(application)),
                       repr(str(reason)))
        cookie = next(self.cookies)

        def grant():
            self.log.write("grant", "screensaver", cookie)
            reply(dbus.UInt32(cookie))
        self.answers.give(grant)

    @dbus.service.method(SCREENSAVER, in_signature="u", out_signature="",
                         sender_keyword="sender")
    def UnInhibit(self, cookie, sender=None):
        self.log.write("call", "screensaver", "UnInhibit", sender, int(cookie))


class SessionManager(dbus.service.Object):
    def __init__(self, bus, log, answers):
        super().__init__(bus, "/org/gnome/SessionManager")
        self.log = log
        self.answers = answers
        self.cookies = itertools.count(1000)

    @dbus.service.method(SESSION, in_signature="susu", out_signature="u",
                         sender_keyword="sender", async_callbacks=("reply", "error"))
    def Inhibit(self, application, window, reason, flags, sender=None, reply=None,
                error=None):
        self.log.write("call", "session", "Inhibit", sender, repr(str(application)),
                       int(window), repr(str(reason)), int(flags))
        cookie = next(self.cookies)

        def grant():
            self.log.write("grant", "session", cookie)
            reply(dbus.UInt32(cookie))
        self.answers.give(grant)

    @dbus.service.method(SESSION, in_signature="u", out_signature="",
                         sender_keyword="sender")
    def Uninhibit(self, cookie, sender=None):
        self.log.write("call", "session", "Uninhibit", sender, int(cookie))


class Control(dbus.service.Object):
    def __init__(self, bus, answers):
        super().__init__(bus, "/org/velanto/StandIn")
        self.answers = answers

    @dbus.service.method(CONTROL, in_signature="", out_signature="u")
    def Answer(self):
        return dbus.UInt32(self.answers.release_held())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("log")
    parser.add_argument("services", nargs="+", choices=("portal", "screensaver", "session"))
    parser.add_argument("--answer", choices=("now", "held", "never", "refuse"), default="now")
    args = parser.parse_args()

    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    log = Log(args.log)
    answers = Answers(args.answer)
    keep, names = [], []
    if args.answer == "held":
        keep.append(Control(bus, answers))
        names.append(dbus.service.BusName(CONTROL, bus, do_not_queue=True))
    if "portal" in args.services:
        keep.append(Portal(bus, log, answers))
        names.append(dbus.service.BusName(PORTAL, bus, do_not_queue=True))
    if "screensaver" in args.services:
        keep.append(ScreenSaver(bus, log, answers))
        names.append(dbus.service.BusName(SCREENSAVER, bus, do_not_queue=True))
    if "session" in args.services:
        keep.append(SessionManager(bus, log, answers))
        names.append(dbus.service.BusName(SESSION, bus, do_not_queue=True))
    log.write("ready")
    GLib.MainLoop().run()


if __name__ == "__main__":
    sys.exit(main())
