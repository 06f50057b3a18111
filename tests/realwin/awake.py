#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The screen kept awake by the real services of a desktop, judged by what each service
itself says about idleness or blanking: held while the clock runs, idle or blanked within
one of its timeouts once the clock stops. One row a run, named by VELANTO_AWAKE_ROW:

- xset: the X server's own saver (`xset s N`), read through MIT-SCREEN-SAVER's
  QueryInfo: it never turns on while the clock runs and turns on after the stop;
- xscreensaver: the real xscreensaver 6 with its xscreensaver-systemd (on a private
  system bus with a stand-in for logind), started after the clock, restarted while it
  runs (a new owner of org.freedesktop.ScreenSaver); the real desktop portal and its gtk
  backend can be started by the bus where they are installed, as on a desktop that has
  Flatpak. `xscreensaver-command -time` says "non-blanked" throughout, "blanked" after
  the stop, and its log shows no release with another owner's cookie;
- gnome-session: the real gnome-session (org.gnome.SessionManager), the program started
  from a terminal: IsInhibited(8) is true while the clock runs and false after;
- sway: headless sway with swayidle (run by root, sway runs as an ordinary user in a user
  namespace of its own: it refuses root), the program a native Wayland client
  driven by a virtual keyboard (wtype): sway's tree shows the window's idle inhibitor and
  swayidle's timeout never fires while the clock runs, and fires after the stop.

    awake.py VELANTO_BINARY OUTPUT_DIRECTORY
"""

import os
import re
import shutil
import sys
import time

from desktop import (PROCESSES, RUNNING, STARTUP_TIMEOUT, STEP_TIMEOUT, STOPPED, Desk,
                     Failure, Skip, log,
                     private_bus_config, run_test, step, wait_for)

HERE = os.path.dirname(os.path.abspath(__file__))
SCREENSAVER = "org.freedesktop.ScreenSaver"
SESSION = "org.gnome.SessionManager"
# The X server's saver turns on after this many idle seconds.
X_SAVER_SECONDS = 3
# xscreensaver-systemd renews an inhibition every 50 s, so the shortest timeout it holds is
# one minute; the saver is watched for a little longer than that.
XSCREENSAVER_TIMEOUT = 60
WATCH_MARGIN = 15


def watch(seconds, held, what):
    """Looks at the service for `seconds`, failing as soon as it no longer holds."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        problem = held()
        if problem:
            raise Failure(f"{what}: {problem}")
        time.sleep(0.25)


class Rows:
    def __init__(self, session):
        self.session = session
        self.desk = Desk(session)

    def start_velanto(self, name, environment=None):
        return self.desk.start_named(name, environment)

    def bus_call(self, method, *args, bus="--session", env=None):
        return self.session.run(["dbus-send", bus, "--print-reply",
                                 "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                                 f"org.freedesktop.DBus.{method}", *args])

    def owner(self, name):
        out = self.session.run(["dbus-send", "--session", "--print-reply",
                                "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                                "org.freedesktop.DBus.GetNameOwner", f"string:{name}"],
                               check=False)
        match = re.search(r'string "([^"]+)"', out)
        return match.group(1) if match else None

    # --- the X server's own saver ---------------------------------------------------

    def x_saver_on(self):
        from Xlib import display as xdisplay
        connection = xdisplay.Display(self.session.env["DISPLAY"])
        try:
            # ScreenSaverOn is 1; Off and Disabled are what a held saver shows.
            return connection.screen().root.screensaver_query_info().state == 1
        finally:
            connection.close()

    def xset(self):
        self.session.run(["xset", "s", str(X_SAVER_SECONDS), "0"])
        s = self.start_velanto("xset")
        wait_for(self.x_saver_on, STEP_TIMEOUT, "the X server's saver to turn on while the "
                 "clock stands still")
        s.key("space")
        s.expect("the space bar starts", status=RUNNING)
        watch(3 * X_SAVER_SECONDS + 1,
              lambda: self.x_saver_on() and "the X server's saver turned on",
              "while the clock runs")
        log(f"    the X server's saver stayed off for {3 * X_SAVER_SECONDS + 1} s "
            f"with a {X_SAVER_SECONDS} s timeout")
        s.key("space")
        s.expect("the space bar stops", status=STOPPED)
        stopped = time.monotonic()
        wait_for(self.x_saver_on, STEP_TIMEOUT, "the X server's saver to turn on after the "
                 "stop")
        log(f"    on {time.monotonic() - stopped:.1f} s after the stop")
        self.desk.close_and_expect_silent_exit()

    # --- xscreensaver -----------------------------------------------------------------

    def start_system_bus(self):
        """A system bus of the test's own, with the stand-in for logind on it."""
        socket = os.path.join(self.session.tmp, "system-bus")
        config = private_bus_config(self.session.tmp, "system", socket)
        read_end, write_end = os.pipe()
        import subprocess
        subprocess.run(["dbus-daemon", f"--config-file={config}", "--fork",
                        f"--print-pid={write_end}"], pass_fds=(write_end,), check=True,
                       timeout=STEP_TIMEOUT, stdout=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            PROCESSES.add("system dbus-daemon", int(f.readline()), session_leader=True)
        self.session.env["DBUS_SYSTEM_BUS_ADDRESS"] = f"unix:path={socket}"
        logind = self.session.start_process(
            "logind stand-in", ["/usr/bin/python3", os.path.join(HERE, "logindstandin.py")],
            "logind-standin.log")
        wait_for(lambda: "ready" in self.read("logind-standin.log"), STEP_TIMEOUT,
                 "the logind stand-in")
        return logind

    def offer_installed_portal(self):
        """Lets the test's bus start the desktop portal and its gtk backend, where the
        machine has them, as a desktop's session bus would."""
        offered = []
        services = os.path.join(self.session.tmp, "dbus-1", "session-services")
        for name in ("org.freedesktop.portal.Desktop",
                     "org.freedesktop.impl.portal.desktop.gtk",
                     "org.freedesktop.impl.portal.PermissionStore"):
            installed = f"/usr/share/dbus-1/services/{name}.service"
            if os.path.exists(installed):
                shutil.copy(installed, services)
                offered.append(name)
        if offered:
            self.bus_call("ReloadConfig")
            wait_for(lambda: offered[0] in self.bus_call("ListActivatableNames"),
                     STEP_TIMEOUT, "the bus to offer the portal")
        log(f"    the bus can start: {', '.join(offered) or 'no portal (not installed)'}")
        return bool(offered)

    def read(self, name):
        try:
            with open(os.path.join(self.session.outdir, name), errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def xscreensaver_time(self):
        return self.session.run(["xscreensaver-command", "-time"], check=False).strip()

    def xscreensaver_held(self):
        said = self.xscreensaver_time()
        return None if "non-blanked" in said else f"xscreensaver says {said!r}"

    def xscreensaver(self):
        self.start_system_bus()
        portal = self.offer_installed_portal()
        home = os.path.join(self.session.tmp, "home")
        os.makedirs(home, exist_ok=True)
        minutes, seconds = divmod(XSCREENSAVER_TIMEOUT, 60)
        with open(os.path.join(home, ".xscreensaver"), "w") as f:
            f.write(f"timeout: 0:{minutes:02d}:{seconds:02d}\ncycle: 0\nlock: False\n"
                    "mode: blank\nsplash: False\nfade: False\nunfade: False\n"
                    "dpmsEnabled: False\n")
        self.session.env["HOME"] = home
        s = self.start_velanto("xscreensaver")
        s.key("space")
        s.expect("the space bar starts before xscreensaver is up", status=RUNNING)

        saver_log = "xscreensaver.log"
        self.session.start_process("xscreensaver", ["xscreensaver", "-no-splash", "-verbose"],
                                   saver_log)
        first = wait_for(lambda: self.owner(SCREENSAVER), STEP_TIMEOUT,
                         "xscreensaver-systemd to own org.freedesktop.ScreenSaver")
        inhibited = 'inhibited by "Velanto"'
        wait_for(lambda: self.read(saver_log).count(inhibited) >= 1, STEP_TIMEOUT,
                 "xscreensaver-systemd to log the clock's inhibition")
        held_for = XSCREENSAVER_TIMEOUT + WATCH_MARGIN
        watch(held_for, self.xscreensaver_held, "xscreensaver started after the clock")
        log(f"    {self.xscreensaver_time()!r} after {held_for} s, timeout "
            f"{XSCREENSAVER_TIMEOUT} s")

        self.session.run(["xscreensaver-command", "-restart"])
        second = wait_for(lambda: (self.owner(SCREENSAVER) or first) != first
                          and self.owner(SCREENSAVER), STEP_TIMEOUT,
                          "the restarted xscreensaver-systemd to own the name")
        wait_for(lambda: self.read(saver_log).count(inhibited) >= 2, STEP_TIMEOUT,
                 "the restarted xscreensaver-systemd to log the clock's inhibition")
        log(f"    restarted: org.freedesktop.ScreenSaver passed from {first} to {second}")
        watch(held_for, self.xscreensaver_held, "xscreensaver restarted while the clock runs")
        log(f"    {self.xscreensaver_time()!r} after {held_for} s more")

        s.key("space")
        s.expect("the space bar stops", status=STOPPED)
        stopped = time.monotonic()
        wait_for(lambda: 'uninhibited by "Velanto"' in self.read(saver_log), STEP_TIMEOUT,
                 "xscreensaver-systemd to log the release")
        wait_for(lambda: "screen blanked" in self.xscreensaver_time(),
                 XSCREENSAVER_TIMEOUT + STEP_TIMEOUT, "xscreensaver to blank after the stop")
        log(f"    blanked {time.monotonic() - stopped:.1f} s after the stop")
        if "no match for cookie" in self.read(saver_log):
            raise Failure("a release reached xscreensaver-systemd with a cookie it never "
                          "gave:\n" + self.read(saver_log)[-2000:])
        if portal and self.owner("org.freedesktop.portal.Desktop"):
            log("    (the portal was started on the bus, by something else than the clock)")
        self.desk.close_and_expect_silent_exit()

    # --- gnome-session ----------------------------------------------------------------

    def is_inhibited(self):
        out = self.session.run(["dbus-send", "--session", "--print-reply",
                                "--dest=org.gnome.SessionManager", "/org/gnome/SessionManager",
                                "org.gnome.SessionManager.IsInhibited", "uint32:8"])
        return "boolean true" in out

    def gnome_session(self):
        self.start_system_bus()
        # A session of no components of its own: gnome-session alone, as the session
        # manager every GNOME desktop runs.
        sessions = os.path.join(self.session.tmp, "share", "gnome-session", "sessions")
        os.makedirs(sessions)
        with open(os.path.join(sessions, "velanto.session"), "w") as f:
            f.write("[GNOME Session]\nName=Velanto\nRequiredComponents=\n")
        env = dict(self.session.env, XDG_CURRENT_DESKTOP="GNOME",
                   XDG_DATA_DIRS=os.path.join(self.session.tmp, "share") + ":/usr/share",
                   HOME=os.path.join(self.session.tmp, "home"),
                   GSETTINGS_BACKEND="memory")
        self.session.start_process(
            "gnome-session",
            ["/usr/libexec/gnome-session-binary", "--builtin", "--session=velanto", "--debug",
             "--disable-acceleration-check"], "gnome-session.log", env=env)
        wait_for(lambda: "starting phase RUNNING" in self.read("gnome-session.log"),
                 STEP_TIMEOUT * 2, "gnome-session to reach its running phase")
        if self.is_inhibited():
            raise Failure("gnome-session is inhibited before the clock has started")
        # Started from a terminal: nothing but the program's own word tells who it is.
        s = self.start_velanto("gnome-session")
        steps = (("the space bar starts", "space", RUNNING, True),
                 ("the space bar stops", "space", STOPPED, False),
                 ("Ctrl+P starts", "ctrl+p", RUNNING, True))
        for what, key, status, inhibited in steps:
            s.key(key)
            s.expect(what, status=status)
            wait_for(lambda: self.is_inhibited() == inhibited, STEP_TIMEOUT,
                     f"IsInhibited(8) to be {str(inhibited).lower()} after {what}")
            log(f"    IsInhibited(8) {str(inhibited).lower()} after {what}")
        self.desk.close_and_expect_silent_exit()
        wait_for(lambda: not self.is_inhibited(), STEP_TIMEOUT,
                 "IsInhibited(8) to be false after the close box")
        log("    IsInhibited(8) false after the close box")
        found = re.findall(r"Inhibit xid=\S+ app_id=\S+ reason=.* flags=\d+",
                           self.read("gnome-session.log"))
        log(f"    gnome-session logged: {found[0] if found else 'no inhibition'}")

    # --- sway and swayidle ------------------------------------------------------------

    def sway(self):
        """sway refuses to run where it could become root again: run by root, it runs in
        a user namespace of its own, where root is an ordinary user (uid 65534) with no
        way back; everything else runs as the test's own user. The compositor, swayidle
        and the program share a runtime directory in the test's own folder."""
        import glob
        import json
        import subprocess
        user = []
        if os.getuid() == 0:
            user = ["unshare", "--user", "--map-user=65534", "--map-group=65534", "--"]
            probe = subprocess.run(user + ["true"], capture_output=True, text=True,
                                   timeout=STEP_TIMEOUT)
            if probe.returncode != 0:
                raise Skip("sway does not run as root, and this machine gives root no user "
                           f"namespace to run it in as an ordinary user: "
                           f"{probe.stderr.strip()}")
        home = os.path.join(self.session.tmp, "sway")
        runtime = os.path.join(home, "runtime")
        os.makedirs(runtime, mode=0o700)
        config = os.path.join(home, "config")
        with open(config, "w") as f:
            f.write("xwayland disable\noutput HEADLESS-1 resolution 1280x1024\n")
        env = {"PATH": os.environ["PATH"], "HOME": home, "XDG_RUNTIME_DIR": runtime,
               "LC_ALL": "it_IT.UTF-8"}
        # The program on a session bus of its own, with nothing on it.
        socket = os.path.join(runtime, "bus")
        bus_config = private_bus_config(home, "session", socket)
        bus = self.session.start_process("sway's dbus-daemon", [
            "dbus-daemon", f"--config-file={bus_config}", "--nofork"], "sway-bus.log", env=env)
        env.update(DBUS_SESSION_BUS_ADDRESS=f"unix:path={socket}",
                   DBUS_SYSTEM_BUS_ADDRESS=f"unix:path={os.path.join(runtime, 'none')}")
        for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
            if name in os.environ:
                env[name] = os.environ[name]
        if "LSAN_OPTIONS" in env:
            # Mesa's EGL, which Qt's Wayland client starts, unloads its driver at exit: only
            # a full unwind names the Mesa frames its suppression needs (as in wayland.py).
            env["LSAN_OPTIONS"] = ("fast_unwind_on_malloc=0:print_suppressions=0:"
                                   + env["LSAN_OPTIONS"])
        self.session.start_process("sway", user + ["sway", "-c", config], "sway.log", env=dict(
            env, WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman"))

        def sockets():
            wayland = [p for p in glob.glob(os.path.join(runtime, "wayland-*"))
                       if not p.endswith(".lock")]
            ipc = glob.glob(os.path.join(runtime, "sway-ipc.*.sock"))
            return wayland and ipc and (os.path.basename(wayland[0]), ipc[0])
        display, ipc = wait_for(sockets, STEP_TIMEOUT * 2, "sway to open its sockets")
        wait_for(lambda: os.path.exists(socket), STEP_TIMEOUT, "the program's session bus")
        env.update(WAYLAND_DISPLAY=display, SWAYSOCK=ipc)

        def on_sway(argv):
            result = subprocess.run(argv, env=env, capture_output=True, text=True,
                                    timeout=STEP_TIMEOUT)
            if result.returncode != 0:
                raise Failure(f"{' '.join(argv)} failed: {result.stderr.strip()}")
            return result.stdout

        def view():
            def find(node):
                if node.get("app_id") == "org.velanto.Velanto":
                    return node
                for child in node.get("nodes", []) + node.get("floating_nodes", []):
                    found = find(child)
                    if found:
                        return found
                return None
            return find(json.loads(on_sway(["swaymsg", "-r", "-t", "get_tree"])))

        idle_seconds = 3
        self.session.start_process("swayidle", [
            "swayidle", "-w", "timeout", str(idle_seconds), "echo idle", "resume",
            "echo resume"], "swayidle.log", env=env)

        def idles():
            return self.read("swayidle.log").splitlines().count("idle")
        wait_for(lambda: idles() >= 1, STEP_TIMEOUT, "swayidle's timeout with nothing on "
                 "the screen")

        velanto = subprocess.Popen(
            [os.path.abspath(self.session.binary)],
            env=dict(env, QT_QPA_PLATFORM="wayland"),
            stdout=open(os.path.join(self.session.outdir, "velanto-sway.log"), "w"),
            stderr=subprocess.STDOUT)
        PROCESSES.add("velanto on sway", velanto.pid, velanto)
        wait_for(lambda: (view() or {}).get("focused"), STARTUP_TIMEOUT,
                 "the clock's window to be shown and focused on sway")
        keyboard = ["wtype", "-s", "600", "-k", "space", "-s", "300"]
        on_sway(keyboard)
        wait_for(lambda: view()["inhibit_idle"], STEP_TIMEOUT,
                 "sway to see an idle inhibitor on the clock's window after the space bar")
        before = idles()
        held_for = 3 * idle_seconds + 1
        watch(held_for, lambda: idles() > before and "swayidle's timeout fired",
              "while the clock runs on sway")
        log(f"    sway: inhibit_idle true, no idle event for {held_for} s with a "
            f"{idle_seconds} s timeout")
        on_sway(keyboard)
        wait_for(lambda: not view()["inhibit_idle"], STEP_TIMEOUT,
                 "the inhibitor to go after the space bar stops the clock")
        stopped = time.monotonic()
        wait_for(lambda: idles() > before, STEP_TIMEOUT, "swayidle's timeout after the stop")
        log(f"    idle {time.monotonic() - stopped:.1f} s after the stop")
        on_sway(["swaymsg", "[app_id=org.velanto.Velanto]", "kill"])
        try:
            status = velanto.wait(timeout=STEP_TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure("velanto still runs after sway closed its window") from None
        output = self.read("velanto-sway.log")
        if status != 0 or output:
            raise Failure(f"velanto ended with status {status} on sway:\n{output}")
        self.session.stop_process(bus)


def checks(session):
    rows = Rows(session)
    row = os.environ.get("VELANTO_AWAKE_ROW", "xset")
    step(f"the screen kept awake: {row}", getattr(rows, row.replace("-", "_")))


if __name__ == "__main__":
    # The xscreensaver row watches two of its one-minute timeouts and waits out a third.
    sys.exit(run_test(__doc__, checks, deadline=600))
