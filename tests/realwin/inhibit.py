#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The shipped velanto binary keeps the screen awake while its clock runs, and only then.

Under its own Xvfb and private session bus, the program is started beside a stand-in for
the desktop services (inhibitstandin.py) and driven by real key presses and clicks; the
stand-in's log shows which calls reached the bus and in what order:

- the screen saver alone: every start inhibits, every stop (button, Ctrl+P), a new game
  and the close box release the very cookie granted, and nothing is left inhibited;
- the session manager (idle flag), the screen saver and the portal side by side: both of
  the first hold and release, the portal is left alone outside a sandbox; inside one
  (Snap's variable set) the portal is used too, also when the bus only starts it on the
  first call, and a request it refused is made again at the next start;
- a screen saver started after the clock, restarted while it runs, started while it
  stands still: each new owner is asked while the clock runs, and a release goes only to
  the owner that granted it;
- a screen saver that answers late: a stop before the answer still releases once the
  cookie comes, and start / stop / start before it ends inhibited exactly once;
- a screen saver that never answers: the faces keep changing, keys and the close box work;
- a bus without either service, and no bus at all: the clock works the same.

In every run the program prints nothing.

    inhibit.py VELANTO_BINARY OUTPUT_DIRECTORY
"""

import os
import shlex
import signal
import subprocess
import sys
import time

from desktop import (BLACK_TO_MOVE, NEW_RAPID, RUNNING, STARTUP_TIMEOUT,
                     STEP_TIMEOUT, STOPPED, Desk, Failure, log, run_test, step, wait_for)

PORTAL = "org.freedesktop.portal.Desktop"
SCREENSAVER = "org.freedesktop.ScreenSaver"
SESSION = "org.gnome.SessionManager"
# Snap's variable: the program takes itself to be sandboxed and uses the portal too.
SANDBOX = {"SNAP": "/snap/velanto/x1"}
STANDIN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "inhibitstandin.py")
REASON = "'Partita in corso'"
# A call that blocked the program would hold a face still for the bus's 25 s timeout.
FACE_CHANGE_BOUND = 5.0


class StandIn:
    """One run of the stand-in service and the lines of its log. An activated stand-in is
    only made known to the bus, which starts it on the first call to its name."""

    def __init__(self, session, name, services, answer="now", activated=False):
        self.session = session
        self.path = os.path.join(session.outdir, f"{name}-calls.log")
        open(self.path, "w").close()
        argv = ["/usr/bin/python3", STANDIN, self.path, *services, "--answer", answer]
        self.process = None
        self.service_file = None
        if activated:
            self.make_activatable(argv, services)
        else:
            self.process = session.start_process(f"stand-in {name}", argv,
                                                f"{name}-standin.log")
            wait_for(lambda: "ready" in self.lines(), STEP_TIMEOUT,
                     f"the stand-in {name} to start")

    def bus_call(self, method, *args):
        return self.session.run(["dbus-send", "--session", "--print-reply",
                                 "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                                 f"org.freedesktop.DBus.{method}", *args])

    def make_activatable(self, argv, services):
        # The test's session bus looks for services in this one directory only.
        directory = os.path.join(self.session.tmp, "dbus-1", "session-services")
        self.name = {"portal": PORTAL, "screensaver": SCREENSAVER,
                     "session": SESSION}[services[0]]
        self.service_file = os.path.join(directory, self.name + ".service")
        bus = "DBUS_SESSION_BUS_ADDRESS=" + self.session.env["DBUS_SESSION_BUS_ADDRESS"]
        with open(self.service_file, "w") as f:
            f.write(f"[D-BUS Service]\nName={self.name}\n"
                    f"Exec={shlex.join(['/usr/bin/env', bus, *argv])}\n")
        self.bus_call("ReloadConfig")
        wait_for(lambda: self.name in self.bus_call("ListActivatableNames"), STEP_TIMEOUT,
                 f"the bus to offer {self.name}")

    def lines(self):
        with open(self.path) as f:
            return [line.rstrip("\n") for line in f if line.strip()]

    def events(self):
        """Each call and answer as its words, the caller's bus name left out."""
        found = []
        for line in self.lines():
            words = line.split("\t")
            if words[0] == "call":
                found.append(tuple(words[1:3] + words[4:]))
            elif words[0] in ("grant", "refuse"):
                found.append(tuple(words))
        return found

    def events_of(self, service):
        return [e for e in self.events() if service in e[:2]]

    def wait_events_of(self, service, count, what):
        return wait_for(lambda: len(self.events_of(service)) >= count
                        and self.events_of(service), STEP_TIMEOUT,
                        f"{what} (the stand-in has logged {self.events()})")

    def wait_events(self, count, what):
        return wait_for(lambda: len(self.events()) >= count and self.events(), STEP_TIMEOUT,
                        f"{what} (the stand-in has logged {self.events()})")

    def answer(self):
        self.session.run(["dbus-send", "--session", "--print-reply",
                          "--dest=org.velanto.StandIn", "/org/velanto/StandIn",
                          "org.velanto.StandIn.Answer"])

    def stop(self):
        if self.process is not None:
            self.session.stop_process(self.process)
            return
        os.remove(self.service_file)
        self.bus_call("ReloadConfig")
        if "true" in self.bus_call("NameHasOwner", f"string:{self.name}"):
            pid = int(self.bus_call("GetConnectionUnixProcessID",
                                    f"string:{self.name}").split()[-1])
            os.kill(pid, signal.SIGTERM)
            wait_for(lambda: "false" in self.bus_call("NameHasOwner", f"string:{self.name}"),
                     STEP_TIMEOUT, f"the activated {self.name} to end")


def expect_sequence(got, wanted, what):
    if got != wanted:
        raise Failure(f"{what}: the stand-in saw\n    {got}\n  instead of\n    {wanted}")


class Runs:
    def __init__(self, session):
        self.session = session
        self.desk = Desk(session)

    def start_velanto(self, name, environment=None):
        return self.desk.start_named(name, environment, white="0.05.00", black="0.05.00")

    def wait_face_change(self, face, what):
        before = self.desk.state()[face]
        wait_for(lambda: self.desk.state()[face] != before, FACE_CHANGE_BOUND,
                 f"{what} to change from {before}")

    def faces_keep_changing(self, face, changes):
        for i in range(changes):
            self.wait_face_change(face, f"the running face ({face}, change {i + 1})")

    # the runs

    def screensaver_sequence(self):
        standin = StandIn(self.session, "screensaver", ["screensaver"])
        s = self.start_velanto("screensaver")
        expect_sequence(standin.events(), [], "a stopped clock at start-up")
        inhibit = ("screensaver", "Inhibit", "'Velanto'", REASON)
        steps = [
            ("the space bar starts", lambda: s.key("space"), {"status": RUNNING},
             [inhibit, ("grant", "screensaver", "4242")]),
            ("a click on the button stops", lambda: s.click_centre(s.controls()["button"]),
             {"status": STOPPED}, [("screensaver", "UnInhibit", "4242")]),
            ("Ctrl+P starts", lambda: s.key("ctrl+p"), {"status": RUNNING},
             [inhibit, ("grant", "screensaver", "4243")]),
            ("Ctrl+N begins a new game", lambda: s.key("ctrl+n"),
             {"status": NEW_RAPID, "button": "GIOCA"}, [("screensaver", "UnInhibit", "4243")]),
            ("the space bar starts the new game", lambda: s.key("space"), {"status": RUNNING},
             [inhibit, ("grant", "screensaver", "4244")]),
        ]
        wanted = []
        for what, act, shown, calls in steps:
            act()
            s.expect(what, **shown)
            wanted += calls
            expect_sequence(standin.wait_events(len(wanted), what), wanted, what)
        self.desk.close_and_expect_silent_exit()
        wanted.append(("screensaver", "UnInhibit", "4244"))
        expect_sequence(standin.wait_events(len(wanted), "the close box releases"), wanted,
                        "the close box releases")
        senders = {line.split("\t")[3] for line in standin.lines() if line.startswith("call")}
        if len(senders) != 1:
            raise Failure(f"the calls came from more than one connection: {senders}")
        standin.stop()

    def every_holder(self):
        standin = StandIn(self.session, "every", ["portal", "screensaver", "session"])
        s = self.start_velanto("every")
        for what, key, status in (("the space bar starts", "space", RUNNING),
                                  ("the space bar stops", "space", STOPPED),
                                  ("Ctrl+P starts", "ctrl+p", RUNNING)):
            s.key(key)
            s.expect(what, status=status)
        standin.wait_events(10, "two inhibitions and a release from each")
        self.desk.close_and_expect_silent_exit()
        session = ("session", "Inhibit", "'org.velanto.Velanto'", "0", REASON, "8")
        screensaver = ("screensaver", "Inhibit", "'Velanto'", REASON)
        standin.wait_events(12, "the close box releases both")
        expect_sequence(standin.events_of("session"), [
            session, ("grant", "session", "1000"), ("session", "Uninhibit", "1000"),
            session, ("grant", "session", "1001"), ("session", "Uninhibit", "1001")],
            "the session manager")
        expect_sequence(standin.events_of("screensaver"), [
            screensaver, ("grant", "screensaver", "4242"),
            ("screensaver", "UnInhibit", "4242"),
            screensaver, ("grant", "screensaver", "4243"),
            ("screensaver", "UnInhibit", "4243")], "the screen saver")
        expect_sequence(standin.events_of("portal"), [], "the portal outside a sandbox")
        standin.stop()

    def sandboxed_portal(self):
        screensaver = StandIn(self.session, "running-screensaver", ["screensaver"])
        portal = StandIn(self.session, "activated-portal", ["portal"], activated=True)
        s = self.start_velanto("sandboxed", SANDBOX)
        s.key("space")
        s.expect("the space bar starts", status=RUNNING)
        events = portal.wait_events(2, "the bus to start the portal for its Inhibit call")
        s.key("space")
        s.expect("the space bar stops", status=STOPPED)
        handle = events[1][2]
        wanted = [("portal", "Inhibit", "''", "8", REASON), ("grant", "portal", handle),
                  ("portal", "Close", handle)]
        expect_sequence(portal.wait_events(3, "the release"), wanted,
                        "a portal the bus can start, in a sandbox")
        self.desk.close_and_expect_silent_exit()
        expect_sequence(screensaver.events(), [
            ("screensaver", "Inhibit", "'Velanto'", REASON),
            ("grant", "screensaver", "4242"), ("screensaver", "UnInhibit", "4242")],
            "the running screen saver beside it")
        portal.stop()
        screensaver.stop()

    def refused_again(self):
        standin = StandIn(self.session, "refusing", ["portal", "screensaver"], answer="refuse")
        s = self.start_velanto("refusing", SANDBOX)
        refused = [("portal", "Inhibit", "''", "8", REASON), ("refuse", "portal")]
        wanted = []
        for what, status in (("starts", RUNNING), ("stops", STOPPED), ("starts", RUNNING)):
            s.key("space")
            s.expect(f"the space bar {what}", status=status)
            if status == RUNNING:
                wanted += refused
                expect_sequence(standin.wait_events_of("portal", len(wanted),
                                                       f"the space bar {what}"),
                                wanted, "a refused request, asked again at the next start")
        self.desk.close_and_expect_silent_exit()
        inhibit = ("screensaver", "Inhibit", "'Velanto'", REASON)
        expect_sequence(standin.wait_events_of("screensaver", 6, "the screen saver"), [
            inhibit, ("grant", "screensaver", "4242"), ("screensaver", "UnInhibit", "4242"),
            inhibit, ("grant", "screensaver", "4243"), ("screensaver", "UnInhibit", "4243")],
            "the screen saver beside a portal that refuses")
        standin.stop()

    def owners_change(self):
        s = self.start_velanto("owners")
        s.key("space")
        s.expect("the space bar starts with no screen saver", status=RUNNING)
        inhibit = ("screensaver", "Inhibit", "'Velanto'", REASON)
        granted = [inhibit, ("grant", "screensaver", "4242")]
        first = StandIn(self.session, "first-owner", ["screensaver"])
        expect_sequence(first.wait_events(2, "the screen saver started after the clock"),
                        granted, "a screen saver started after the clock")
        first.stop()
        second = StandIn(self.session, "second-owner", ["screensaver"])
        expect_sequence(second.wait_events(2, "the screen saver started again"), granted,
                        "a screen saver restarted while the clock runs")
        s.key("space")
        s.expect("the space bar stops", status=STOPPED)
        expect_sequence(second.wait_events(3, "the release"),
                        granted + [("screensaver", "UnInhibit", "4242")],
                        "the release goes to the owner that granted it, once")
        second.stop()
        third = StandIn(self.session, "third-owner", ["screensaver"])
        s.key("space")
        s.expect("the space bar starts again", status=RUNNING)
        # Nothing went to an owner that came while the clock stood still.
        expect_sequence(third.wait_events(2, "the next start"), granted,
                        "a screen saver started while the clock stood still")
        self.desk.close_and_expect_silent_exit()
        expect_sequence(third.wait_events(3, "the close box releases"),
                        granted + [("screensaver", "UnInhibit", "4242")],
                        "the close box")
        expect_sequence(first.events(), granted, "the first owner, gone")
        third.stop()

    def late_answers(self):
        standin = StandIn(self.session, "late", ["screensaver"], answer="held")
        s = self.start_velanto("late")
        inhibit = ("screensaver", "Inhibit", "'Velanto'", REASON)
        s.key("space")
        s.expect("the space bar starts", status=RUNNING)
        standin.wait_events(1, "the Inhibit call")
        s.key("space")
        s.expect("the space bar stops before the answer", status=STOPPED)
        standin.answer()
        wanted = [inhibit, ("grant", "screensaver", "4242"),
                  ("screensaver", "UnInhibit", "4242")]
        expect_sequence(standin.wait_events(3, "the late cookie to be released"), wanted,
                        "a stop before the answer")
        for what, status in (("starts", RUNNING), ("stops", STOPPED), ("starts", RUNNING)):
            s.key("space")
            s.expect(f"the space bar {what} before the answer", status=status)
        standin.answer()
        wanted += [inhibit, ("grant", "screensaver", "4243")]
        expect_sequence(standin.wait_events(len(wanted), "the second cookie"), wanted,
                        "start, stop, start before the answer")
        # Anything more the program sent would come before this stop's release.
        s.key("ctrl+p")
        s.expect("Ctrl+P stops", status=STOPPED)
        wanted.append(("screensaver", "UnInhibit", "4243"))
        expect_sequence(standin.wait_events(len(wanted), "the second cookie released"),
                        wanted, "start, stop, start, stop: inhibited exactly once")
        self.desk.close_and_expect_silent_exit()
        # The program's last messages reached the bus before it ended; a call to the
        # stand-in made now arrives after them.
        standin.answer()
        expect_sequence(standin.events(), wanted, "a stopped clock's close box")
        standin.stop()

    def clock_keeps_working(self, s):
        """The space bar starts, the running face changes every second, "a" ends White's
        move and Black's face runs on."""
        s.key("space")
        s.expect("the space bar starts", status=RUNNING)
        started = time.monotonic()
        first = s.state()["white"]
        self.faces_keep_changing("white", 3)
        log(f"    White's face went {first} -> {s.state()['white']} in "
            f"{time.monotonic() - started:.1f} s")
        s.key("a")
        s.expect("\"a\" ends White's move", status=BLACK_TO_MOVE)
        self.faces_keep_changing("black", 2)

    def never_answers(self):
        standin = StandIn(self.session, "never", ["screensaver"], answer="never")
        s = self.start_velanto("never")
        self.clock_keeps_working(s)
        standin.wait_events(1, "the Inhibit call that is never answered")
        s.key("space")
        s.expect("the space bar stops", status=STOPPED)
        s.key("space")
        s.expect("the space bar starts again", status=RUNNING)
        self.wait_face_change("black", "the running face after a new start")
        expect_sequence(standin.events(), [("screensaver", "Inhibit", "'Velanto'", REASON)],
                        "one request on its way at a time")
        self.desk.close_and_expect_silent_exit()
        standin.stop()

    def works_without(self, name, environment=None):
        s = self.start_velanto(name, environment)
        self.clock_keeps_working(s)
        s.key("ctrl+p")
        s.expect("Ctrl+P stops", status=STOPPED)
        self.desk.close_and_expect_silent_exit()

    def no_services(self):
        self.works_without("noservice")

    def no_bus(self):
        # Without a session bus there is no accessibility tree either: the window is found
        # by its title and the faces are read off screenshots.
        self.session.start_velanto("velanto-nobus.log", {
            "DBUS_SESSION_BUS_ADDRESS": "unix:path=" + os.path.join(self.session.tmp, "none")})
        s = self.desk
        wid = s.window_id("Velanto 3.0", STARTUP_TIMEOUT)

        def shot(name):
            return s.screenshot(wid, f"nobus-{name}.png")

        def differs(a, b):
            result = subprocess.run(["compare", "-metric", "AE", a, b, "null:"],
                                    capture_output=True, text=True, env=self.session.env)
            return result.returncode == 1

        def settled():
            return not differs(shot("before"), shot("now"))

        # The window is drawn when two looks a moment apart agree.
        wait_for(settled, STEP_TIMEOUT, "the window to be drawn")
        s.xdotool("windowfocus", "--sync", str(wid))
        s.key("space")
        for i in range(3):
            before = shot("before")
            wait_for(lambda: differs(before, shot("now")), FACE_CHANGE_BOUND,
                     f"the running clock to change the window (change {i + 1})")
        s.key("ctrl+p")
        # Stopped: once a look agrees with the one before, the faces stand still.
        wait_for(settled, STEP_TIMEOUT, "the clock to stop")
        still = shot("before")
        time.sleep(1.2)
        if differs(still, shot("now")):
            raise Failure("the window still changes after Ctrl+P stopped the clock")
        s.main_wid = wid
        self.desk.close_and_expect_silent_exit()

def checks(session):
    runs = Runs(session)
    step("the screen saver: start, stop, start, new game, start, close box",
         runs.screensaver_sequence)
    step("session manager, screen saver and portal: all but the portal hold",
         runs.every_holder)
    step("in a sandbox, a portal the bus starts on demand holds too", runs.sandboxed_portal)
    step("a refused request is asked again at the next start", runs.refused_again)
    step("a screen saver started after the clock, restarted, started while stopped",
         runs.owners_change)
    step("late answers: a stop before the cookie, start/stop/start", runs.late_answers)
    step("a screen saver that never answers costs no tick", runs.never_answers)
    step("a bus without the services", runs.no_services)
    step("no session bus", runs.no_bus)


if __name__ == "__main__":
    sys.exit(run_test(__doc__, checks))
