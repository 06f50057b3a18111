#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The shipped velanto binary held still by SIGSTOP for five seconds while its clock runs.

A process that stops (a debugger, a swapped-out machine, a laptop that sleeps) must not
take time from a player or give it: the clock counts the boot-time clock's seconds, not
ticks, so the first tick after SIGCONT must show the time that really passed, charged to
the player to move only, and a move ended right after must charge all of it. With less
than five seconds left the face must be flagged (red, "Tempo!") by that first tick, even
though no tick ever saw it read zero.

Time on our side is read from the same boot-time clock. Every bound allows the whole
second of the program's reading and spans the moments at which a key was sent and its
effect was seen, so a slow machine widens the bounds instead of failing the test.

    stall.py VELANTO_BINARY OUTPUT_DIRECTORY
"""

import os
import signal
import sys
import time

from desktop import (BLACK_TO_MOVE, NEW_RAPID, RUNNING, STEP_TIMEOUT, STOPPED, WHITE_TO_MOVE,
                     Desk, Failure, boot_time, face_seconds, ink_colours, log, run_test, step,
                     wait_for)

STALL = 5.0


class Moment:
    """When something happened in the program: after `sent` and before `seen`."""

    def __init__(self, sent, seen):
        self.sent, self.seen = sent, seen


def seconds_between(earlier, later):
    """The whole seconds the program can have counted from `earlier` to `later`: each of its
    readings drops the running second's fraction."""
    return later.sent - earlier.seen - 1, later.seen - earlier.sent + 1


def check_between(what, value, earlier, later, base=0):
    low, high = seconds_between(earlier, later)
    log(f"    {what}: {value} s, real time allows {base + low:.2f} to {base + high:.2f}")
    if not base + low <= value <= base + high:
        raise Failure(f"{what} is {value} s; the time that really passed allows "
                      f"{base + low:.2f} to {base + high:.2f} s")


class Stall:
    def __init__(self, session, desk):
        self.session = session
        self.s = desk

    def act(self, keys, what, **wanted):
        """Sends keys and waits for what they show; when that happened and the state."""
        sent = boot_time()
        self.s.key(*keys)
        shown = self.s.expect(what, **wanted)
        return Moment(sent, boot_time()), shown

    def stall(self):
        """Holds the program still for STALL seconds of the boot-time clock."""
        pid = self.session.velanto.pid
        os.kill(pid, signal.SIGSTOP)
        stopped = boot_time()
        while boot_time() - stopped < STALL:
            time.sleep(0.05)
        os.kill(pid, signal.SIGCONT)
        resumed = boot_time()
        log(f"    held still by SIGSTOP for {resumed - stopped:.2f} s")
        return Moment(stopped, resumed)

    def changed(self, face, before, what):
        """The window's state once the face no longer shows `before`."""
        def differs():
            shown = self.s.state()
            return shown if shown[face] != before else None
        return wait_for(differs, STEP_TIMEOUT, what)

    def first_change(self, face, before, since, stale):
        """The first text the face shows after `before` once the program runs again.

        A tick may fall between the last look before SIGSTOP and the stop itself, and its
        text is then the first change seen after SIGCONT; `stale(shown)` tells such a text
        (one the program could have shown before the stop) from the first tick after it."""
        shown = self.changed(face, before, f"the {face} face to change after SIGCONT")
        while stale(shown):
            log(f"    {shown[face]} was shown before the stop; waiting for the next tick")
            shown = self.changed(face, shown[face], f"the {face} face to change again")
        return Moment(since, boot_time()), shown

    def charged_to_the_running_player(self):
        s = self.s
        s.focus_main()
        # White's face may have ticked already by the time the status is read.
        start, _ = self.act(["space"], "the space bar to start the clock", status=RUNNING,
                            black="0.05.00")
        # Let a tick show the running face, then stop the process right away.
        shown = self.changed("white", "0.05.00", "White's face to count down")
        stall = self.stall()
        _, before_stop = seconds_between(start, Moment(stall.sent, stall.sent))
        seen, after = self.first_change(
            "white", shown["white"], stall.seen,
            lambda state: 300 - face_seconds(state["white"]) <= before_stop)
        if after["black"] != "0.05.00":
            raise Failure(f"the stall was charged to the waiting face: {after}")
        check_between("White's face after the stall has lost", 300 - face_seconds(
            after["white"]), start, Moment(stall.seen, seen.seen))

        # The move ended right after settles what the first tick showed, stall and all.
        move, moved = self.act(["a"], "\"a\" to end White's move", status=BLACK_TO_MOVE)
        check_between("White's move has charged", 300 - face_seconds(moved["white"]),
                      start, move)
        if moved["black"] != "0.05.00":
            raise Failure(f"Black's face moved before Black's turn: {moved}")
        self.changed("black", "0.05.00", "Black's face to count down")
        stop, stopped = self.act(["space"], "the space bar to stop the clock", status=STOPPED)
        white_spent = 300 - face_seconds(stopped["white"])
        black_spent = 300 - face_seconds(stopped["black"])
        log(f"    White spent {white_spent} s, Black {black_spent} s")
        if stopped["white"] != moved["white"]:
            raise Failure(f"White's face changed during Black's turn: {moved} -> {stopped}")
        check_between("White and Black together have spent", white_spent + black_spent,
                      start, stop)
        check_between("Black has spent", black_spent, move, stop)

    def short_game(self, minutes, increment):
        """A new rapid game set through the Options dialog, the reset question answered
        Sì."""
        s = self.s
        s.focus_main()
        s.key("ctrl+o")
        wid, dialog = s.dialog("Opzioni")
        s.set_field(s.field_at(dialog, wid, 1440, 720), str(minutes))
        s.set_field(s.field_at(dialog, wid, 2640, 720), str(increment))
        s.click_centre(s.button(dialog, "OK"))
        question = s.shown("Nuova cadenza")
        s.click_centre(s.button(question, "Sì", "Si", "Yes"))
        face = f"0.{minutes:02d}.00"
        s.expect(f"the new game of {minutes} minutes", white=face, black=face, move="1",
                 status=NEW_RAPID, button="GIOCA")
        wait_for(lambda: not s.window_shown("Opzioni"), STEP_TIMEOUT,
                 "the Options dialog to close")

    def face_ink(self, name):
        s = self.s
        c = s.controls()
        path = s.screenshot(s.main_wid, name)
        ox, oy = s.window_origin(s.main_wid)
        inks = {}
        for face in ("white", "black"):
            x, y, w, h = s.extents(c[face])
            inks[face] = ink_colours(self.session, path, (x - ox + 3, y - oy + 3, w - 6, h - 6))
        return inks

    def flagged_without_reading_zero(self):
        s = self.s
        # One minute, less 56 seconds at each move: after a move each, White runs with at
        # most four seconds left.
        self.short_game(1, -56)
        before = self.face_ink("stall-before.png")
        if before["white"][0] > 0 or before["white"][1] < 100:
            raise Failure(f"White's face is not drawn in black at a new game: {before}")
        s.focus_main()
        for attempt in range(3):
            if attempt:
                s.key("ctrl+n")
                s.expect("Ctrl+N to start the short game again", status=NEW_RAPID,
                         white="0.01.00", black="0.01.00")
            self.act(["space"], "the space bar to start the clock", status=RUNNING)
            _, moved = self.act(["a"], "\"a\" to end White's move", status=BLACK_TO_MOVE)
            stored = face_seconds(moved["white"])
            period, shown = self.act(["o"], "\"o\" to end Black's move", status=WHITE_TO_MOVE,
                                     move="2")
            left = face_seconds(shown["white"])
            # Two seconds or more on the face: no tick can read zero before the stop.
            if 2 <= left < STALL:
                break
            log(f"    White's face read {shown['white']} before the stop; once more")
        else:
            raise Failure("three times the machine was too slow to stop the program with "
                          "two to four seconds on White's face")
        if shown["status"] == "Tempo!":
            raise Failure(f"White was flagged before the stall: {shown}")
        stall = self.stall()
        # Before the stop, White's face can only have counted down towards zero, unflagged.
        _, before_stop = seconds_between(period, Moment(stall.sent, stall.sent))
        seen, after = self.first_change(
            "white", shown["white"], stall.seen,
            lambda state: state["status"] != "Tempo!"
            and 0 < left - face_seconds(state["white"]) <= before_stop)
        if after["status"] != "Tempo!":
            raise Failure(f"the first tick after the stall did not flag White: {after}")
        # The face shows the overrun's magnitude.
        check_between("White's overrun after the stall", face_seconds(after["white"]),
                      period, Moment(stall.seen, seen.seen), base=-stored)
        inks = self.face_ink("stall-flagged.png")
        log(f"    ink before the stall {before}, after {inks} (red, dark pixels)")
        red, dark = inks["white"]
        if red < 100 or dark > red // 10:
            raise Failure(f"White's face is not drawn in red after the flag: {red} red and "
                          f"{dark} dark pixels")
        if inks["black"][0] > 0:
            raise Failure(f"Black's face turned red too: {inks['black']}")
        # The flag does not stop the clock, and Black's move still works.
        self.act(["a"], "\"a\" to end White's move after the flag", status=BLACK_TO_MOVE)
        self.act(["space"], "the space bar to stop the clock", status=STOPPED)


def checks(session):
    session.start_velanto()
    desk = Desk(session)
    desk.attach()
    stall = Stall(session, desk)
    step("a stall charged to the running player", stall.charged_to_the_running_player)
    step("a stall past zero flags the face", stall.flagged_without_reading_zero)
    desk.close_box(desk.main_wid, "the main window")
    desk.expect_exit("the main window's close box")


if __name__ == "__main__":
    sys.exit(run_test(__doc__, checks))
