#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A storm of random keys and clicks on the shipped velanto binary.

For a while (VELANTO_STORM_SECONDS; else the build's length, which ctest passes as
VELANTO_STORM_DEFAULT_SECONDS; else a minute) thousands of real X key events and clicks
go to whatever the program shows: the keys of the table, the space bar, Tab, Enter,
accented keys, Ctrl and Alt combinations and the function keys, and left and
right clicks anywhere in its windows, its dialogs, message boxes and menus. Only the two
ways out are spared: "Esci" and the main window's close box. Every few seconds the storm
pauses, closes what it opened, starts the clock if it stands and checks that a face still
counts; at the end the close box must end the program with status 0 and its output must
hold no sanitizer report.

The seed (VELANTO_STORM_SEED, random by default) is printed. The same seed makes the same
random choices, but a click lands in whatever windows are shown at that moment, so a
replay follows the first run only as far as the program answers at the same pace.

    storm.py VELANTO_BINARY OUTPUT_DIRECTORY
"""

import collections
import os
import random
import sys
import time

from desktop import (KEY_TABLE, RUNNING, STEP_TIMEOUT, Desk, Failure, face_seconds, log,
                     run_test, wait_for)

# The user's length first, then the build's default for its ctest run.
SECONDS = float(os.environ.get("VELANTO_STORM_SECONDS")
                or os.environ.get("VELANTO_STORM_DEFAULT_SECONDS", "60"))
PAUSE_EVERY = 5.0

ACCENTED = ["egrave", "eacute", "agrave", "degree", "ograve", "ccedilla", "ugrave", "section",
            "igrave", "asciicircum"]
FUNCTION = [f"F{i}" for i in range(1, 13)]
PLAIN = [name for name, _code, _side in KEY_TABLE] + ACCENTED + [
    "space", "Tab", "Return", "KP_Enter", "Escape", "A", "Z", "question", "KP_1"]
COMBINED = [name for name, _code, _side in KEY_TABLE] + ["q", "a", "n", "p", "o", "i", "c", "v",
                                                         "z", "space", "Tab", "Return"]
# Keys that act on an open menu's highlighted item or move the highlight onto "Esci".
MENU_ACTIONS = {"space", "Tab", "Return", "KP_Enter"}
# The access keys of the menu bar: each opens a menu.
MENU_OPENERS = {("alt", "o"), ("alt", "i"), ("alt", "question")}
# The record window's file dialogs: the toolkit's own, and a way into every folder of the
# machine, which random clicks and keys could fill with new files and folders. The storm
# leaves each with Escape as soon as it sees it.
FILE_DIALOGS = {"Salva CSV", "Apri la partita in PGN", "Salva la partita con i tempi"}


class Xtest:
    """Key presses and clicks through XTEST, and the windows on the screen, over one
    connection of python-xlib (far faster than a tool started for each event)."""

    def __init__(self, display_name):
        from Xlib import X, XK, display as xdisplay
        from Xlib.ext import xtest
        self.X, self.xtest = X, xtest
        self.display = xdisplay.Display(display_name)
        self.root = self.display.screen().root
        self.keys = {}
        for name in set(PLAIN + COMBINED + FUNCTION + ["Control_L", "Alt_L", "Shift_L"]):
            keysym = XK.string_to_keysym(name)
            for keycode, index in self.display.keysym_to_keycodes(keysym):
                if index in (0, 1):
                    self.keys[name] = (keycode, index == 1)
                    break
        missing = sorted(set(PLAIN + COMBINED + FUNCTION) - self.keys.keys())
        if missing:
            raise Failure(f"the Italian layout types none of {missing}")

    def _fake(self, kind, detail, x=0, y=0):
        self.xtest.fake_input(self.display, kind, detail, x=x, y=y)

    def key(self, name, modifiers=()):
        keycode, shifted = self.keys[name]
        held = [self.keys[m][0] for m in modifiers]
        if shifted:
            held.append(self.keys["Shift_L"][0])
        for code in held:
            self._fake(self.X.KeyPress, code)
        self._fake(self.X.KeyPress, keycode)
        self._fake(self.X.KeyRelease, keycode)
        for code in reversed(held):
            self._fake(self.X.KeyRelease, code)
        self.display.sync()

    def click(self, x, y, button=1):
        self._fake(self.X.MotionNotify, 0, x=x, y=y)
        self._fake(self.X.ButtonPress, button)
        self._fake(self.X.ButtonRelease, button)
        self.display.sync()

    def windows(self):
        """The program's windows on the screen: (id, x, y, w, h, is a popup), bottom first."""
        shown = []
        for child in self.root.query_tree().children:
            try:
                attributes = child.get_attributes()
                if attributes.map_state != self.X.IsViewable:
                    continue
                g = child.get_geometry()
            except Exception:  # a window that went away meanwhile
                continue
            if g.width > 1 and g.height > 1:
                shown.append((child.id, g.x, g.y, g.width, g.height,
                              bool(attributes.override_redirect)))
        return shown

    def title(self, wid):
        try:
            name = self.display.create_resource_object("window", wid).get_wm_name()
        except Exception:
            name = None
        return name or f"window {wid:#x}"

    def origin(self, wid):
        """Where a window's inside stands on the screen, or None once it is gone."""
        try:
            window = self.display.create_resource_object("window", wid)
            inside = window.translate_coords(self.root, 0, 0)
        except Exception:
            return None
        return -inside.x, -inside.y

    def popup_open(self):
        return any(w[5] for w in self.windows())


class Storm:
    def __init__(self, session, desk, seed):
        self.session = session
        self.s = desk
        self.random = random.Random(seed)
        self.x = Xtest(session.env["DISPLAY"])
        self.events = 0
        self.recent = collections.deque(maxlen=25)
        # rectangles no click may hit: (x, y, w, h) with a margin, from the main window's
        # inside
        self.spared = []
        self.menu_titles = []
        self.face_gaps = []
        self.closed = collections.Counter()  # what the pauses found open
        self.seen = {}  # every window the storm has clicked among, by id: its title
        self.titles = {}  # every window seen shown, by id: its title

    # what is spared

    def find_esci(self):
        """Opens the menu "Orologio" once to learn where "Esci" stands beside the main
        window's inside: F11 moves the window to the screen's corner and back, and its menu
        bar, which keeps its size in full screen, takes the menu along."""
        s = self.s
        window = s.main_window()
        titles = [m for m in s.descendants(window, s.atspi.ROLE_MENU_ITEM)
                  if m.name in ("Orologio", "Impostazioni", "?")]
        ox, oy = self.x.origin(s.main_wid)
        self.menu_titles = [(x - ox, y - oy, w, h) for x, y, w, h in map(s.extents, titles)]
        menus = [m for m in titles if m.name == "Orologio"]
        if not menus:
            raise Failure("no menu \"Orologio\"")
        popup = menus[0].getChildAtIndex(0)
        s.click_centre(menus[0])
        wait_for(lambda: popup.getState().contains(s.atspi.STATE_SHOWING), STEP_TIMEOUT,
                 "the menu \"Orologio\" to open")
        items = [m for m in s.descendants(popup, s.atspi.ROLE_MENU_ITEM) if m.name == "Esci"]
        if not items:
            raise Failure("the menu \"Orologio\" has no \"Esci\"")
        wait_for(lambda: s.extents(items[0])[2] > 0, STEP_TIMEOUT, "\"Esci\" to be laid out")
        x, y, w, h = s.extents(items[0])
        margin = 4
        self.spared.append((x - ox - margin, y - oy - margin, w + 2 * margin, h + 2 * margin))
        log(f"    \"Esci\" stands at {x}, {y} ({w} x {h}); no click goes there")
        s.key("Escape")
        wait_for(lambda: not popup.getState().contains(s.atspi.STATE_SHOWING), STEP_TIMEOUT,
                 "Escape to close the menu \"Orologio\"")

    def spared_point(self, px, py):
        origin = self.x.origin(self.s.main_wid)
        if origin is None:
            return True
        px, py = px - origin[0], py - origin[1]
        return any(x <= px < x + w and y <= py < y + h for x, y, w, h in self.spared)

    # the events

    def one_event(self):
        if self.leave_file_dialog():
            return
        r = self.random.random()
        if r < 0.3:
            self.click_somewhere()
            return
        if r < 0.75:
            name, modifiers = self.random.choice(PLAIN), ()
        elif r < 0.85:
            name, modifiers = self.random.choice(COMBINED), ("Control_L",)
        elif r < 0.93:
            name, modifiers = self.random.choice(COMBINED + ["question"]), ("Alt_L",)
        else:
            name = self.random.choice(FUNCTION)
            modifiers = self.random.choice([(), (), ("Control_L",), ("Alt_L",)])
            if name == "F4" and modifiers == ("Alt_L",):
                modifiers = ()  # Alt+F4 asks a window manager to close the window
        if name in MENU_ACTIONS and self.x.popup_open():
            name, modifiers = "Escape", ()
        self.recent.append(f"key {'+'.join(m[:-2].lower() for m in modifiers)}"
                           f"{'+' if modifiers else ''}{name}")
        self.x.key(name, modifiers)
        self.events += 1
        if (("alt" if modifiers == ("Alt_L",) else ""), name) in MENU_OPENERS:
            self.await_menu()

    def leave_file_dialog(self):
        for window in self.x.windows():
            wid = window[0]
            if wid not in self.titles:
                self.titles[wid] = self.x.title(wid)
            if self.titles[wid] in FILE_DIALOGS:
                self.recent.append(f"key Escape in {self.titles[wid]!r}")
                self.closed[self.titles[wid]] += 1
                self.x.key("Escape")
                time.sleep(0.05)
                return True
        return False

    def await_menu(self):
        # An access key opens its menu a moment later; the next key must know of it, or a
        # Tab and an Enter could reach "Esci" before the menu is seen.
        deadline = time.monotonic() + 0.3
        while time.monotonic() < deadline and not self.x.popup_open():
            time.sleep(0.01)

    def click_somewhere(self):
        shown = self.x.windows()
        if not shown:
            return
        for window in shown:
            if window[0] not in self.seen:
                self.seen[window[0]] = "menu" if window[5] else self.x.title(window[0])
        popups = [w for w in shown if w[5]]
        main = [w for w in shown if w[0] == self.s.main_wid]
        pick = self.random.random()
        if popups and pick < 0.7:
            # An open menu takes most clicks, so its items get chosen.
            _wid, x, y, w, h, _popup = popups[-1]
        elif main and pick < 0.15:
            _wid, x, y, w, _h, _popup = main[0]
            h = self.menu_bar_height
        else:
            wid, x, y, w, h, popup = self.random.choice(shown)
            if wid != self.s.main_wid and not popup and self.random.random() < 0.3:
                # Dialogs and message boxes keep their buttons along the bottom.
                y, h = y + h * 4 // 5, h - h * 4 // 5
        for _ in range(20):
            px, py = x + self.random.randrange(w), y + self.random.randrange(h)
            if not self.spared_point(px, py):
                break
        else:
            return
        button = 3 if self.random.random() < 0.1 else 1
        self.recent.append(f"click {button} at {px}, {py}")
        self.x.click(px, py, button)
        self.events += 1
        # A click on a menu's title opens it, unless one was open: then it closes.
        origin = self.x.origin(self.s.main_wid) or (0, 0)
        mx, my = px - origin[0], py - origin[1]
        if not popups and any(x <= mx < x + w and y <= my < y + h
                              for x, y, w, h in self.menu_titles):
            self.await_menu()

    # the pauses

    def close_everything(self):
        """Closes menus, message boxes and dialogs until only the main window is shown."""
        s = self.s
        sent = {}

        def only_main():
            self.alive()
            shown = self.x.windows()
            popups = [w for w in shown if w[5]]
            if popups:
                self.closed["menu"] += 1
                self.x.key("Escape")
                return False
            others = [w[0] for w in shown if w[0] != s.main_wid]
            if not others:
                return True
            now = time.monotonic()
            for wid in others:
                if now - sent.get(wid, 0) > 0.5:
                    sent[wid] = now
                    self.closed[self.x.title(wid)] += 1
                    try:
                        s.close_box(wid, f"window {wid:#x}")
                    except Failure:  # no close box: Escape is its way out
                        self.x.key("Escape")
            return False
        wait_for(only_main, STEP_TIMEOUT, "the storm's windows and menus to close")

    def alive(self):
        if self.session.velanto.poll() is not None:
            raise Failure(f"velanto ended during the storm with status "
                          f"{self.session.velanto.returncode}; the last events:\n    "
                          + "\n    ".join(self.recent))

    def check_counting(self):
        """The clock runs and a face changes, twice, as a second passes. A new game the
        storm asked for just before the pause stops the clock once more when the next tick
        serves it: then the clock is started again."""
        s = self.s
        self.close_everything()
        s.focus_main()
        changes = starts = 0
        while changes < 2:
            before = s.state()
            if before["button"] != "STOP":
                if starts == 3:
                    raise Failure(f"the clock stopped again after three starts: {before}")
                starts += 1
                s.key("space")
                # Only the button: a face past zero writes "Tempo!" over the status at once.
                # A new game served by the tick right after the start can stop the clock
                # before its STOP is read: then the loop starts it again.
                try:
                    s.expect("the space bar to start the clock after the storm's pause",
                             timeout=STEP_TIMEOUT / 3, button="STOP")
                except Failure as failure:
                    log(f"    {failure}; the space bar again")
                continue
            for face in ("white", "black"):
                face_seconds(before[face])
            began = time.monotonic()

            def changed():
                now = s.state()
                moved = now["white"] != before["white"] or now["black"] != before["black"]
                return now if moved or now["button"] != "STOP" else None
            now = wait_for(changed, STEP_TIMEOUT, f"a face to change after {self.events} "
                           f"storm events (the last: {list(self.recent)[-5:]})")
            if now["button"] == "STOP":
                changes += 1
                self.face_gaps.append(time.monotonic() - began)

    def run(self):
        s = self.s
        c = s.controls()
        _x, oy = s.window_origin(s.main_wid)
        self.menu_bar_height = max(1, s.extents(c["white"])[1] - oy - 32)
        self.find_esci()
        s.focus_main()
        s.key("space")
        s.expect("the space bar to start the clock", status=RUNNING)
        began = time.monotonic()
        pauses = 0
        next_pause = began + PAUSE_EVERY
        while time.monotonic() - began < SECONDS:
            self.one_event()
            if self.events % 50 == 0:
                self.alive()
            time.sleep(self.random.random() * 0.01)
            if time.monotonic() >= next_pause:
                self.check_counting()
                pauses += 1
                next_pause = time.monotonic() + PAUSE_EVERY
        took = time.monotonic() - began
        self.check_counting()
        log(f"    {self.events} events in {took:.1f} s ({self.events / took:.0f} a second), "
            f"{pauses + 1} pauses; a face changed within {max(self.face_gaps):.2f} s at most")
        log(f"    windows met: {dict(collections.Counter(self.seen.values()))}; "
            f"the pauses closed {dict(self.closed)}")


def checks(session):
    seed = int(os.environ.get("VELANTO_STORM_SEED") or int.from_bytes(os.urandom(4), "big"))
    log(f"storm seed {seed} (VELANTO_STORM_SEED={seed} replays its choices), "
        f"{SECONDS:.0f} s")
    session.start_velanto()
    desk = Desk(session)
    desk.attach()
    Storm(session, desk, seed).run()
    desk.close_box(desk.main_wid, "the main window")
    desk.expect_exit("the main window's close box after the storm")


if __name__ == "__main__":
    sys.exit(run_test(__doc__, checks))
