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

import os
import re
import subprocess
import sys
import time

from desktop import (BLACK_TO_MOVE, EXIT_DEADLINE, KEY_TABLE, NEW_RAPID, RUNNING, STEP_TIMEOUT,
                     STOPPED, WHITE_TO_MOVE, Desk, Failure, face_seconds, ink_box, log,
                     reference_box, run_test, wait_for)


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
        wid, dialog = s.dialog("Opzioni")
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
        self.s.close_box(wid, what)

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


def checks(session):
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


if __name__ == "__main__":
    sys.exit(run_test(__doc__, checks))
