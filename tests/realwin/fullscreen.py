#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The shipped velanto binary in full screen under openbox, on a screen of the row's size.

F11 fills the screen and draws the faces larger, as large as the screen's width or height
allows; the keys and clicks on the faces act as in the window; a window opened in full
screen stands above it, centred on the screen; F11 and Escape each give back the window's
earlier place and size to the pixel.

    fullscreen.py VELANTO_BINARY OUTPUT_DIRECTORY    (VELANTO_FULLSCREEN_SCREEN=WxH)
"""

import os
import sys

from desktop import (BLACK_TO_MOVE, RUNNING, STEP_TIMEOUT, WHITE_TO_MOVE, Desk, Failure, Steps,
                     log, run_test, wait_for)

SCREEN = os.environ.get("VELANTO_FULLSCREEN_SCREEN", "1920x1080")
WIDTH, HEIGHT = (int(v) for v in SCREEN.split("x"))
# The design's client area in pixels, status bar included, and a face's height.
DESIGN_WIDTH, DESIGN_HEIGHT, FACE_HEIGHT = 802, 235, 105


def checks(session):
    session.start_window_manager("openbox")
    s = Desk(session).start_named("fullscreen")
    steps = Steps(session, s)
    windowed = {}

    def face_height():
        return s.extents(s.controls()["white"])[3]

    def windowed_place():
        windowed["rect"] = s.client_rect(s.main_wid)
        windowed["face"] = face_height()
        if windowed["face"] != FACE_HEIGHT:
            raise Failure(f"a face is {windowed['face']} pixels high in the window, not "
                          f"{FACE_HEIGHT}")

    def fills_screen():
        wait_for(lambda: s.client_rect(s.main_wid) == (0, 0, WIDTH, HEIGHT), STEP_TIMEOUT,
                 f"the main window to fill the {SCREEN} screen")
        # The factor that fits the layout under the menu bar, whichever side bounds it.
        menu_bar = 22
        factor = min(WIDTH / DESIGN_WIDTH, (HEIGHT - menu_bar) / DESIGN_HEIGHT)
        wanted = FACE_HEIGHT * factor
        wait_for(lambda: abs(face_height() - wanted) <= wanted * 0.05, STEP_TIMEOUT,
                 f"the faces to be about {wanted:.0f} pixels high")
        log(f"    a face is {face_height()} pixels high, {windowed['face']} in the window")

    def enter():
        s.focus_main()
        s.key("F11")
        fills_screen()

    def keys_and_clicks():
        s.key("space")
        s.expect("the clock running", status=RUNNING)
        s.key("a")
        s.expect("White's move ended by a key", status=BLACK_TO_MOVE)
        s.click_centre(s.controls()["black"])
        s.expect("Black's move ended by a click on the face", status=WHITE_TO_MOVE)
        s.click_centre(s.controls()["button"])
        s.expect("the clock stopped by the button", button="GIOCA")

    def dialog_above():
        steps.click_menu("?", "Informazioni su Velanto")
        wid = s.window_id("Informazioni su Velanto 3.0")

        seen = {}

        def on_top_centred():
            stacking = session.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"])
            ids = [int(v, 16) for v in stacking.split("#", 1)[1].replace(",", " ").split()]
            seen["above"] = ids.index(wid) > ids.index(s.main_wid)
            x, y, w, h = seen["frame"] = s.frame_rect(wid)
            return (seen["above"] and abs(x + w / 2 - WIDTH / 2) <= 2
                    and abs(y + h / 2 - HEIGHT / 2) <= 2)
        try:
            wait_for(on_top_centred, STEP_TIMEOUT, "the About window above the clock, centred")
        except Failure as failure:
            raise Failure(f"{failure} Seen: {seen}") from None
        if s.client_rect(s.main_wid) != (0, 0, WIDTH, HEIGHT):
            raise Failure("the clock left full screen when the About window opened")
        session.run(["import", "-window", "root",
                     os.path.join(session.outdir, f"fullscreen-about-{SCREEN}.png")])
        s.close_box(wid, "the About window")
        wait_for(lambda: not s.window_shown("Informazioni su Velanto 3.0"), STEP_TIMEOUT,
                 "the About window to close")

    def screenshot():
        session.run(["import", "-window", "root",
                     os.path.join(session.outdir, f"fullscreen-{SCREEN}.png")])

    def leave(key):
        def left():
            s.focus_main()
            s.key(key)
            wait_for(lambda: s.client_rect(s.main_wid) == windowed["rect"], STEP_TIMEOUT,
                     f"the window's earlier place and size {windowed['rect']}")
            if face_height() != FACE_HEIGHT:
                raise Failure(f"a face is {face_height()} pixels high back in the window")
        return left

    steps.step("the window's place and size", windowed_place)
    steps.step("F11 fills the screen with larger faces", enter)
    steps.step("keys and clicks act in full screen", keys_and_clicks)
    steps.step("the full-screen clock's screenshot", screenshot)
    steps.step("a window opened in full screen stands above it", dialog_above)
    steps.step("F11 gives back the window", leave("F11"))
    steps.step("F11 again", enter)
    steps.step("Escape gives back the window", leave("Escape"))
    steps.step("the program ends", lambda: s.close_and_expect_silent_exit())


if __name__ == "__main__":
    sys.exit(run_test(__doc__, checks, screen=SCREEN))
