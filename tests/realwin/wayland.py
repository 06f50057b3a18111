#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The shipped velanto binary as a native Wayland client on a real compositor.

Beside the X11 real-window test, this runs the same program on weston, the reference
Wayland compositor: weston's X11 backend with the pixman renderer draws its output as one
window of the test's own Xvfb, and takes its keyboard layout (Italian) from that X server.
The program gets QT_QPA_PLATFORM=wayland, the compositor's socket in a private runtime
directory and no DISPLAY, so it cannot fall back to X11.

Input goes to weston's window through XTEST (xdotool) and weston hands it to the focused
Wayland client. Wayland tells a client nothing of where its windows stand, so the
accessibility tree gives each control's place inside its window only; where the windows
stand comes from weston's own scene graph (its debug protocol), and the close button of
the decoration Qt draws itself is found in a screenshot of the window's title bar.

    wayland.py VELANTO_BINARY OUTPUT_DIRECTORY

Runs with Debian's /usr/bin/python3, which has pyatspi. Everything it starts is stopped by
PID when it ends, passes or fails.
"""

import os
import re
import subprocess
import sys
import time
from collections import Counter

from desktop import (BLACK_TO_MOVE, NEW_RAPID, RUNNING, STARTUP_TIMEOUT, STEP_TIMEOUT,
                     STOPPED, WHITE_TO_MOVE, Desk, Failure, Steps, face_seconds, font_problems,
                     log, run_test, wait_for)

HERE = os.path.dirname(os.path.abspath(__file__))
SOCKET = "wayland-velanto"
# weston's output is a window in the top left corner of the 1280 x 1024 Xvfb screen,
# leaving room outside it for the pointer (see WaylandDesk.click).
OUTPUT_SIZE = (1024, 768)
OUTSIDE = (1270, 1010)
MAIN_TITLE = "Velanto 3.0"


class View:
    """One surface as weston's scene graph lists it, in the output's coordinates."""

    def __init__(self, role, pid, title):
        self.role, self.pid, self.title = role, pid, title
        self.frame = None    # (x0, y0, x1, y1): the whole surface, decoration included
        self.content = None  # the opaque part: the window's own client area

    def __repr__(self):
        return f"{self.role} {self.title!r} of PID {self.pid} at {self.frame}"


_VIEW = re.compile(r"^\s*View \d+ \(role ([^,]+), PID (\d+), .*?"
                   r"(?:top-level window '(.*)' of [^,]*, )?0x[0-9a-f]+\):$")
_BOX = r"\((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)"


class Weston:
    def __init__(self, session):
        self.session = session
        # A private runtime directory (mode 0700) for the compositor's socket: the
        # session's own, which nothing outside this test uses.
        runtime = session.env["XDG_RUNTIME_DIR"]
        mode = os.stat(runtime).st_mode & 0o777
        if mode != 0o700:
            raise Failure(f"the runtime directory {runtime} has mode {mode:o}, not 700")
        self.env = dict(session.env)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.client_env = dict(self.env, WAYLAND_DISPLAY=SOCKET)
        self.client_env.pop("DISPLAY")
        self.xid = None
        self.origin = (0, 0)

    def start(self):
        self.session.start_process("weston", [
            "weston", "--backend=x11-backend.so", "--use-pixman", "--debug",
            f"--config={os.path.join(HERE, 'weston.ini')}", f"--socket={SOCKET}",
            f"--width={OUTPUT_SIZE[0]}", f"--height={OUTPUT_SIZE[1]}"], "weston.log",
            self.env)
        wait_for(lambda: any(v.title is None and v.role == "(null)" for v in self.views()),
                 STARTUP_TIMEOUT, "weston and its desktop shell to start")
        found = wait_for(lambda: self.session.run(
            ["xdotool", "search", "--classname", "^weston"], check=False).split(),
            STEP_TIMEOUT, "weston's window on the X display")
        self.xid = int(found[0])
        out = self.session.run(["xdotool", "getwindowgeometry", "--shell", str(self.xid)])
        values = dict(line.split("=", 1) for line in out.split())
        self.origin = (int(values["X"]), int(values["Y"]))
        # The X keyboard focus stays on weston's window wherever the pointer goes.
        self.session.run(["xdotool", "windowfocus", "--sync", str(self.xid)])

    def scene_graph(self):
        return subprocess.run(["weston-debug", "scene-graph"], env=self.client_env,
                              capture_output=True, text=True, timeout=STEP_TIMEOUT).stdout

    def views(self):
        views = []
        for line in self.scene_graph().splitlines():
            match = _VIEW.match(line)
            if match:
                views.append(View(match.group(1), int(match.group(2)), match.group(3)))
                continue
            box = re.search(r"position: " + _BOX, line)
            if box and views:
                views[-1].frame = tuple(int(g) for g in box.groups())
            box = re.search(r"\[opaque: " + _BOX, line)
            if box and views:
                views[-1].content = tuple(int(g) for g in box.groups())
        return views

    def window(self, title, pid):
        for view in self.views():
            if (view.role == "xdg_toplevel" and view.title == title and view.pid == pid
                    and view.frame and view.content):
                return view
        return None

    def popup(self, pid):
        """The popup (a menu) of the program that weston shows, if any."""
        for view in self.views():
            if view.role == "xdg_popup" and view.pid == pid and view.frame:
                return view
        return None

    def screenshot(self, path):
        self.session.run(["import", "-window", str(self.xid), path])
        return path


class WaylandDesk(Desk):
    """The Desk on weston: controls placed by their window's place in the scene graph."""

    def __init__(self, session, weston):
        super().__init__(session)
        self.weston = weston

    def attach(self):
        self.pid = self.session.velanto.pid
        wait_for(self.controls, STARTUP_TIMEOUT,
                 "the main window's controls in the accessibility tree")
        self.view(MAIN_TITLE, STARTUP_TIMEOUT)

    def view(self, title, timeout=STEP_TIMEOUT):
        return wait_for(lambda: self.weston.window(title, self.pid), timeout,
                        f"weston to show the window \"{title}\" of velanto")

    def popup_on_screen(self, what):
        # The program shows a popup as soon as it has asked for it; the compositor maps it
        # later, after the program's next frame, and a click before that (a slow frame on
        # a loaded machine) lands on the window under it.
        wait_for(lambda: self.weston.popup(self.pid), STEP_TIMEOUT,
                 f"weston to show the menu {what!r}")

    def focus_main(self):
        # Wayland leaves the focus to the compositor: weston gives it back to the main
        # window when a dialog closes; it must have it before a key is sent.
        main = self.main_window()
        wait_for(lambda: main.getState().contains(self.atspi.STATE_ACTIVE), STEP_TIMEOUT,
                 "the main window to be active")

    def click(self, x, y):
        # weston's X11 backend moves its pointer by the motions it sees, from where it
        # last saw it; only an entry into its window places it where the X pointer is. So
        # the pointer leaves weston's window before it goes to the target.
        self.xdotool("mousemove", str(OUTSIDE[0]), str(OUTSIDE[1]))
        self.xdotool("mousemove", str(x), str(y), "click", "1")

    def output_screenshot(self):
        """The whole output, with weston's pointer parked in its bottom right corner,
        where it stands on no title bar and is drawn almost entirely off the output."""
        self.xdotool("mousemove", str(OUTSIDE[0]), str(OUTSIDE[1]))
        self.xdotool("mousemove", str(self.weston.origin[0] + OUTPUT_SIZE[0] - 1),
                     str(self.weston.origin[1] + OUTPUT_SIZE[1] - 1))
        return self.weston.screenshot(os.path.join(self.session.tmp, "output.png"))

    def top_level_of(self, accessible):
        node = accessible
        while node.parent is not None and node.parent.getRole() != self.atspi.ROLE_APPLICATION:
            node = node.parent
        return node.name

    def screen_point(self, accessible):
        """The centre of a control on the X screen: its place in its window (all the
        accessibility tree knows on Wayland) plus where weston shows that window. Popup
        menus count in their main window's coordinates, as Qt places them."""
        x, y, w, h = self.extents(accessible)
        content = self.view(self.top_level_of(accessible)).content
        return (self.weston.origin[0] + content[0] + x + w // 2,
                self.weston.origin[1] + content[1] + y + h // 2)

    def click_centre(self, accessible):
        self.click(*self.screen_point(accessible))

    def screenshot_view(self, view, name):
        """A screenshot of one window, decoration included."""
        full = self.output_screenshot()
        x0, y0, x1, y1 = view.frame
        path = os.path.join(self.session.outdir, name)
        self.session.run(["convert", full, "-crop", f"{x1 - x0}x{y1 - y0}+{x0}+{y0}",
                          "+repage", path])
        return path

    def close_button(self, view):
        """The close button of the decoration Qt draws: the rightmost mark in the title
        bar, the strip of the window above its client area."""
        full = self.output_screenshot()
        x0, y0, x1, _ = view.frame
        width, height = x1 - x0, view.content[1] - y0
        pixels = subprocess.run(
            ["convert", full, "-crop", f"{width}x{height}+{x0}+{y0}", "+repage",
             "-colorspace", "gray", "-depth", "8", "gray:-"],
            capture_output=True, timeout=STEP_TIMEOUT, check=True).stdout
        if len(pixels) != width * height:
            raise Failure(f"the title bar crop has {len(pixels)} pixels, not {width * height}")
        background = Counter(pixels).most_common(1)[0][0]

        def ink(x, y):
            return abs(pixels[y * width + x] - background) > 64
        columns = [any(ink(x, y) for y in range(height)) for x in range(width)]
        # Marks from right to left; the window's rounded corners are too small to count.
        right = width - 1
        while right > 0.8 * width:
            if not columns[right]:
                right -= 1
                continue
            left = right
            while left > 0 and columns[left - 1]:
                left -= 1
            rows = [y for y in range(height)
                    if any(ink(x, y) for x in range(left, right + 1))]
            top, bottom = rows[0], rows[-1]
            if 6 <= right - left + 1 <= 30 and 6 <= bottom - top + 1 <= 30:
                break
            right = left - 1
        else:
            raise Failure(f"no close button in the title bar of \"{view.title}\"")
        return (self.weston.origin[0] + x0 + (left + right) // 2,
                self.weston.origin[1] + y0 + (top + bottom) // 2)


class Checks(Steps):
    def __init__(self, session, weston, desk):
        super().__init__(session, desk)
        self.weston = weston

    def start(self, log_name):
        # DISPLAY unset: with no X server to fall back on, only Wayland can show the window.
        environment = {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": SOCKET,
                       "DISPLAY": None}
        lsan = self.session.env.get("LSAN_OPTIONS")
        if lsan is not None:
            # Under the sanitizers: Mesa's EGL, which Qt's Wayland client starts, unloads its
            # driver at exit; only a full unwind names the Mesa frames its suppression needs.
            environment["LSAN_OPTIONS"] = "fast_unwind_on_malloc=0:" + lsan
            # Qt 6.4's compose input context leaks its xkb compose state on Wayland once the
            # window has been in full screen, from a plugin unloaded by exit that no
            # suppression can name; weston offers no input method to test anyway.
            environment["QT_IM_MODULE"] = "none"
        self.session.start_velanto(log_name, environment)
        self.s.attach()
        log(f"    velanto up in {time.monotonic() - self.session.started_at:.1f} s")

    def startup(self):
        s = self.s
        self.start("velanto-wayland.log")
        shown = s.expect("the start-up texts", white="0.05.00", black="0.05.00", move="1",
                         button="GIOCA", status="Velanto 3.0 Beta Version 4")
        log(f"    start-up: {shown}")
        view = s.view(MAIN_TITLE)
        log(f"    weston shows {view}, client area {view.content}")
        # The client area weston shows is the window the program laid out.
        _x, _y, w, h = s.extents(s.main_window())
        x0, y0, x1, y1 = view.content
        if (x1 - x0, y1 - y0) != (w, h):
            raise Failure(f"weston shows a client area of {x1 - x0} x {y1 - y0}, the "
                          f"program laid out {w} x {h}")
        s.focus_main()

    def screenshot_main(self):
        s = self.s
        view = s.view(MAIN_TITLE)
        path = s.screenshot_view(view, "wayland-orologio.png")
        log(f"    {path}")
        # Drawn as on X11: a face in Liberation Sans at 96 px, the move number in
        # Liberation Mono bold at 48 px, each where the accessibility tree places it.
        c = s.controls()
        ox, oy = view.content[0] - view.frame[0], view.content[1] - view.frame[1]

        def crop(accessible, inset):
            x, y, w, h = s.extents(accessible)
            return (ox + x + inset, oy + y + inset, w - 2 * inset, h - 2 * inset)
        problems = font_problems(self.session, path, [
            ("face 0", crop(c["white"], 3), False, "Liberation Sans:style=Regular", 96,
             "0.05.00"),
            ("move number", crop(c["move"], 0), True, "Liberation Mono:style=Bold", 48, "1")])
        if problems:
            raise Failure("; ".join(problems))

    def keys(self):
        s = self.s
        s.focus_main()
        s.key("space")
        s.expect("the space bar to start the clock", status=RUNNING, button="STOP")
        wait_for(lambda: face_seconds(s.state()["white"]) < 300, STEP_TIMEOUT,
                 "White's face to count down")
        # Tab and Enter must reach the clock, not move the focus or press a button; è
        # exists only in the Italian layout weston took from the X server.
        for name, status, move in (("a", BLACK_TO_MOVE, "1"), ("m", WHITE_TO_MOVE, "2"),
                                   ("Tab", BLACK_TO_MOVE, "2"),
                                   ("egrave", WHITE_TO_MOVE, "3"),
                                   ("a", BLACK_TO_MOVE, "3"),
                                   ("Return", WHITE_TO_MOVE, "4")):
            s.key(name)
            s.expect(f"the key {name} to end the move", status=status, move=move)
        s.key("space")
        stopped = s.expect("the space bar to stop the clock", status=STOPPED,
                           button="GIOCA")
        time.sleep(1.3)
        s.expect_now("the stopped faces stand still", white=stopped["white"],
                     black=stopped["black"])

    def full_screen(self):
        """F11 fills weston's output with the larger faces, the keys act in it, and Escape
        gives back the window's earlier size."""
        s = self.s
        s.focus_main()
        before = s.view(MAIN_TITLE).content
        face = s.extents(s.controls()["white"])[3]
        s.key("F11")

        seen = []

        def fills_output():
            # Without its decoration the whole surface is the client area.
            views = [v for v in self.weston.views()
                     if v.role == "xdg_toplevel" and v.title == MAIN_TITLE and v.pid == s.pid]
            seen[:] = views
            return any(v.frame == (0, 0, *OUTPUT_SIZE) for v in views)
        try:
            wait_for(fills_output, STEP_TIMEOUT, "the main window to fill weston's output")
        except Failure as failure:
            raise Failure(f"{failure} Seen: {seen}") from None
        # 1024 pixels wide bound the layout of 802: the faces grow by the same factor.
        wanted = face * OUTPUT_SIZE[0] / 802
        wait_for(lambda: abs(s.extents(s.controls()["white"])[3] - wanted) <= wanted * 0.05,
                 STEP_TIMEOUT, f"the faces to be about {wanted:.0f} pixels high")
        s.session.run(["convert", s.output_screenshot(),
                       os.path.join(s.session.outdir, "wayland-fullscreen.png")])
        s.key("space")
        s.expect("the space bar to start the clock in full screen", status=RUNNING)
        s.key("space")
        s.expect("the space bar to stop it", status=STOPPED)
        s.key("Escape")

        def windowed():
            x0, y0, x1, y1 = s.view(MAIN_TITLE).content
            return (x1 - x0, y1 - y0) == (before[2] - before[0], before[3] - before[1])
        wait_for(windowed, STEP_TIMEOUT, "Escape to give back the window's size")
        if s.extents(s.controls()["white"])[3] != face:
            raise Failure("the faces did not go back to their size in the window")

    def options(self):
        s = self.s
        s.key("ctrl+o")
        dialog = wait_for(lambda: s.top_level("Opzioni"), STEP_TIMEOUT,
                          "Ctrl+O to open \"Opzioni\" in the accessibility tree")
        view = s.view("Opzioni")
        log(f"    weston shows {view}")
        wait_for(lambda: dialog.getState().contains(s.atspi.STATE_ACTIVE), STEP_TIMEOUT,
                 "the Options dialog to take the focus")
        log(f"    {s.screenshot_view(view, 'wayland-opzioni.png')}")
        # The rapid / blitz minutes, at 1440, 720 twips in the dialog.
        fields = [f for f in s.descendants(dialog, s.atspi.ROLE_TEXT)
                  if s.extents(f)[:2] == (96, 48)]
        if not fields:
            raise Failure("no field at the place of the rapid / blitz minutes")
        s.click_centre(fields[0])
        s.key("ctrl+a")
        s.type("3")
        wait_for(lambda: fields[0].queryText().getText(0, -1) == "3", STEP_TIMEOUT,
                 "the typed minutes to show in the field")
        s.click_centre(s.button(dialog, "OK"))
        s.click_centre(s.button(s.shown("Nuova cadenza"), "Yes", "Sì", "Si"))
        s.expect("the new game of 3 minutes that the answer Yes asks for", white="0.03.00",
                 black="0.03.00", move="1", button="GIOCA", status=NEW_RAPID)
        wait_for(lambda: not self.weston.window("Opzioni", s.pid)
                 and not self.weston.window("Nuova cadenza", s.pid), STEP_TIMEOUT,
                 "the Options dialog and its question to close")
        # The keys are the clock's again.
        s.focus_main()
        s.key("space")
        s.expect("the space bar to start the new game", status=RUNNING)
        s.key("space")
        s.expect("the space bar to stop the clock", status=STOPPED)

    def close_button(self):
        s = self.s
        s.focus_main()  # the close button of an inactive window is drawn grey
        x, y = s.close_button(s.view(MAIN_TITLE))
        log(f"    the close button stands at {x}, {y}")
        s.click(x, y)
        self.expect_clean_exit("a click on the close button", deadline=None)

    def esci(self):
        s = self.s
        self.start("velanto-wayland-esci.log")
        s.expect("the start-up texts of a second start", white="0.05.00", black="0.05.00",
                 move="1", button="GIOCA")
        self.click_menu("Orologio", "Esci")
        # On a starved machine weston can take the click before the menu has the pointer's
        # grab, and the click is lost: the menu then still shows, with the program running,
        # and the player clicks again. A program that ignores Esci fails the second click too.
        try:
            wait_for(lambda: self.session.velanto.poll() is not None, STEP_TIMEOUT,
                     "velanto to end after a click on \"Esci\"")
            lost = False
        except Failure:
            lost = bool(s.weston.popup(s.pid))
        if lost:
            log("    the menu still shows after the click on \"Esci\": clicked again")
            popup = [m for m in s.descendants(s.main_window(), s.atspi.ROLE_MENU_ITEM)
                     if m.name == "Orologio"][0].getChildAtIndex(0)
            s.click_centre([m for m in s.descendants(popup, s.atspi.ROLE_MENU_ITEM)
                            if m.name == "Esci"][0])
        self.expect_clean_exit("a click on \"Esci\"", deadline=None)


def checks(session):
    weston = Weston(session)
    weston.start()
    checks = Checks(session, weston, WaylandDesk(session, weston))
    checks.step("start-up on weston", checks.startup)
    checks.step("screenshot and fonts", checks.screenshot_main)
    checks.step("space, a, m, Tab, è, Enter", checks.keys)
    checks.step("F11 and Escape: full screen", checks.full_screen)
    checks.step("Ctrl+O, the minutes typed, OK and the question answered Yes",
                checks.options)
    checks.step("the main window's close button", checks.close_button)
    checks.step("a second start ended by \"Esci\"", checks.esci)


if __name__ == "__main__":
    sys.exit(run_test(__doc__, checks, deadline=180))
