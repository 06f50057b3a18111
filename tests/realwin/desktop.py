#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What every real-window test stands on: the processes it starts and their cleanup by PID,
a private X server with D-Bus session and accessibility buses and the Italian keyboard
layout, the program started in it, and the Desk: input through XTEST and the windows read
through the accessibility tree.

Each test is a small script beside this one that imports it and calls run_test() with its
checks; everything started is stopped when the script ends, passes or fails.
"""

import atexit
import ctypes
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

# A generous bound for one thing to happen on screen. A step that works waits only as
# long as the program takes, so the bound only decides how soon a broken step fails.
STEP_TIMEOUT = 15.0
STARTUP_TIMEOUT = 90.0
# The whole run stops (and cleans up) on its own before CTest's timeout would kill it.
OVERALL_DEADLINE = 420
# A program that hangs at its end (waiting on a bus, a dialog) is told from one that is only
# slow under load and the sanitizers: the bound is far above a normal end (about 0.1 s).
EXIT_DEADLINE = 5.0

WHITE_TO_MOVE = "Mossa al Bianco"
BLACK_TO_MOVE = "Mossa al Nero"
RUNNING = "Orologio: in moto"
STOPPED = "Orologio: fermato"
NEW_RAPID = "Nuova partita rapid / blitz"

# The fifty-one keys of the table as the Italian layout names them, with the code the
# program's key table holds for each and its start-up side: Y (yellow) presses White's
# face, R (red) Black's, while the side flag is clear.
KEY_TABLE = [
    ("backslash", 92, "Y"), ("1", 49, "Y"), ("2", 50, "Y"), ("3", 51, "Y"), ("4", 52, "Y"),
    ("5", 53, "Y"), ("6", 54, "Y"), ("7", 55, "R"), ("8", 56, "R"), ("9", 57, "R"),
    ("0", 48, "R"), ("apostrophe", 39, "R"), ("igrave", 236, "R"), ("BackSpace", 8, "R"),
    ("Tab", 9, "Y"), ("q", 113, "Y"), ("w", 119, "Y"), ("e", 101, "Y"), ("r", 114, "Y"),
    ("t", 116, "Y"), ("y", 121, "Y"), ("u", 117, "R"), ("i", 105, "R"), ("o", 111, "R"),
    ("p", 112, "R"), ("egrave", 232, "R"), ("plus", 43, "R"), ("Return", 13, "R"),
    ("a", 97, "Y"), ("s", 115, "Y"), ("d", 100, "Y"), ("f", 102, "Y"), ("g", 103, "Y"),
    ("h", 104, "Y"), ("j", 106, "R"), ("k", 107, "R"), ("l", 108, "R"), ("ograve", 242, "R"),
    ("agrave", 224, "R"), ("ugrave", 249, "R"),
    ("less", 60, "Y"), ("z", 122, "Y"), ("x", 120, "Y"), ("c", 99, "Y"), ("v", 118, "Y"),
    ("b", 98, "Y"), ("n", 110, "R"), ("m", 109, "R"), ("comma", 44, "R"), ("period", 46, "R"),
    ("minus", 45, "R"),
]


def log(message):
    print(message, flush=True)


class Failure(AssertionError):
    pass


class Skip(Exception):
    """The machine cannot give the test what it needs; the reason is printed and CTest
    reports the test as skipped (SKIP_EXIT_STATUS), never as passed or failed."""


SKIP_EXIT_STATUS = 77


# --- the processes this test starts, and their cleanup by PID ---------------------------

def _die_with_parent():
    # Children die with the test even if it is killed outright (SIGKILL from a timeout).
    PR_SET_PDEATHSIG = 1
    try:
        ctypes.CDLL("libc.so.6", use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)
    except OSError:
        pass


def _proc_stat(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            data = f.read()
    except OSError:
        return None
    # The command name may hold blanks and brackets: the fields start after the last ')'.
    fields = data[data.rindex(")") + 2:].split()
    return {"state": fields[0], "ppid": int(fields[1]), "sid": int(fields[3])}


def _alive(pid):
    stat = _proc_stat(pid)
    return stat is not None and stat["state"] not in ("Z", "X")


def _process_table():
    table = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            stat = _proc_stat(int(entry))
            if stat:
                table[int(entry)] = stat
    return table


def _group(table, pid, session_leader):
    """A started process, what it started in its own session, and its direct children."""
    group = [pid]
    if session_leader:
        # The accessibility bus and its registry daemon are started by the launcher and run
        # on in its session, some of them reparented to init.
        group += [p for p, s in table.items() if s["sid"] == pid and p != pid]
    group += [p for p, s in table.items() if s["ppid"] == pid and p not in group]
    return group


def _stop(name, group, reap=lambda: None):
    for pid in group:
        if _alive(pid):
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
    deadline = time.monotonic() + 3.0
    while time.monotonic() < deadline and any(_alive(p) for p in group):
        reap()
        time.sleep(0.02)
    for pid in group:
        if _alive(pid):
            log(f"cleanup: {name} (pid {pid}) ignored SIGTERM, killing it")
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass


class Processes:
    """Every process the test starts, stopped by PID in reverse order of starting.

    A watchdog outside the test's process tree holds the same list and stops what is left
    if the test itself is killed outright (SIGKILL leaves no chance to clean up: the forked
    session bus would outlive it)."""

    def __init__(self):
        self.entries = []  # (name, pid, Popen or None, owns its session)
        self.cleaned = False
        self.watchdog = None

    def start_watchdog(self):
        read_end, write_end = os.pipe()
        child = os.fork()
        if child == 0:
            os.close(write_end)
            try:
                if os.fork() != 0:
                    os._exit(0)  # the watchdog is reparented away from the test's tree
                os.setsid()
                null = os.open(os.devnull, os.O_RDWR)
                for fd in (0, 1, 2):
                    os.dup2(null, fd)
                signal.signal(signal.SIGINT, signal.SIG_IGN)
                signal.signal(signal.SIGHUP, signal.SIG_IGN)
                started, directories, done = [], [], False
                with os.fdopen(read_end) as orders:
                    for line in orders:  # ends when the test closes the pipe or dies
                        if line.strip() == "done":
                            done = True
                        elif line.startswith("dir "):
                            directories.append(line[4:].rstrip("\n"))
                        elif line.strip():
                            pid, leader, name = line.split(maxsplit=2)
                            started.append((name.strip(), int(pid), leader == "1"))
                if not done:
                    table = _process_table()
                    for name, pid, leader in reversed(started):
                        _stop(name, _group(table, pid, leader))
                    for directory in directories:
                        shutil.rmtree(directory, ignore_errors=True)
            finally:
                os._exit(0)
        os.close(read_end)
        os.waitpid(child, 0)
        self.watchdog = os.fdopen(write_end, "w", buffering=1)

    def add(self, name, pid, popen=None, session_leader=False):
        self.entries.append((name, pid, popen, session_leader))
        if self.watchdog:
            self.watchdog.write(f"{pid} {int(session_leader)} {name}\n")

    def add_directory(self, path):
        if self.watchdog:
            self.watchdog.write(f"dir {path}\n")

    def cleanup(self):
        if self.cleaned:
            return
        self.cleaned = True
        table = _process_table()
        for name, pid, _popen, session_leader in reversed(self.entries):
            _stop(name, _group(table, pid, session_leader), self._reap)
        self._reap()
        if self.watchdog:
            self.watchdog.write("done\n")
            self.watchdog.close()
            self.watchdog = None

    def _reap(self):
        for _name, _pid, popen, _leader in self.entries:
            if popen is not None:
                popen.poll()


PROCESSES = Processes()


def _on_signal(signum, _frame):
    PROCESSES.cleanup()
    sys.exit(128 + signum)


def how_it_ended(status):
    """A process's end as Popen reports it, a signal by its name."""
    if status >= 0:
        return f"with status {status}"
    try:
        return f"by {signal.Signals(-status).name}"
    except ValueError:
        return f"by signal {-status}"


def _on_alarm(_signum, _frame):
    raise Failure(f"the whole test took longer than {OVERALL_DEADLINE} s")


# --- the session: X server, buses, keyboard layout, the program -------------------------

def private_bus_config(directory, bus_type, socket):
    """Writes the configuration of a test's own bus (`bus_type` "session" or "system"),
    listening on the Unix socket path `socket`, and returns its path. The bus starts
    services only from DIRECTORY/dbus-1/<bus_type>-services, which the test fills itself:
    nothing installed on the machine (a desktop portal, a screen saver) is started behind
    its back. Any user may connect, and own or call anything."""
    services = os.path.join(directory, "dbus-1", f"{bus_type}-services")
    os.makedirs(services, exist_ok=True)
    path = os.path.join(directory, f"{bus_type}-bus.conf")
    with open(path, "w") as f:
        f.write(f"""<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>{bus_type}</type>
  <listen>unix:path={socket}</listen>
  <keep_umask/>
  <auth>EXTERNAL</auth>
  <servicedir>{services}</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
    <allow user="*"/>
  </policy>
  <limit name="service_start_timeout">120000</limit>
  <limit name="auth_timeout">240000</limit>
</busconfig>
""")
    return path


class Session:
    def __init__(self, binary, outdir):
        self.binary = binary
        self.outdir = outdir
        self.tmp = tempfile.mkdtemp(prefix="velanto-realwin-")
        os.chmod(self.tmp, 0o700)
        PROCESSES.add_directory(self.tmp)
        self.env = dict(os.environ)
        for name in ("WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS", "QT_QPA_PLATFORM",
                     "SESSION_MANAGER", "XAUTHORITY"):
            self.env.pop(name, None)
        self.env["XDG_RUNTIME_DIR"] = self.tmp
        # What the test's programs cache (openbox's log, Mesa's shaders) stays in the test's
        # folder, not in the home of the user who runs it.
        self.env["XDG_CACHE_HOME"] = os.path.join(self.tmp, "cache")
        self.velanto = None
        self.velanto_log = os.path.join(outdir, "velanto.log")
        self.window_manager = None

    def run(self, argv, timeout=STEP_TIMEOUT, check=True):
        try:
            result = subprocess.run(argv, env=self.env, capture_output=True, text=True,
                                    timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"{' '.join(argv)} did not return within {timeout} s")
        if check and result.returncode != 0:
            raise Failure(f"{' '.join(argv)} failed ({result.returncode}): "
                          f"{result.stderr.strip()}")
        return result.stdout

    def start_x(self, screen="1280x1024"):
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{screen}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(self.outdir, "xvfb.log"), "w"),
            preexec_fn=_die_with_parent)
        PROCESSES.add("Xvfb", xvfb.pid, xvfb)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + STARTUP_TIMEOUT
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(0, deadline - time.monotonic()))
            chunk = os.read(read_end, 16) if ready else b""
            if not chunk:
                raise Failure("Xvfb did not report a display")
            number += chunk
        os.close(read_end)
        self.env["DISPLAY"] = ":" + number.decode().strip()
        log(f"Xvfb on display {self.env['DISPLAY']}")

    def start_buses(self):
        bus = os.path.join(self.tmp, "bus")
        config = private_bus_config(self.tmp, "session", bus)
        read_end, write_end = os.pipe()
        subprocess.run(
            ["dbus-daemon", f"--config-file={config}", "--fork", f"--print-pid={write_end}"],
            pass_fds=(write_end,), env=self.env, check=True, timeout=STEP_TIMEOUT,
            stdout=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            pid = int(f.readline().strip())
        PROCESSES.add("dbus-daemon", pid, session_leader=True)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = f"unix:path={bus}"

        # The launcher keeps the desktop's accessibility setting (org.a11y.Status) in
        # GSettings: in memory here, since the test's bus has no dconf to write it to, so
        # that a screen reader turning it on turns it on.
        launcher = subprocess.Popen(
            ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
            env=dict(self.env, GSETTINGS_BACKEND="memory"),
            stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(self.outdir, "at-spi.log"), "w"),
            start_new_session=True, preexec_fn=_die_with_parent)
        PROCESSES.add("at-spi-bus-launcher", launcher.pid, launcher, session_leader=True)
        # Asked without activating anything: the bus must not start a launcher of its own.
        wait_for(lambda: "true" in self.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
             "string:org.a11y.Bus"]), STARTUP_TIMEOUT, "the accessibility bus to start")

    # The window managers a test may run the program under, with what keeps them to
    # themselves: no session manager, no compositor, the settings they come with.
    WINDOW_MANAGERS = {
        "openbox": ["openbox", "--sm-disable"],
        "xfwm4": ["xfwm4", "--compositor=off", "--sm-client-disable"],
    }

    def start_window_manager(self, name="openbox"):
        """Starts a window manager on the display and waits until it manages it."""
        env = dict(self.env, XDG_CONFIG_HOME=os.path.join(self.tmp, "config"))
        wm = subprocess.Popen(
            self.WINDOW_MANAGERS[name], env=env, stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(self.outdir, f"{name}.log"), "w"),
            preexec_fn=_die_with_parent)
        PROCESSES.add(name, wm.pid, wm)

        def managing():
            # A window manager names a window of its own on the root window, and that
            # window names itself.
            pattern = r"window id # (0x[0-9a-f]+)"
            root = re.search(pattern, self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]))
            if not root:
                return False
            own = self.run(["xprop", "-id", root.group(1), "_NET_SUPPORTING_WM_CHECK"])
            match = re.search(pattern, own)
            return bool(match) and int(match.group(1), 16) == int(root.group(1), 16)
        wait_for(managing, STARTUP_TIMEOUT, f"{name} to manage the display")
        self.window_manager = name
        log(f"{name} manages display {self.env['DISPLAY']}")

    def set_keyboard(self):
        self.run(["setxkbmap", "-layout", "it"])
        query = self.run(["setxkbmap", "-query"])
        if not re.search(r"^layout:\s+it$", query, re.M):
            raise Failure(f"the Italian layout is not set:\n{query}")

    def start_velanto(self, log_name="velanto.log", environment=None):
        """Starts the program on this X display, or elsewhere: `environment` overrides the
        session's variables, and a variable given as None is removed."""
        self.velanto_log = os.path.join(self.outdir, log_name)
        env = dict(self.env)
        env.update(QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_QPA_PLATFORM="xcb", LC_ALL="it_IT.UTF-8")
        for name, value in (environment or {}).items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        self.started_at = time.monotonic()
        self.velanto = subprocess.Popen(
            [self.binary], env=env, stdout=open(self.velanto_log, "w"),
            stderr=subprocess.STDOUT, preexec_fn=_die_with_parent)
        PROCESSES.add("velanto", self.velanto.pid, self.velanto)

    def start_process(self, name, argv, log_name, env=None):
        """Starts a helper of the test (a compositor, a stand-in service), stopped by PID
        with everything else; its output goes to log_name in the output directory."""
        process = subprocess.Popen(
            argv, env=env if env is not None else self.env, stdin=subprocess.DEVNULL,
            stdout=open(os.path.join(self.outdir, log_name), "w"), stderr=subprocess.STDOUT,
            preexec_fn=_die_with_parent)
        PROCESSES.add(name, process.pid, process)
        return process

    def stop_process(self, process):
        """Stops a helper before the end of the test, politely first."""
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(timeout=STEP_TIMEOUT)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()

    def velanto_output(self):
        try:
            with open(self.velanto_log, errors="replace") as f:
                return f.read()[-4000:]
        except OSError:
            return ""

    def remove_tmp(self):
        shutil.rmtree(self.tmp, ignore_errors=True)


# --- waiting, input and reading the screen ----------------------------------------------

def wait_for(predicate, timeout, what):
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = predicate()
            if value:
                return value
        except Exception as error:  # windows and their trees come and go while we look
            last_error = error
        if time.monotonic() > deadline:
            detail = f" Last seen: {last_error}" if last_error is not None else ""
            raise Failure(f"timed out after {timeout:.0f} s waiting for {what}.{detail}")
        time.sleep(0.02)


def boot_time():
    """The machine's boot-time clock, the one the program reads, in seconds."""
    return time.clock_gettime(time.CLOCK_BOOTTIME)


SANITIZER_REPORTS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:")


def sanitizer_reports(output):
    """The lines of the program's output in which a sanitizer reports a fault."""
    return [line for line in output.splitlines() if any(r in line for r in SANITIZER_REPORTS)]


class Desk:
    """Input through XTEST and the windows as the accessibility tree shows them."""

    def __init__(self, session):
        self.session = session
        os.environ["DISPLAY"] = session.env["DISPLAY"]
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = session.env["DBUS_SESSION_BUS_ADDRESS"]
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        import pyatspi  # only now: it finds its bus through the environment just set
        self.atspi = pyatspi
        self.pid = None
        self.main_wid = None

    def attach(self):
        """Waits for the program just started to show its main window and its controls."""
        self.pid = self.session.velanto.pid
        self.main_wid = self.window_id("Velanto 3.0", STARTUP_TIMEOUT)
        wait_for(self.controls, STARTUP_TIMEOUT, "the main window's controls in the "
                 "accessibility tree")

    def start_named(self, name, environment=None, **wanted):
        """Starts the program with its own log, velanto-NAME.log, waits for its start-up
        texts (and what else `wanted` names) and gives its main window the focus."""
        self.session.start_velanto(f"velanto-{name}.log", environment)
        self.attach()
        self.expect("the start-up texts", button="GIOCA", **wanted)
        self.focus_main()
        return self

    # input

    def xdotool(self, *args):
        return self.session.run(["xdotool", *args])

    def focus_main(self):
        self.xdotool("windowfocus", "--sync", str(self.main_wid))

    def key(self, *names):
        self.xdotool("key", *names)

    def type(self, text):
        self.xdotool("type", "--delay", "20", "--", text)

    def click(self, x, y):
        self.xdotool("mousemove", str(x), str(y), "click", "1")

    def click_centre(self, accessible):
        x, y, w, h = self.extents(accessible)
        self.click(x + w // 2, y + h // 2)

    # windows

    def popup_on_screen(self, what):
        """Waits until the display server shows the popup menu the program has shown: on
        X11 the program maps it itself, so a menu the accessibility tree shows is there."""

    def window_id(self, title, timeout=STEP_TIMEOUT):
        pattern = "^" + re.escape(title) + "$"

        def find():
            out = self.session.run(["xdotool", "search", "--onlyvisible", "--name", pattern],
                                   check=False)
            ids = [int(line) for line in out.split()]
            return ids[0] if ids else None
        return wait_for(find, timeout, f"the window \"{title}\" to be shown")

    def window_shown(self, title):
        pattern = "^" + re.escape(title) + "$"
        out = self.session.run(["xdotool", "search", "--onlyvisible", "--name", pattern],
                               check=False)
        return bool(out.split())

    def window_origin(self, wid):
        out = self.session.run(["xdotool", "getwindowgeometry", "--shell", str(wid)])
        values = dict(line.split("=", 1) for line in out.split())
        return int(values["X"]), int(values["Y"])

    def close_box(self, wid, what):
        """Sends what a window manager sends when the window's close box is clicked."""
        from Xlib import X, display as xdisplay, protocol
        connection = xdisplay.Display(self.session.env["DISPLAY"])
        try:
            window = connection.create_resource_object("window", wid)
            protocols = connection.intern_atom("WM_PROTOCOLS")
            delete = connection.intern_atom("WM_DELETE_WINDOW")
            if delete not in (window.get_wm_protocols() or []):
                raise Failure(f"{what} does not take WM_DELETE_WINDOW from a close box")
            event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                                 data=(32, [delete, X.CurrentTime, 0, 0, 0]))
            window.send_event(event, event_mask=X.NoEventMask)
            # A round trip, not a flush: closed straight after a flush, the connection
            # sometimes loses the event before the server has handled it.
            connection.sync()
        finally:
            connection.close()

    def expect_exit(self, cause, deadline=EXIT_DEADLINE):
        """The program ends after `cause` with status 0 and no sanitizer report, within
        `deadline` seconds unless it is None (then only a hang fails). Returns its output."""
        bound = (deadline or 0) + 10
        sent = time.monotonic()
        try:
            status = self.session.velanto.wait(timeout=bound)
        except subprocess.TimeoutExpired:
            raise Failure(f"velanto still runs {bound:.0f} s after {cause}") from None
        took = time.monotonic() - sent
        log(f"    velanto ended with status {status} {took:.2f} s after {cause}")
        output = self.session.velanto_output()
        if status != 0 or sanitizer_reports(output):
            raise Failure(f"velanto ended with status {status} after {cause}:\n{output}")
        if deadline is not None and took > deadline:
            raise Failure(f"velanto took {took:.2f} s to end, more than {deadline} s")
        return output

    def close_and_expect_silent_exit(self):
        """The main window's close box ends the program cleanly, and it prints nothing."""
        self.close_box(self.main_wid, "the main window")
        output = self.expect_exit("the close box")
        if output:
            raise Failure(f"velanto printed:\n{output}")

    def confirm_new_game(self, dialog, minutes):
        """OK in the Options dialog, Sì to the reset: a new rapid game of `minutes`."""
        self.click_centre(self.button(dialog, "OK"))
        self.click_centre(self.button(self.shown("Nuova cadenza"), "Yes", "Sì", "Si"))
        shown = f"0.{minutes:02d}.00"
        self.expect(f"the new game of {minutes} minutes", white=shown, black=shown,
                    status=NEW_RAPID)

    def screenshot(self, wid, name):
        path = os.path.join(self.session.outdir, name)
        self.session.run(["import", "-window", str(wid), path])
        return path

    def client_rect(self, wid):
        """The window's client area (x, y, width, height) on the screen."""
        out = self.session.run(["xwininfo", "-id", str(wid)])
        values = {}
        for key, label in (("x", "Absolute upper-left X"), ("y", "Absolute upper-left Y"),
                           ("w", "Width"), ("h", "Height")):
            values[key] = int(re.search(rf"^\s*{label}:\s+(-?\d+)", out, re.M).group(1))
        return values["x"], values["y"], values["w"], values["h"]

    def frame_extents(self, wid):
        """The frame (left, right, top, bottom) the window manager has put around the
        window, or None when it has announced none."""
        out = self.session.run(["xprop", "-id", str(wid), "_NET_FRAME_EXTENTS"])
        match = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", out)
        return tuple(int(v) for v in match.groups()) if match else None

    def frame_rect(self, wid):
        """The window with its frame (x, y, width, height) on the screen."""
        x, y, w, h = self.client_rect(wid)
        left, right, top, bottom = self.frame_extents(wid) or (0, 0, 0, 0)
        return x - left, y - top, w + left + right, h + top + bottom

    def screenshot_frame(self, wid, name):
        """The window as the screen shows it, with the frame around it."""
        x, y, w, h = self.frame_rect(wid)
        path = os.path.join(self.session.outdir, name)
        self.session.run(["import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}",
                          "+repage", path])
        return path

    # the accessibility tree

    def app(self):
        desktop = self.atspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == self.pid:
                return app
        return None

    def top_level(self, name):
        app = self.app()
        if app is None:
            return None
        for i in range(app.childCount):
            window = app.getChildAtIndex(i)
            if window is not None and window.name == name:
                return window
        return None

    def extents(self, accessible):
        if isinstance(accessible, tuple):  # a place known without the tree (x, y, w, h)
            return accessible
        box = accessible.queryComponent().getExtents(self.atspi.DESKTOP_COORDS)
        return box.x, box.y, box.width, box.height

    def descendants(self, root, role=None):
        found = []

        def walk(node):
            for i in range(node.childCount):
                child = node.getChildAtIndex(i)
                if child is None:
                    continue
                try:
                    matches = role is None or child.getRole() == role
                    child.childCount
                except Exception:  # pyatspi reports it as GLib's error
                    # Gone while we looked: an announcement the program has let go of.
                    continue
                if matches:
                    found.append(child)
                walk(child)
        walk(root)
        return found

    def dialog(self, title):
        """The X window and the accessible of the dialog, once it is shown and in the tree."""
        wid = self.window_id(title)
        return wid, self.shown(title)

    def shown(self, title):
        """The accessible of the top-level window `title` (a dialog, a message box), once it
        is in the tree."""
        return wait_for(lambda: self.top_level(title), STEP_TIMEOUT,
                        f"the window \"{title}\" in the accessibility tree")

    def button(self, window, *names):
        """The push button of the window that is called by one of `names` (access key
        marks aside)."""
        for button in self.descendants(window, self.atspi.ROLE_PUSH_BUTTON):
            if button.name.replace("&", "") in names:
                return button
        raise Failure(f"{window.name!r} has no button {names}: "
                      + str([b.name for b in self.descendants(window,
                                                              self.atspi.ROLE_PUSH_BUTTON)]))

    def field_at(self, window, wid, left, top):
        """The text field of the window whose top left corner stands at (left, top) in
        twips from the window's origin."""
        ox, oy = self.window_origin(wid)
        for field in self.descendants(window, self.atspi.ROLE_TEXT):
            x, y, _w, _h = self.extents(field)
            if abs((x - ox) - left / 15) <= 2 and abs((y - oy) - top / 15) <= 2:
                return field
        raise Failure(f"{window.name!r} has no field at {left}, {top} twips")

    def set_field(self, field, text):
        """Replaces the text of the field by typing, as a user does."""
        self.click_centre(field)
        self.key("ctrl+a")
        self.type(text)
        wait_for(lambda: field.queryText().getText(0, -1) == text, STEP_TIMEOUT,
                 f"the field to show {text!r}")

    def main_window(self):
        window = self.top_level("Velanto 3.0")
        if window is None:
            raise Failure("the main window \"Velanto 3.0\" is not in the accessibility tree")
        return window

    def controls(self):
        """The main window's controls, found by role and by what they say: each face is
        named by its time in words, side first ("Bianco 5 minuti"), and shows its digits
        in its description; the run/stop button is a button."""
        window = self.main_window()
        labels = self.descendants(window, self.atspi.ROLE_LABEL)
        buttons = self.descendants(window, self.atspi.ROLE_PUSH_BUTTON)
        bars = self.descendants(window, self.atspi.ROLE_STATUS_BAR)
        found = {"window": window}
        for label in labels:
            if re.match(r"Bianco\b", label.name):
                found["white"] = label
            elif re.match(r"Nero\b", label.name):
                found["black"] = label
            elif label.name == "CONTATORE":
                found["heading"] = label
        for button in buttons:
            if button.name in ("GIOCA", "STOP"):
                found["button"] = button
        missing = {"white", "black", "button", "heading"} - found.keys()
        if missing or len(bars) != 1:
            raise Failure(f"the main window lacks {sorted(missing)} or its one status bar "
                          f"(labels: {[(l.name, l.description) for l in labels]})")
        found["status"] = bars[0]
        # The move number is the label right under its heading "CONTATORE".
        hx, hy, hw, hh = self.extents(found["heading"])
        below = []
        for label in labels:
            x, y, w, h = self.extents(label)
            if y > hy and abs((x + w / 2) - (hx + hw / 2)) <= 2:
                below.append((y, label))
        if not below:
            raise Failure("no label stands under \"CONTATORE\" for the move number")
        found["move"] = min(below, key=lambda item: item[0])[1]
        # The grey frame of the button is decoration, out of the tree: the box around the
        # caption's rectangle, 120 twips wider on each side and 90 higher on top.
        bx, by, bw, bh = self.extents(found["button"])
        found["frame"] = (bx - 8, by - 6, bw + 16, bh + 8)
        return found

    def state(self):
        c = self.controls()
        return {"white": c["white"].description, "black": c["black"].description,
                "move": c["move"].name,
                "button": c["button"].name, "status": c["status"].name}

    def expect(self, what, timeout=STEP_TIMEOUT, **wanted):
        """Waits until the main window shows every text in `wanted`."""
        last = {}

        def matches():
            last.clear()
            last.update(self.state())
            return all(last[k] == v for k, v in wanted.items())
        try:
            wait_for(matches, timeout, what)
        except Failure as failure:
            raise Failure(f"{failure} Wanted {wanted}, the window shows {last}") from None
        return dict(last)

    def expect_now(self, what, **wanted):
        """The main window shows every text in `wanted` at this moment."""
        shown = self.state()
        if any(shown[k] != v for k, v in wanted.items()):
            raise Failure(f"{what}: wanted {wanted}, the window shows {shown}")


# --- the checks ------------------------------------------------------------------------

def face_seconds(text):
    match = re.fullmatch(r"(\d+)\.(\d\d)\.(\d\d)", text)
    if not match:
        raise Failure(f"a face reads {text!r}, not a time like 0.05.00")
    h, m, s = (int(g) for g in match.groups())
    return h * 3600 + m * 60 + s


def ink_colours(session, image, crop):
    """How many pixels inside crop (x, y, w, h) of the image are red ink and how many are
    dark ink."""
    x, y, w, h = crop
    data = subprocess.run(["convert", image, "-crop", f"{w}x{h}+{x}+{y}", "+repage",
                           "-depth", "8", "rgb:-"], env=session.env, capture_output=True,
                          check=True, timeout=STEP_TIMEOUT).stdout
    red = dark = 0
    for i in range(0, len(data) - 2, 3):
        r, g, b = data[i], data[i + 1], data[i + 2]
        if r > 160 and g < 100 and b < 100:
            red += 1
        elif r < 80 and g < 80 and b < 80:
            dark += 1
    return red, dark


def ink_box(session, image, crop, light_ink):
    """The size (w, h) of the bounding box of the text drawn inside crop (x, y, w, h)."""
    x, y, w, h = crop
    negate = ["-negate"] if light_ink else []
    out = session.run(["convert", image, "-crop", f"{w}x{h}+{x}+{y}", "+repage",
                       "-colorspace", "gray", *negate, "-threshold", "50%", "-format", "%@",
                       "info:"])
    match = re.match(r"(\d+)x(\d+)", out)
    return int(match.group(1)), int(match.group(2))


def reference_box(session, font_pattern, pixels, text):
    """The size (w, h) the intended font gives the text at that pixel size, and its file."""
    family, font = session.run(["fc-match", "-f", "%{family}|%{file}", font_pattern]).split("|")
    if font_pattern.split(":")[0] not in family.split(","):
        raise Failure(f"the font {font_pattern} is not installed (fontconfig offers {family})")
    out = session.run(["convert", "-background", "white", "-fill", "black", "-font", font,
                       "-density", "72", "-pointsize", str(pixels), f"label:{text}",
                       "-colorspace", "gray", "-threshold", "50%", "-format", "%@",
                       "info:"])
    match = re.match(r"(\d+)x(\d+)", out)
    return int(match.group(1)), int(match.group(2)), font


def font_problems(session, image, checks):
    """What is drawn to another size than its intended font gives it: for each check (what,
    crop, light_ink, font_pattern, pixels, text), the text drawn inside crop of the image."""
    problems = []
    for what, crop, light_ink, font_pattern, pixels, text in checks:
        got = ink_box(session, image, crop, light_ink)
        ref_w, ref_h, font = reference_box(session, font_pattern, pixels, text)
        log(f"    {what}: ink {got[0]}x{got[1]}, {os.path.basename(font)} "
            f"draws {ref_w}x{ref_h}")
        if abs(got[0] - ref_w) > max(3, round(0.03 * ref_w)) or abs(got[1] - ref_h) > 2:
            problems.append(f"{what} is drawn {got[0]}x{got[1]} px, "
                            f"{os.path.basename(font)} would draw {ref_w}x{ref_h}")
    return problems


def step(name, function):
    """Runs one named check, logging its name and how long it took."""
    started = time.monotonic()
    log(f"--- {name}")
    function()
    log(f"    ok ({time.monotonic() - started:.1f} s)")


class Steps:
    """What every test's checks share: named steps, the menus, and the program's end."""

    def __init__(self, session, desk):
        self.session = session
        self.s = desk

    def step(self, name, function):
        step(name, function)

    def click_menu(self, menu, item):
        s = self.s
        window = s.main_window()
        entries = [m for m in s.descendants(window, s.atspi.ROLE_MENU_ITEM) if m.name == menu]
        if not entries:
            raise Failure(f"no menu {menu!r}")
        s.click_centre(entries[0])
        popup = entries[0].getChildAtIndex(0)
        wait_for(lambda: popup.getState().contains(s.atspi.STATE_SHOWING), STEP_TIMEOUT,
                 f"the menu {menu!r} to open")
        s.popup_on_screen(menu)
        items = [m for m in s.descendants(popup, s.atspi.ROLE_MENU_ITEM) if m.name == item]
        if not items:
            raise Failure(f"the menu {menu!r} has no item {item!r}")
        wait_for(lambda: s.extents(items[0])[2] > 0, STEP_TIMEOUT, f"{item!r} to be laid out")
        s.click_centre(items[0])

    def expect_clean_exit(self, cause, deadline=EXIT_DEADLINE):
        """The program ends with status 0, within `deadline` seconds unless it is None."""
        return self.s.expect_exit(cause, deadline)


# --- one test's run -------------------------------------------------------------------

def run_test(usage, body, deadline=OVERALL_DEADLINE, screen="1280x1024"):
    """Runs body(session) in a fresh session: `SCRIPT VELANTO_BINARY OUTPUT_DIRECTORY`.

    The X server, the buses and the Italian layout are up when body starts; body starts the
    program itself. Returns the process status: 0 when body returns, 1 when it fails."""
    global OVERALL_DEADLINE
    if len(sys.argv) != 3:
        sys.exit(usage)
    binary = os.path.abspath(sys.argv[1])
    outdir = os.path.abspath(sys.argv[2])
    os.makedirs(outdir, exist_ok=True)
    for old in os.listdir(outdir):
        if old.endswith(".png"):
            os.remove(os.path.join(outdir, old))

    PROCESSES.start_watchdog()
    atexit.register(PROCESSES.cleanup)
    for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(signum, _on_signal)
    OVERALL_DEADLINE = deadline
    signal.signal(signal.SIGALRM, _on_alarm)
    signal.alarm(deadline)

    began = time.monotonic()
    session = Session(binary, outdir)
    name = os.path.splitext(os.path.basename(sys.argv[0]))[0]
    try:
        session.start_x(screen)
        session.start_buses()
        session.set_keyboard()
        body(session)
        log(f"{name} passed in {time.monotonic() - began:.1f} s")
        return 0
    except Skip as reason:
        log(f"SKIPPED: {reason}")
        return SKIP_EXIT_STATUS
    except Exception as failure:  # a Failure, or a tool that broke on the way
        if not isinstance(failure, Failure):
            traceback.print_exc()
        log(f"FAIL: {failure}")
        if session.velanto is not None and session.velanto.poll() is not None:
            log(f"velanto has ended {how_it_ended(session.velanto.returncode)}")
        output = session.velanto_output()
        if output:
            log("velanto's output:\n" + output)
        return 1
    finally:
        signal.alarm(0)
        PROCESSES.cleanup()
        session.remove_tmp()
