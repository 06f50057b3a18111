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
accessible name, the status bar's name its message, and each face is named by its time in
words with its digits in its accessible description. Screenshots of the four windows go to the output directory.

    realwin.py VELANTO_BINARY OUTPUT_DIRECTORY

Runs with Debian's /usr/bin/python3, which has pyatspi and python-xlib. Everything it starts
is stopped by PID when it ends, passes or fails.
"""

import os
import re
import select
import subprocess
import sys
import threading
import time

from desktop import (BLACK_TO_MOVE, KEY_TABLE, NEW_RAPID, RUNNING, STEP_TIMEOUT, STOPPED,
                     WHITE_TO_MOVE, Desk, Failure, Steps, face_seconds, font_problems, log,
                     run_test, wait_for)


class Checks(Steps):
    # start-up

    def startup_texts(self):
        s = self.s
        shown = s.expect("the start-up texts", white="0.05.00", black="0.05.00", move="1",
                         button="GIOCA", status="Velanto 3.0 Beta Version 4")
        log(f"    start-up: {shown}")
        c = s.controls()
        names = sorted(l.name for l in s.descendants(c["window"], s.atspi.ROLE_LABEL))
        for text in ("CONTATORE",):
            if text not in names:
                raise Failure(f"the main window shows no label {text!r}: {names}")
        menus = [m.name for m in s.descendants(c["window"], s.atspi.ROLE_MENU_ITEM)]
        for text in ("Orologio", "Nuovo", "Gioca", "Esci", "Impostazioni", "Opzioni...",
                     "?", "Scorciatoie...", "Informazioni su Velanto"):
            if text not in menus:
                raise Failure(f"the menus lack {text!r}: {menus}")
        # A fixed window, its frame centred on the screen when it first shows.
        from Xlib import display as xdisplay
        connection = xdisplay.Display(self.session.env["DISPLAY"])
        try:
            window = connection.create_resource_object("window", s.main_wid)
            hints = window.get_wm_normal_hints()
        finally:
            connection.close()
        if not hints or (hints.min_width, hints.min_height) != (hints.max_width,
                                                                hints.max_height):
            raise Failure(f"the main window can be resized: size hints {hints}")
        self.expect_centred(s.main_wid, "the main window")
        # Stopped: the faces stand still.
        time.sleep(1.2)
        s.expect_now("the stopped clock stands still", white="0.05.00", black="0.05.00")

    def window_icon(self):
        """The main window's own icon at each size a desktop shows it, pixel for pixel the
        picture in resources/ (alpha exactly; the colours to within what premultiplying
        an edge pixel rounds away)."""
        from Xlib import X, display as xdisplay
        connection = xdisplay.Display(self.session.env["DISPLAY"])
        try:
            window = connection.create_resource_object("window", self.s.main_wid)
            prop = window.get_full_property(connection.intern_atom("_NET_WM_ICON"),
                                            X.AnyPropertyType)
        finally:
            connection.close()
        data = list(prop.value) if prop else []
        icons = {}
        while len(data) >= 2:
            width, height = data[0], data[1]
            icons[(width, height)] = data[2:2 + width * height]
            data = data[2 + width * height:]
        sizes = sorted(w for w, h in icons if w == h)
        if sizes != [16, 32, 48, 64, 128] or len(icons) != len(sizes):
            raise Failure(f"the window icon comes in {sorted(icons)}, not 16 to 128 square")
        resources = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                 "resources")
        for size in sizes:
            with open(os.path.join(resources, f"velanto-{size}.rgba"), "rb") as f:
                drawn = f.read()
            for i, argb in enumerate(icons[(size, size)]):
                r, g, b, a = drawn[4 * i:4 * i + 4]
                shown = ((argb >> 16) & 255, (argb >> 8) & 255, argb & 255, (argb >> 24) & 255)
                slack = 0 if a == 255 else (255 // a + 1 if a else 255)
                if shown[3] != a or any(abs(x - y) > slack for x, y in zip(shown, (r, g, b))):
                    raise Failure(f"the {size} px window icon differs at pixel {i}: "
                                  f"{shown} for {(r, g, b, a)}")
        # Given as pixels, the icon needs no image plugin to tell its format.
        with open(f"/proc/{self.session.velanto.pid}/maps") as f:
            plugins = sorted({line.split("/")[-1].strip() for line in f
                              if "/imageformats/" in line})
        if plugins:
            raise Failure(f"image plugins loaded at start-up: {plugins}")
        log(f"    window icon: {', '.join(f'{n}x{n}' for n in sizes)}; no image plugin loaded")

    def screenshot_main_and_fonts(self):
        s = self.s
        path = s.screenshot_frame(s.main_wid, "orologio.png")
        ox, oy, _w, _h = s.frame_rect(s.main_wid)
        cx, cy, _w, _h = s.client_rect(s.main_wid)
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
        # The slogan is decoration, out of the tree: it stands at 720, 2400 twips in the
        # client area, 4215 x 615, where the faces stand 360 and 480 twips in.
        left = min(s.extents(c["white"])[0], s.extents(c["black"])[0]) - 24
        top = s.extents(c["white"])[1] - 32
        checks.append(("slogan (Bookman Old Style 24 italic)",
                       crop((left + 48, top + 160, 281, 41), 0), True,
                       "URW Bookman:style=Demi Italic", 32, "Velanto ?"))
        problems = font_problems(self.session, path, checks)
        # The menu bar must stay readable on the black window: dark text on a light bar.
        w = s.extents(c["window"])[2]
        bar_height = s.extents(c["white"])[1] - cy - 32  # faces: 480 twips below the bar
        if bar_height < 10:
            problems.append(f"no menu bar above the client area ({bar_height} px)")
        else:
            out = self.session.run(["convert", path, "-crop",
                                    f"{w}x{bar_height}+{cx - ox}+{cy - oy}",
                                    "+repage", "-colorspace", "gray", "-format",
                                    "%[fx:mean] %[fx:minima] %[fx:maxima]", "info:"])
            mean, low, high = (float(v) for v in out.split())
            log(f"    menu bar: mean {mean:.2f}, darkest {low:.2f}, lightest {high:.2f}")
            if high - low < 0.5 or mean < 0.5:
                problems.append(f"the menu bar text is not readable (grey mean {mean:.2f}, "
                                f"range {low:.2f}..{high:.2f})")
        if problems:
            raise Failure("; ".join(problems))

    def off_centre(self, wid):
        """How far (x, y) the window's frame (its client area without a window manager)
        stands from the centre of the screen, and the frame (x, y, w, h)."""
        x, y, w, h = self.s.frame_rect(wid)
        out = self.session.run(["xwininfo", "-root"])
        screen_w = int(re.search(r"^\s*Width:\s+(\d+)", out, re.M).group(1))
        screen_h = int(re.search(r"^\s*Height:\s+(\d+)", out, re.M).group(1))
        return (x + w / 2 - screen_w / 2, y + h / 2 - screen_h / 2), (x, y, w, h)

    def centred(self, wid):
        """The frame stands centred, to the pixel that an odd size leaves over."""
        off, _frame = self.off_centre(wid)
        return abs(off[0]) <= 1 and abs(off[1]) <= 1

    def expect_centred(self, wid, what):
        off, (x, y, w, h) = self.off_centre(wid)
        log(f"    {what}: frame {w}x{h} at {x}, {y}, {off[0]:+.1f}, {off[1]:+.1f} px "
            f"from the centre (frame extents {self.s.frame_extents(wid)})")
        if abs(off[0]) > 1 or abs(off[1]) > 1:
            raise Failure(f"{what} is not centred on the screen: its frame {w}x{h} stands at "
                          f"{x}, {y}, {off[0]:+.1f}, {off[1]:+.1f} px from the centre")

    def button_box_framed(self):
        """The grey box of the run/stop button shows a frame on the black window."""
        s = self.s
        image = s.screenshot_frame(s.main_wid, "orologio-pulsante.png")
        ox, oy, _w, _h = s.frame_rect(s.main_wid)
        x, y, w, h = s.extents(s.controls()["frame"])
        box = (x - ox, y - oy, w, h)
        crop_to(self.session, image, box, "pulsante-box.png")
        # The grey margin left of the caption, and the black window left of the box.
        inside = pixels(self.session, image, (box[0] + 4, box[1] + h // 2, 1, 1))[0][0]
        window = pixels(self.session, image, (box[0] - 3, box[1] + h // 2, 1, 1))[0][0]
        if distance(inside, window) < DISTINCT:
            raise Failure(f"the button box {inside} does not stand out of the window {window}")
        sides = border_sides(pixels(self.session, image, box))
        problems = []
        for side, found in sides.items():
            # Every side is drawn against the black window, and the shadow sides against
            # the grey as well: that is what makes a frame of the grey patch.
            near_window = [p for p in found if distance(p, window) < DISTINCT]
            if near_window:
                problems.append(f"the {side} side has {len(near_window)} of {len(found)} "
                                f"pixels like the window {window}")
            if side in ("top", "left"):
                near_inside = [p for p in found if distance(p, inside) < DISTINCT]
                if near_inside:
                    problems.append(f"the {side} side has {len(near_inside)} of {len(found)} "
                                    f"pixels like the grey inside {inside}")
        log(f"    button box: inside {inside}, window {window}, sides "
            + ", ".join(f"{k} {sorted(set(v))}" for k, v in sides.items()))
        if problems:
            raise Failure("the button box shows no frame: " + "; ".join(problems))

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

    def correction_window(self):
        """"Correggi tempi..." is greyed and Ctrl+T dead while the clock runs; stopped, the
        item is reached from the keyboard, and the window opens centred and modal: a click
        on the main window behind it reaches nothing, Escape changes nothing and Enter sets
        the time typed."""
        s = self.s
        s.focus_main()
        if s.state()["button"] == "STOP":
            s.key("space")
        s.expect("the clock stopped before the correction", button="GIOCA")
        window = s.main_window()
        item = [m for m in s.descendants(window, s.atspi.ROLE_MENU_ITEM)
                if m.name == "Correggi tempi..."][0]

        def sensitive():
            return item.getState().contains(s.atspi.STATE_SENSITIVE)
        s.key("space")
        s.expect("the space bar to start the clock", status=RUNNING)
        wait_for(lambda: not sensitive(), STEP_TIMEOUT, "the item greyed while the clock runs")
        # Had Ctrl+T opened the window, the space bar after it would not reach the clock.
        s.key("ctrl+t", "space")
        stopped = s.expect("the space bar after Ctrl+T to stop the clock", status=STOPPED)
        if s.window_shown("Correzione"):
            raise Failure("Ctrl+T opened the correction window while the clock ran")
        wait_for(sensitive, STEP_TIMEOUT, "the item available once the clock is stopped")

        s.key("alt+o")
        popup = item.parent
        wait_for(lambda: popup.getState().contains(s.atspi.STATE_SHOWING), STEP_TIMEOUT,
                 "Alt+O to open the menu \"Orologio\"")
        # From "Nuovo", the first item, past "Gioca".
        s.key("Down", "Down", "Return")
        wid, dialog = s.dialog("Correzione")
        self.expect_centred(wid, "the correction window")
        s.screenshot_frame(wid, "correzione.png")
        from Xlib import display as xdisplay
        connection = xdisplay.Display(self.session.env["DISPLAY"])
        try:
            states = connection.create_resource_object("window", wid).get_full_property(
                connection.intern_atom("_NET_WM_STATE"), 0)
            modal = connection.intern_atom("_NET_WM_STATE_MODAL")
            if not states or modal not in states.value:
                raise Failure("the correction window is not marked modal for the window "
                              "manager")
        finally:
            connection.close()
        s.click_centre(s.controls()["button"])
        time.sleep(1.0)
        s.expect_now("the click on the main window behind the correction window",
                     status=STOPPED, button="GIOCA", white=stopped["white"])
        if not s.window_shown("Correzione"):
            raise Failure("the click behind the correction window closed it")
        s.key("Escape")
        wait_for(lambda: not s.window_shown("Correzione"), STEP_TIMEOUT,
                 "Escape to close the correction window")
        s.expect_now("Escape in the correction window", status=STOPPED,
                     white=stopped["white"], black=stopped["black"])

        s.focus_main()
        s.key("ctrl+t")
        wid, dialog = s.dialog("Correzione")
        minutes = [f for f in s.descendants(dialog, s.atspi.ROLE_TEXT)
                   if f.name == "Bianco, minuti"][0]
        s.set_field(minutes, "9")
        s.key("Return")
        hours, _m, seconds = stopped["white"].split(".")
        s.expect("Enter in the correction window", status="Tempi corretti",
                 white=f"{hours}.09.{seconds}", black=stopped["black"], button="GIOCA")
        if s.window_shown("Correzione"):
            raise Failure("Enter left the correction window open")

    def record_window(self):
        """Ctrl+R during a running game opens "Tempi delle mosse" beside the clock; while it
        is the active window the table keys and the space bar still act on the clock, its
        table takes each move as it is made, and Escape closes it."""
        s = self.s
        self.new_running_game()
        moves = (("a", BLACK_TO_MOVE), ("m", WHITE_TO_MOVE)) * 2
        for name, status in moves:
            # Each move takes a second or so, for a table and a chart with times in them.
            time.sleep(1.1)
            s.key(name)
            s.expect(f"key {name} to end a move", status=status)
        s.key("ctrl+r")
        wid, window = s.dialog("Tempi delle mosse")
        wait_for(lambda: window.getState().contains(s.atspi.STATE_ACTIVE), STEP_TIMEOUT,
                 "the record window active")
        for name, status in moves[:2]:
            time.sleep(1.1)
            s.key(name)
            s.expect(f"key {name} typed in the record window to end a move", status=status)
        s.key("space")
        s.expect("the space bar in the record window to stop the clock", status=STOPPED)
        if not window.getState().contains(s.atspi.STATE_ACTIVE):
            raise Failure("the keys took the record window's place as the active window")
        table = s.descendants(window, s.atspi.ROLE_TABLE)[0]
        wait_for(lambda: table.queryTable().nRows == 6, STEP_TIMEOUT,
                 "the record's table to hold the six moves")
        self.expect_centred(wid, "the record window")
        s.screenshot_frame(wid, "registro.png")
        s.key("Escape")
        wait_for(lambda: not s.window_shown("Tempi delle mosse"), STEP_TIMEOUT,
                 "Escape to close the record window")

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

    def options_minutes(self, minutes):
        """Opens the Options dialog from its shortcut and types the rapid / blitz minutes:
        the dialog, as the accessibility tree shows it."""
        s = self.s
        s.key("ctrl+o")
        wid, dialog = s.dialog("Opzioni")
        fields = s.descendants(dialog, s.atspi.ROLE_TEXT)
        ox, oy, _w, _h = s.client_rect(wid)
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
        s.type(str(minutes))
        wait_for(lambda: target.queryText().getText(0, -1) == str(minutes), STEP_TIMEOUT,
                 "the typed minutes to show in the field")
        return dialog

    def options_dialog(self):
        s = self.s
        self.new_running_game()
        dialog = self.options_minutes(3)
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
        s.click_centre(s.button(s.top_level("Opzioni"), "OK"))
        question = s.shown("Nuova cadenza")
        texts = [l.name for l in s.descendants(question, s.atspi.ROLE_LABEL)]
        prompt = ("Vuoi resettare l'orologio? (le impostazioni selezionate verranno salvate "
                  "comunque)")
        if prompt not in texts:
            raise Failure(f"the question does not ask {prompt!r}: {texts}")
        s.click_centre(s.button(question, "Yes", "Sì", "Si"))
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

    def set_minutes(self, minutes):
        """A new rapid game of the given minutes, through the Options dialog."""
        s = self.s
        s.focus_main()
        dialog = self.options_minutes(minutes)
        s.confirm_new_game(dialog, minutes)

    def flagged_face_keeps_border(self):
        """A face whose time runs out turns its digits red and keeps its border."""
        s = self.s
        self.set_minutes(0)
        ox, oy, _w, _h = s.frame_rect(s.main_wid)
        x, y, w, h = s.extents(s.controls()["white"])
        box = (x - ox, y - oy, w, h)
        before = s.screenshot_frame(s.main_wid, "orologio-tempo-prima.png")
        s.focus_main()
        s.key("space")
        s.expect("White's face to run out of time", status="Tempo!")
        after = s.screenshot_frame(s.main_wid, "orologio-tempo.png")
        crop_to(self.session, before, box, "faccia-prima.png")
        crop_to(self.session, after, box, "faccia-tempo.png")
        grid = pixels(self.session, after, box)
        red = sum(1 for row in grid[2:-2] for r, g, b in row[2:-2] if r > 200 and g < 60
                  and b < 60)
        if red < 50:
            raise Failure(f"White's face shows no red digits after its time ran out ({red} "
                          f"red pixels)")
        was, now = border_sides(pixels(self.session, before, box)), border_sides(grid)
        changed = [f"{side}: {sorted(set(was[side]))} -> {sorted(set(now[side]))}"
                   for side in was if was[side] != now[side]]
        log(f"    flagged face: {red} red pixels, border {sorted(set(now['top']))} on top")
        if changed:
            raise Failure("the flagged face's border changed: " + "; ".join(changed))
        s.key("space")
        s.expect("the space bar to stop the clock after the time-out", status=STOPPED)

    def open_all_dialogs_and_screenshot(self):
        s = self.s
        # Each dialog is photographed while it is the top window. They all stand centred;
        # the Options dialog would hide the menu "?", so it comes last, from its shortcut.
        self.click_menu("?", "Scorciatoie...")
        shortcuts = s.window_id("Scorciatoie")
        self.expect_centred(shortcuts, "the Shortcuts dialog")
        s.screenshot_frame(shortcuts, "scorciatoie.png")
        self.click_menu("?", "Informazioni su Velanto")
        about = s.window_id("Informazioni su Velanto 3.0")
        wait_for(lambda: self.centred(about), STEP_TIMEOUT, "the About window to stand "
                 "centred")
        self.expect_centred(about, "the About window")
        s.screenshot_frame(about, "informazioni.png")
        s.focus_main()
        s.key("ctrl+o")
        options = s.window_id("Opzioni")
        self.expect_centred(options, "the Options dialog")
        s.screenshot_frame(options, "impostazioni.png")
        # The main window and the two dialogs loaded at start-up open where they stay. The
        # About window is built and shown at once, before a window manager can say which
        # frame it gives a sizable window: it may be set right once, just after it shows.
        moved = {what: self.moves.of(wid) for what, wid in (
            ("the main window", s.main_wid), ("the Shortcuts dialog", shortcuts),
            ("the Options dialog", options))}
        log(f"    the About window moved after it showed: {self.moves.of(about) or 'never'}")
        if len(self.moves.of(about)) > 1:
            moved["the About window"] = self.moves.of(about)
        moved = {what: moves for what, moves in moved.items() if moves}
        if moved:
            raise Failure(f"windows moved after they were shown: {moved}")
        for title in ("Scorciatoie", "Informazioni su Velanto 3.0", "Opzioni"):
            if not s.window_shown(title):
                raise Failure(f"the dialog \"{title}\" closed when another one opened")


    def options_close_box(self):
        s = self.s
        before = s.state()["status"]
        s.close_box(s.window_id("Opzioni"), "the Options dialog")
        wait_for(lambda: not s.window_shown("Opzioni"), STEP_TIMEOUT,
                 "the Options dialog's close box to close it")
        # The close box only unloads the dialog: no status text.
        s.expect_now("the status after the Options dialog's close box", status=before)
        for title in ("Scorciatoie", "Informazioni su Velanto 3.0"):
            if not s.window_shown(title):
                raise Failure(f"closing the Options dialog also closed \"{title}\"")

    def close_with_dialogs_open(self):
        self.s.close_box(self.s.main_wid, "the main window")
        self.expect_clean_exit("the close request")

    def esci(self):
        s = self.s
        self.session.start_velanto("velanto-esci.log")
        s.attach()
        s.expect("the start-up texts of a second start", white="0.05.00", black="0.05.00",
                 move="1", button="GIOCA")
        self.click_menu("Orologio", "Esci")
        self.expect_clean_exit("a click on \"Esci\"")


# A fraction of the full scale by which two colours differ to tell apart on the screen.
DISTINCT = 0.15


def pixels(session, image, box):
    """The colours (r, g, b), row by row, of the box (x, y, w, h) of the image."""
    x, y, w, h = box
    out = subprocess.run(["convert", image, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-depth",
                          "8", "ppm:-"], env=session.env, capture_output=True, check=True,
                         timeout=STEP_TIMEOUT).stdout
    # P6, width, height and maximum, then one blank and the samples.
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", out)
    if not header or (int(header.group(1)), int(header.group(2))) != (w, h):
        raise Failure(f"convert gave no {w}x{h} picture of {image}")
    data = out[header.end():]
    return [[tuple(data[3 * (r * w + c):3 * (r * w + c) + 3]) for c in range(w)]
            for r in range(h)]


def distance(a, b):
    return max(abs(p - q) for p, q in zip(a, b)) / 255


def border_sides(grid, width=2):
    """The pixels of each side of a label's border, the outermost `width` rings, short of
    the corners, where two sides meet."""
    h, w = len(grid), len(grid[0])
    along_x, along_y = range(width, w - width), range(width, h - width)
    return {
        "top": [grid[r][c] for r in range(width) for c in along_x],
        "bottom": [grid[h - 1 - r][c] for r in range(width) for c in along_x],
        "left": [grid[r][c] for c in range(width) for r in along_y],
        "right": [grid[r][w - 1 - c] for c in range(width) for r in along_y],
    }


def crop_to(session, image, box, name):
    """Saves the box (x, y, w, h) of the image, with a margin, beside the screenshots."""
    x, y, w, h = box
    path = os.path.join(session.outdir, name)
    session.run(["convert", image, "-crop", f"{w + 8}x{h + 8}+{x - 4}+{y - 4}", "+repage",
                 "-scale", "400%", path])
    return path


class WindowMoves:
    """Every top-level window mapped on the display, and every place it stood after it was
    mapped: a window the user sees must open where it stays. Under a window manager the
    top-level windows are its frames."""

    def __init__(self, session):
        from Xlib import X, display as xdisplay
        self.X = X
        self.connection = xdisplay.Display(session.env["DISPLAY"])
        self.connection.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.connection.flush()
        self.lock = threading.Lock()
        self.mapped = {}  # window: the place it stood when it was mapped
        self.places = {}  # window: the last place it was configured to
        self.moves = []  # (window, from, to) after it was mapped
        self.stopping = False
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _read(self):
        X = self.X
        while not self.stopping:
            select.select([self.connection.fileno()], [], [], 0.05)
            while self.connection.pending_events():
                event = self.connection.next_event()
                with self.lock:
                    if event.type == X.CreateNotify:
                        self.places[event.window.id] = (event.x, event.y)
                    elif event.type == X.ConfigureNotify:
                        wid, place = event.window.id, (event.x, event.y)
                        if wid in self.mapped and place != self.places.get(wid):
                            self.moves.append((wid, self.places.get(wid), place))
                        self.places[wid] = place
                    elif event.type == X.MapNotify:
                        self.mapped[event.window.id] = self.places.get(event.window.id)
                    elif event.type in (X.UnmapNotify, X.DestroyNotify):
                        self.mapped.pop(event.window.id, None)

    def toplevel(self, wid):
        """The window the screen shows for a client: its frame under a window manager."""
        from Xlib import display as xdisplay
        connection = xdisplay.Display(self.connection.get_display_name())
        try:
            window = connection.create_resource_object("window", wid)
            root = connection.screen().root.id
            while True:
                parent = window.query_tree().parent
                if parent.id == root:
                    return window.id
                window = parent
        finally:
            connection.close()

    def of(self, wid):
        """The moves of a client's window after it was mapped."""
        top = self.toplevel(wid)
        with self.lock:
            return [(a, b) for w, a, b in self.moves if w == top]
    def stop(self):
        self.stopping = True
        self.thread.join(timeout=STEP_TIMEOUT)
        self.connection.close()



def checks(session):
    # The same checks run under a window manager when one is named.
    window_manager = os.environ.get("VELANTO_REALWIN_WM")
    if window_manager:
        session.start_window_manager(window_manager)
    moves = WindowMoves(session)
    try:
        run_checks(session, moves)
    finally:
        moves.stop()


def run_checks(session, moves):
    session.start_velanto()
    desk = Desk(session)
    desk.attach()
    log(f"velanto up in {time.monotonic() - session.started_at:.1f} s")
    checks = Checks(session, desk)
    checks.moves = moves
    checks.step("start-up texts", checks.startup_texts)
    checks.step("the window icon", checks.window_icon)
    checks.step("fonts and menu bar, screenshot", checks.screenshot_main_and_fonts)
    checks.step("the button box is framed", checks.button_box_framed)
    checks.step("space bar runs and stops the clock", checks.space_runs_and_stops)
    checks.step("a lone Alt tap leaves the keys to the clock", checks.alt_tap_keeps_keys)
    checks.step("access keys open the menus", checks.access_keys_open_menus)
    checks.step("the 51 table keys, right and wrong turn", checks.table_keys)
    checks.step("Shift+A and Caps Lock+A do nothing, the keypad acts",
                checks.capitals_and_keypad)
    checks.step("Ctrl+N and Ctrl+P", checks.shortcuts)
    checks.step("the correction window from the keyboard, centred and modal",
                checks.correction_window)
    checks.step("the record window from the keyboard in a running game, keys to the clock",
                checks.record_window)
    checks.step("clicks on the faces and the button's margin", checks.clicks)
    checks.step("Ctrl+O, a field typed", checks.options_dialog)
    checks.step("OK and the question answered Yes", checks.options_ok_yes)
    checks.step("a face out of time keeps its border", checks.flagged_face_keeps_border)
    checks.step("the three dialogs from Ctrl+O and the menus, screenshots",
                checks.open_all_dialogs_and_screenshot)
    checks.step("the Options dialog's close box", checks.options_close_box)
    checks.step("close request with dialogs open", checks.close_with_dialogs_open)
    checks.step("a second start ended by \"Esci\"", checks.esci)


if __name__ == "__main__":
    sys.exit(run_test(__doc__, checks))
