#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The shipped velanto binary on a real X display.

The scenario player proves the clock on virtual time; this proves the program itself: that
real key presses reach the main window through X11 and Qt's focus handling (Tab, Enter and
Backspace among them), that the faces are drawn in the fonts they ask for, that menus,
access keys, shortcuts, clicks and the Options dialog work, and that a close request from
the window manager ends the process cleanly.

It starts a private Xvfb, a D-Bus session bus and the accessibility bus with the Italian
keyboard layout, sends input with xdotool through XTEST (never synthetic events), and reads
the windows through the accessibility tree as a screen reader does: a label's text is its
accessible name, the status bar's name its message, and each face says whose clock it is in
its accessible description. Screenshots of the four windows go to the output directory.

    realwin.py VELANTO_BINARY OUTPUT_DIRECTORY

Runs with Debian's /usr/bin/python3, which has pyatspi and python-xlib. Everything it starts
is stopped by PID when it ends, passes or fails.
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
EXIT_DEADLINE = 2.0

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


def _on_alarm(_signum, _frame):
    raise Failure(f"the whole test took longer than {OVERALL_DEADLINE} s")


# --- the session: X server, buses, keyboard layout, the program -------------------------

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
        self.velanto = None
        self.velanto_log = os.path.join(outdir, "velanto.log")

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

    def start_x(self):
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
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
        read_end, write_end = os.pipe()
        subprocess.run(
            ["dbus-daemon", "--session", f"--address=unix:path={bus}", "--fork",
             f"--print-pid={write_end}"],
            pass_fds=(write_end,), env=self.env, check=True, timeout=STEP_TIMEOUT,
            stdout=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            pid = int(f.readline().strip())
        PROCESSES.add("dbus-daemon", pid, session_leader=True)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = f"unix:path={bus}"

        launcher = subprocess.Popen(
            ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=self.env,
            stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(self.outdir, "at-spi.log"), "w"),
            start_new_session=True, preexec_fn=_die_with_parent)
        PROCESSES.add("at-spi-bus-launcher", launcher.pid, launcher, session_leader=True)
        # Asked without activating anything: the bus must not start a launcher of its own.
        wait_for(lambda: "true" in self.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
             "string:org.a11y.Bus"]), STARTUP_TIMEOUT, "the accessibility bus to start")

    def set_keyboard(self):
        self.run(["setxkbmap", "-layout", "it"])
        query = self.run(["setxkbmap", "-query"])
        if not re.search(r"^layout:\s+it$", query, re.M):
            raise Failure(f"the Italian layout is not set:\n{query}")

    def start_velanto(self, log_name="velanto.log"):
        self.velanto_log = os.path.join(self.outdir, log_name)
        env = dict(self.env)
        env.update(QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_QPA_PLATFORM="xcb", LC_ALL="it_IT.UTF-8")
        self.started_at = time.monotonic()
        self.velanto = subprocess.Popen(
            [self.binary], env=env, stdout=open(self.velanto_log, "w"),
            stderr=subprocess.STDOUT, preexec_fn=_die_with_parent)
        PROCESSES.add("velanto", self.velanto.pid, self.velanto)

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

    # input

    def xdotool(self, *args):
        return self.session.run(["xdotool", *args])

    def focus_main(self):
        self.xdotool("windowfocus", "--sync", str(self.main_wid))

    def key(self, *names):
        self.xdotool("key", *names)

    def type(self, text):
        self.xdotool("type", "--delay", "20", text)

    def click(self, x, y):
        self.xdotool("mousemove", str(x), str(y), "click", "1")

    def click_centre(self, accessible):
        x, y, w, h = self.extents(accessible)
        self.click(x + w // 2, y + h // 2)

    # windows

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

    def screenshot(self, wid, name):
        path = os.path.join(self.session.outdir, name)
        self.session.run(["import", "-window", str(wid), path])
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
        box = accessible.queryComponent().getExtents(self.atspi.DESKTOP_COORDS)
        return box.x, box.y, box.width, box.height

    def descendants(self, root, role=None):
        found = []

        def walk(node):
            for i in range(node.childCount):
                child = node.getChildAtIndex(i)
                if child is None:
                    continue
                if role is None or child.getRole() == role:
                    found.append(child)
                walk(child)
        walk(root)
        return found

    def main_window(self):
        window = self.top_level("Velanto 3.0")
        if window is None:
            raise Failure("the main window \"Velanto 3.0\" is not in the accessibility tree")
        return window

    def controls(self):
        """The main window's controls, found by role and by what they say."""
        window = self.main_window()
        labels = self.descendants(window, self.atspi.ROLE_LABEL)
        bars = self.descendants(window, self.atspi.ROLE_STATUS_BAR)
        found = {"window": window}
        for label in labels:
            if label.description == "Orologio del Bianco":
                found["white"] = label
            elif label.description == "Orologio del Nero":
                found["black"] = label
            elif label.name in ("GIOCA", "STOP"):
                found["button"] = label
            elif label.name == "CONTATORE":
                found["heading"] = label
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
            if y > hy and abs((x + w / 2) - (hx + hw / 2)) <= 2 and label is not found["button"]:
                below.append((y, label))
        if not below:
            raise Failure("no label stands under \"CONTATORE\" for the move number")
        found["move"] = min(below, key=lambda item: item[0])[1]
        # The grey frame of the button: the blank label that holds the caption's rectangle.
        bx, by, bw, bh = self.extents(found["button"])
        for label in labels:
            x, y, w, h = self.extents(label)
            if (label.name == "" and x < bx and y < by and x + w > bx + bw
                    and y + h > by + bh):
                found["frame"] = label
        if "frame" not in found:
            raise Failure("no grey frame around the run/stop button")
        return found

    def state(self):
        c = self.controls()
        return {"white": c["white"].name, "black": c["black"].name, "move": c["move"].name,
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


class Checks:
    def __init__(self, session, desk):
        self.session = session
        self.s = desk

    def step(self, name, function):
        started = time.monotonic()
        log(f"--- {name}")
        function()
        log(f"    ok ({time.monotonic() - started:.1f} s)")

    # start-up

    def startup_texts(self):
        s = self.s
        shown = s.expect("the start-up texts", white="0.05.00", black="0.05.00", move="1",
                         button="GIOCA", status="Velanto 3.0 Beta Version 4")
        log(f"    start-up: {shown}")
        c = s.controls()
        names = sorted(l.name for l in s.descendants(c["window"], s.atspi.ROLE_LABEL))
        for text in ("Velanto ?", "esattamente !", "CONTATORE", "0"):
            if text not in names:
                raise Failure(f"the main window shows no label {text!r}: {names}")
        menus = [m.name for m in s.descendants(c["window"], s.atspi.ROLE_MENU_ITEM)]
        for text in ("Orologio", "Nuovo", "Gioca", "Esci", "Impostazioni", "Opzioni...",
                     "?", "Scorciatoie...", "Informazioni su Velanto"):
            if text not in menus:
                raise Failure(f"the menus lack {text!r}: {menus}")
        # A fixed window, centred on the screen when it first shows.
        from Xlib import display as xdisplay
        connection = xdisplay.Display(self.session.env["DISPLAY"])
        try:
            window = connection.create_resource_object("window", s.main_wid)
            hints = window.get_wm_normal_hints()
            geometry = window.get_geometry()
            screen = connection.screen()
            x, y = s.window_origin(s.main_wid)
        finally:
            connection.close()
        if not hints or (hints.min_width, hints.min_height) != (hints.max_width,
                                                                hints.max_height):
            raise Failure(f"the main window can be resized: size hints {hints}")
        centre = (x + geometry.width / 2, y + geometry.height / 2)
        middle = (screen.width_in_pixels / 2, screen.height_in_pixels / 2)
        if abs(centre[0] - middle[0]) > 2 or abs(centre[1] - middle[1]) > 2:
            raise Failure(f"the main window stands at {x}, {y} ({geometry.width} x "
                          f"{geometry.height}), not centred on the screen")
        # Stopped: the faces stand still.
        time.sleep(1.2)
        s.expect_now("the stopped clock stands still", white="0.05.00", black="0.05.00")

    def screenshot_main_and_fonts(self):
        s = self.s
        path = s.screenshot(s.main_wid, "orologio.png")
        ox, oy = s.window_origin(s.main_wid)
        c = s.controls()

        def crop(accessible, inset):
            x, y, w, h = s.extents(accessible)
            return (x - ox + inset, y - oy + inset, w - 2 * inset, h - 2 * inset)

        # Our Xvfb sets no Xft.dpi, so Qt draws 96 dots to the inch: Arial 72 pt is
        # Liberation Sans at 96 px. A stand-in font draws its text to another size.
        checks = [
            ("face 0 (Arial 72)", crop(c["white"], 3), False,
             "Liberation Sans:style=Regular", 96, "0.05.00"),
            ("move number (Courier New 36 bold)", crop(c["move"], 0), True,
             "Liberation Mono:style=Bold", 48, "1"),
        ]
        for label in s.descendants(c["window"], s.atspi.ROLE_LABEL):
            if label.name == "Velanto ?":
                checks.append(("slogan (Bookman Old Style 24 italic)", crop(label, 0), True,
                               "URW Bookman:style=Demi Italic", 32, "Velanto ?"))
        problems = []
        for what, box, light_ink, pattern, pixels, text in checks:
            got = ink_box(self.session, path, box, light_ink)
            ref_w, ref_h, font = reference_box(self.session, pattern, pixels, text)
            tolerance = max(3, round(0.03 * ref_w))
            log(f"    {what}: ink {got[0]}x{got[1]}, {os.path.basename(font)} "
                f"draws {ref_w}x{ref_h}")
            if abs(got[0] - ref_w) > tolerance or abs(got[1] - ref_h) > 2:
                problems.append(f"{what} is drawn {got[0]}x{got[1]} px, "
                                f"{os.path.basename(font)} would draw {ref_w}x{ref_h}")
        # The menu bar must stay readable on the black window: dark text on a light bar.
        w = s.extents(c["window"])[2]
        bar_height = s.extents(c["white"])[1] - oy - 32  # faces: 480 twips below the bar
        if bar_height < 10:
            problems.append(f"no menu bar above the client area ({bar_height} px)")
        else:
            out = self.session.run(["convert", path, "-crop", f"{w}x{bar_height}+0+0",
                                    "+repage", "-colorspace", "gray", "-format",
                                    "%[fx:mean] %[fx:minima] %[fx:maxima]", "info:"])
            mean, low, high = (float(v) for v in out.split())
            log(f"    menu bar: mean {mean:.2f}, darkest {low:.2f}, lightest {high:.2f}")
            if high - low < 0.5 or mean < 0.5:
                problems.append(f"the menu bar text is not readable (grey mean {mean:.2f}, "
                                f"range {low:.2f}..{high:.2f})")
        if problems:
            raise Failure("; ".join(problems))

    # the run/stop toggle

    def space_runs_and_stops(self):
        s = self.s
        s.focus_main()
        s.key("space")
        s.expect("the space bar to start the clock", status=RUNNING, button="STOP")
        started = time.monotonic()
        first = face_seconds(s.state()["white"])
        time.sleep(3.2)
        shown = s.state()
        elapsed = time.monotonic() - started
        dropped = first - face_seconds(shown["white"])
        log(f"    White's face went {first} -> {face_seconds(shown['white'])} s "
            f"in {elapsed:.1f} s")
        if not (elapsed - 1.5 <= dropped <= elapsed + 1.5):
            raise Failure(f"White's face dropped {dropped} s in {elapsed:.1f} s of real time")
        if shown["black"] != "0.05.00":
            raise Failure(f"the waiting face moved: {shown['black']}")
        s.key("space")
        stopped = s.expect("the space bar to stop the clock", status=STOPPED, button="GIOCA")
        time.sleep(1.3)
        s.expect_now("the stopped face stands still", white=stopped["white"],
                     black="0.05.00", status=STOPPED)

    # keys

    def barrier(self):
        """Two Ctrl+P: once both have shown, every key sent before them has been handled."""
        s = self.s
        s.key("ctrl+p")
        s.expect("Ctrl+P to stop the clock", status=STOPPED, button="GIOCA")
        s.key("ctrl+p")
        s.expect("Ctrl+P to start the clock", status=RUNNING, button="STOP")

    def new_running_game(self):
        s = self.s
        s.focus_main()
        s.key("ctrl+n")
        s.expect("Ctrl+N to start a new game", status=NEW_RAPID, move="1", button="GIOCA",
                 white="0.05.00", black="0.05.00")
        s.key("space")
        s.expect("the space bar to start the clock", status=RUNNING, button="STOP")

    def alt_tap_keeps_keys(self):
        s = self.s
        self.new_running_game()
        # A menu bar in keyboard mode would take "o" and "i" as access letters and the
        # space bar as "open the menu"; a letter it does not know would still pass.
        s.key("alt")
        s.key("a")
        s.expect("\"a\" after a lone Alt tap to end White's move", status=BLACK_TO_MOVE)
        s.key("alt")
        s.key("o")
        s.expect("\"o\" after a lone Alt tap to end Black's move", status=WHITE_TO_MOVE,
                 move="2")
        s.key("alt")
        s.key("space")
        s.expect("the space bar after a lone Alt tap to stop the clock", status=STOPPED)
        s.key("alt")
        s.key("space")
        s.expect("the space bar after a lone Alt tap to start the clock", status=RUNNING)

    def access_keys_open_menus(self):
        s = self.s
        window = s.main_window()
        popups = {}
        for item in s.descendants(window, s.atspi.ROLE_MENU_ITEM):
            if item.name in ("Orologio", "Impostazioni", "?") and item.childCount:
                popups[item.name] = item.getChildAtIndex(0)

        def showing(popup):
            return popup.getState().contains(s.atspi.STATE_SHOWING)
        s.focus_main()
        s.key("alt+o")
        wait_for(lambda: showing(popups["Orologio"]), STEP_TIMEOUT,
                 "Alt+O to open the menu \"Orologio\"")
        s.key("Escape")
        wait_for(lambda: not showing(popups["Orologio"]), STEP_TIMEOUT,
                 "Escape to close the menu \"Orologio\"")
        s.key("alt+i")
        wait_for(lambda: showing(popups["Impostazioni"]), STEP_TIMEOUT,
                 "Alt+I to open the menu \"Impostazioni\"")
        s.key("Escape")
        wait_for(lambda: not showing(popups["Impostazioni"]), STEP_TIMEOUT,
                 "Escape to close the menu \"Impostazioni\"")
        # With the menu closed the keys belong to the clock again.
        s.key("a")
        s.expect("\"a\" to end White's move after the menus closed", status=BLACK_TO_MOVE)

    def table_keys(self):
        s = self.s
        self.new_running_game()
        yellow = [k for k in KEY_TABLE if k[2] == "Y"]
        red = [k for k in KEY_TABLE if k[2] == "R"]
        # White and Black in turn, so that every key meets its own player's turn first.
        order = []
        for i in range(max(len(yellow), len(red))):
            order += yellow[i:i + 1] + red[i:i + 1]
        move = 1
        faults = []
        previous = None
        for name, code, side in order:
            white = side == "Y"
            player = "White" if white else "Black"

            def ends_move(move_before):
                expected = move_before if white else move_before + 1
                s.key(name)
                s.expect(f"key {name} (code {code}) to end {player}'s move",
                         status=BLACK_TO_MOVE if white else WHITE_TO_MOVE,
                         move=str(expected))
                return expected
            try:
                move = ends_move(move)
            except Failure as failure:
                # Once more from a known turn: if it works now, the wrong-turn press of the
                # key before had ended a move and handed the turn over.
                move = self.resync(white)
                try:
                    move = ends_move(move)
                    faults.append(f"key {previous} acted on the wrong turn: it ended a move "
                                  f"that was not its player's")
                except Failure:
                    faults.append(f"key {name} (code {code}, {side}) does not end "
                                  f"{player}'s move: {failure}")
                    move = self.resync(not white)
                    previous = None
                    continue
            # Now the other player is to move: the same key must do nothing at all.
            s.key(name)
            self.barrier()
            shown = s.state()
            if shown["move"] != str(move):
                faults.append(f"key {name} (code {code}, {side}) acted on the wrong turn: "
                              f"move number {shown['move']}, expected {move}")
                move = self.resync(not white)
            previous = f"{name} (code {code}, {side})"
        if faults:
            raise Failure(f"{len(faults)} faults among the {len(KEY_TABLE)} table keys:\n    "
                          + "\n    ".join(faults))

    def resync(self, white_to_move):
        """After a fault: a new running game with the given player to move; the move
        number it stands at."""
        self.new_running_game()
        if not white_to_move:
            self.s.click_centre(self.s.controls()["white"])
            self.s.expect("a click on White's face to end the move", status=BLACK_TO_MOVE)
        return 1

    def capitals_and_keypad(self):
        s = self.s
        self.new_running_game()
        # A capital A is code 65, no key of the table, however it is typed.
        s.key("shift+a")
        s.key("Caps_Lock", "a", "Caps_Lock")
        self.barrier()
        s.key("a")
        s.expect("\"a\" to end White's move after Shift+A and Caps Lock+A did nothing",
                 status=BLACK_TO_MOVE, move="1")
        # The keypad's Enter is the Enter key; with Num Lock its 1 types the digit 1.
        s.key("KP_Enter")
        s.expect("the keypad's Enter to end Black's move", status=WHITE_TO_MOVE, move="2")
        s.key("Num_Lock", "KP_1", "Num_Lock")
        s.expect("the keypad's 1 to end White's move", status=BLACK_TO_MOVE, move="2")

    # shortcuts and clicks

    def shortcuts(self):
        s = self.s
        s.focus_main()
        s.key("ctrl+n")
        s.expect("Ctrl+N to start a new game", status=NEW_RAPID, move="1", button="GIOCA")
        s.key("ctrl+p")
        s.expect("Ctrl+P to start the clock", status=RUNNING, button="STOP")
        s.key("a")
        s.expect("\"a\" to end White's move", status=BLACK_TO_MOVE)
        s.key("ctrl+n")
        s.expect("Ctrl+N to start a new game while the clock runs", status=NEW_RAPID,
                 move="1", button="GIOCA", white="0.05.00", black="0.05.00")
        time.sleep(1.2)
        s.expect_now("the new game stands still", white="0.05.00", black="0.05.00",
                     status=NEW_RAPID)
        s.key("ctrl+p")
        s.expect("Ctrl+P to start the clock", status=RUNNING, button="STOP")
        s.key("ctrl+p")
        s.expect("Ctrl+P to stop the clock", status=STOPPED, button="GIOCA")

    def clicks(self):
        s = self.s
        s.focus_main()
        s.key("ctrl+n")
        s.expect("Ctrl+N to start a new game", status=NEW_RAPID)
        c = s.controls()
        s.click_centre(c["button"])
        s.expect("a click on the button caption to start the clock", status=RUNNING,
                 button="STOP")
        frame_x, frame_y, frame_w, frame_h = s.extents(c["frame"])
        button_x, button_y, button_w, button_h = s.extents(c["button"])
        # The grey margin left of the caption, half-way down the frame.
        margin = ((frame_x + button_x) // 2, frame_y + frame_h // 2)
        if not frame_x < margin[0] < button_x:
            raise Failure(f"no grey margin beside the caption: frame x {frame_x}, "
                          f"caption x {button_x}")

        def click_margin():
            s.click(*margin)

        def margin_barrier():
            click_margin()
            s.expect("a click on the grey margin to stop the clock", status=STOPPED,
                     button="GIOCA")
            click_margin()
            s.expect("a click on the grey margin to start the clock", status=RUNNING,
                     button="STOP")

        s.click_centre(c["black"])  # Black is not to move: nothing
        margin_barrier()
        s.expect("the click on the waiting face to do nothing", move="1")
        s.click_centre(c["white"])
        s.expect("a click on White's face to end the move", status=BLACK_TO_MOVE, move="1")
        s.click_centre(c["white"])  # White is no longer to move: nothing
        margin_barrier()
        s.click_centre(c["black"])
        s.expect("a click on Black's face to end the move", status=WHITE_TO_MOVE, move="2")
        click_margin()
        s.expect("a click on the grey margin to stop the clock", status=STOPPED,
                 button="GIOCA")
        s.click_centre(c["white"])  # stopped: nothing
        click_margin()
        s.expect("a click on the grey margin to start the clock", status=RUNNING)
        s.click_centre(c["white"])
        s.expect("White's move to end once the clock runs again", status=BLACK_TO_MOVE,
                 move="2")
        s.key("ctrl+p")
        s.expect("Ctrl+P to stop the clock", status=STOPPED)

    # the dialogs

    def options_dialog(self):
        s = self.s
        self.new_running_game()
        s.key("ctrl+o")
        wid = s.window_id("Opzioni")
        dialog = wait_for(lambda: s.top_level("Opzioni"), STEP_TIMEOUT,
                          "the Options dialog in the accessibility tree")
        fields = s.descendants(dialog, s.atspi.ROLE_TEXT)
        ox, oy = s.window_origin(wid)
        # Testo(11), the rapid / blitz minutes, stands at 1440, 720 twips in the dialog.
        target = None
        for field in fields:
            x, y, w, h = s.extents(field)
            if abs((x - ox) - 96) <= 2 and abs((y - oy) - 48) <= 2:
                target = field
        if target is None:
            raise Failure("no field at the place of the rapid / blitz minutes: "
                          + str([(f.name, s.extents(f)) for f in fields]))
        s.click_centre(target)
        s.key("ctrl+a")
        s.type("3")
        wait_for(lambda: target.queryText().getText(0, -1) == "3", STEP_TIMEOUT,
                 "the typed minutes to show in the field")
        # "3" is one of White's keys: typed into the dialog, it is no move in the main window.
        s.expect("the clock to run on untouched by the typing", status=RUNNING, move="1")
        boxes = [b for b in s.descendants(dialog, s.atspi.ROLE_CHECK_BOX)
                 if b.name == "Orologio alla sinistra del Nero"]
        if not boxes:
            raise Failure("the Options dialog has no check box \"Orologio alla sinistra del "
                          "Nero\"")
        s.click_centre(boxes[0])
        wait_for(lambda: boxes[0].getState().contains(s.atspi.STATE_CHECKED), STEP_TIMEOUT,
                 "a click to tick \"Orologio alla sinistra del Nero\"")

    def options_ok_yes(self):
        s = self.s
        dialog = s.top_level("Opzioni")
        buttons = [b for b in s.descendants(dialog, s.atspi.ROLE_PUSH_BUTTON)
                   if b.name == "OK"]
        if not buttons:
            raise Failure("the Options dialog has no OK button")
        s.click_centre(buttons[0])
        question = wait_for(lambda: s.top_level("Nuova cadenza"), STEP_TIMEOUT,
                            "the question \"Nuova cadenza\"")
        texts = [l.name for l in s.descendants(question, s.atspi.ROLE_LABEL)]
        prompt = ("Vuoi resettare l'orologio? (le impostazioni selezionate verranno salvate "
                  "comunque)")
        if prompt not in texts:
            raise Failure(f"the question does not ask {prompt!r}: {texts}")
        yes = [b for b in s.descendants(question, s.atspi.ROLE_PUSH_BUTTON)
               if b.name.replace("&", "") in ("Yes", "Sì", "Si")]
        if not yes:
            raise Failure("the question has no Yes button: " + str(
                [b.name for b in s.descendants(question, s.atspi.ROLE_PUSH_BUTTON)]))
        s.click_centre(yes[0])
        s.expect("the new game of 3 minutes that the answer Yes asks for", white="0.03.00",
                 black="0.03.00", move="1", button="GIOCA", status=NEW_RAPID)
        if s.window_shown("Opzioni") or s.window_shown("Nuova cadenza"):
            raise Failure("the Options dialog or its question is still shown after OK")
        # The side flag ticked: Black's face now stands on the left, and the red keys of the
        # right half end White's moves.
        c = s.controls()
        white_x, black_x = s.extents(c["white"])[0], s.extents(c["black"])[0]
        if not black_x < white_x:
            raise Failure(f"Black's face (x {black_x}) does not stand left of White's "
                          f"(x {white_x}) after OK with the box ticked")
        s.focus_main()
        s.key("space")
        s.expect("the space bar to start the new game", status=RUNNING)
        s.key("m")
        s.expect("\"m\", now on White's side, to end White's move", status=BLACK_TO_MOVE)
        s.key("a")
        s.expect("\"a\", now on Black's side, to end Black's move", status=WHITE_TO_MOVE,
                 move="2")
        s.key("space")
        s.expect("the space bar to stop the clock", status=STOPPED)

    def open_all_dialogs_and_screenshot(self):
        s = self.s
        # Each dialog is photographed while it is the top window. Without a window manager
        # they all stand centred; the Options dialog would hide the menu "?", so it comes
        # last, from its shortcut.
        self.click_menu("?", "Scorciatoie...")
        s.screenshot(s.window_id("Scorciatoie"), "scorciatoie.png")
        self.click_menu("?", "Informazioni su Velanto")
        s.screenshot(s.window_id("Informazioni su Velanto 3.0"), "informazioni.png")
        s.focus_main()
        s.key("ctrl+o")
        s.screenshot(s.window_id("Opzioni"), "impostazioni.png")
        for title in ("Scorciatoie", "Informazioni su Velanto 3.0", "Opzioni"):
            if not s.window_shown(title):
                raise Failure(f"the dialog \"{title}\" closed when another one opened")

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
        items = [m for m in s.descendants(popup, s.atspi.ROLE_MENU_ITEM) if m.name == item]
        if not items:
            raise Failure(f"the menu {menu!r} has no item {item!r}")
        wait_for(lambda: s.extents(items[0])[2] > 0, STEP_TIMEOUT, f"{item!r} to be laid out")
        s.click_centre(items[0])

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
            connection.flush()
        finally:
            connection.close()

    def options_close_box(self):
        s = self.s
        before = s.state()["status"]
        self.close_box(s.window_id("Opzioni"), "the Options dialog")
        wait_for(lambda: not s.window_shown("Opzioni"), STEP_TIMEOUT,
                 "the Options dialog's close box to close it")
        # The close box only unloads the dialog: no status text.
        s.expect_now("the status after the Options dialog's close box", status=before)
        for title in ("Scorciatoie", "Informazioni su Velanto 3.0"):
            if not s.window_shown(title):
                raise Failure(f"closing the Options dialog also closed \"{title}\"")

    def close_with_dialogs_open(self):
        self.close_box(self.s.main_wid, "the main window")
        self.expect_clean_exit("the close request")

    def expect_clean_exit(self, cause):
        sent = time.monotonic()
        try:
            status = self.session.velanto.wait(timeout=EXIT_DEADLINE + 10)
        except subprocess.TimeoutExpired:
            raise Failure(f"velanto still runs {EXIT_DEADLINE + 10:.0f} s after {cause}") \
                from None
        took = time.monotonic() - sent
        log(f"    velanto ended with status {status} {took:.2f} s after {cause}")
        if status != 0:
            raise Failure(f"velanto ended with status {status}:\n"
                          + self.session.velanto_output())
        if took > EXIT_DEADLINE:
            raise Failure(f"velanto took {took:.2f} s to end, more than {EXIT_DEADLINE} s")

    def esci(self):
        s = self.s
        self.session.start_velanto("velanto-esci.log")
        s.attach()
        s.expect("the start-up texts of a second start", white="0.05.00", black="0.05.00",
                 move="1", button="GIOCA")
        self.click_menu("Orologio", "Esci")
        self.expect_clean_exit("a click on \"Esci\"")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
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
    signal.signal(signal.SIGALRM, _on_alarm)
    signal.alarm(OVERALL_DEADLINE)

    began = time.monotonic()
    session = Session(binary, outdir)
    try:
        session.start_x()
        session.start_buses()
        session.set_keyboard()
        session.start_velanto()
        desk = Desk(session)
        desk.attach()
        log(f"velanto up in {time.monotonic() - session.started_at:.1f} s")
        checks = Checks(session, desk)
        checks.step("start-up texts", checks.startup_texts)
        checks.step("fonts and menu bar, screenshot", checks.screenshot_main_and_fonts)
        checks.step("space bar runs and stops the clock", checks.space_runs_and_stops)
        checks.step("a lone Alt tap leaves the keys to the clock", checks.alt_tap_keeps_keys)
        checks.step("access keys open the menus", checks.access_keys_open_menus)
        checks.step("the 51 table keys, right and wrong turn", checks.table_keys)
        checks.step("Shift+A and Caps Lock+A do nothing, the keypad acts",
                    checks.capitals_and_keypad)
        checks.step("Ctrl+N and Ctrl+P", checks.shortcuts)
        checks.step("clicks on the faces and the button's margin", checks.clicks)
        checks.step("Ctrl+O, a field typed", checks.options_dialog)
        checks.step("OK and the question answered Yes", checks.options_ok_yes)
        checks.step("the three dialogs from Ctrl+O and the menus, screenshots",
                    checks.open_all_dialogs_and_screenshot)
        checks.step("the Options dialog's close box", checks.options_close_box)
        checks.step("close request with dialogs open", checks.close_with_dialogs_open)
        checks.step("a second start ended by \"Esci\"", checks.esci)
        log(f"realwin passed in {time.monotonic() - began:.1f} s")
        return 0
    except Exception as failure:  # a Failure, or a tool that broke on the way
        if not isinstance(failure, Failure):
            traceback.print_exc()
        log(f"FAIL: {failure}")
        if session.velanto is not None and session.velanto.poll() is not None:
            log(f"velanto has ended with status {session.velanto.returncode}")
        output = session.velanto_output()
        if output:
            log("velanto's output:\n" + output)
        return 1
    finally:
        signal.alarm(0)
        PROCESSES.cleanup()
        session.remove_tmp()


if __name__ == "__main__":
    sys.exit(main())
