#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The shipped velanto binary with the real screen reader: Orca, speech-dispatcher and
espeak-ng in Italian, under openbox, on the test's own X display and buses.

A blind player starts the clock, ends a move, hears the flag fall and asks for the times
with F12, and reads the Shortcuts dialog (built hidden at start-up) by flat review; Orca's debug log records every utterance it sends to speech-dispatcher, and each
step waits until the words it must say are there. speech-dispatcher is started by Orca on
the test's private runtime directory, with a configuration of the test's own: Italian,
espeak-ng, and libao's null driver, since the machine may have no sound card.

    orca.py VELANTO_BINARY OUTPUT_DIRECTORY
"""

import os
import re
import subprocess
import sys
import time

from desktop import (BLACK_TO_MOVE, NEW_RAPID, PROCESSES, RUNNING, STEP_TIMEOUT, Desk, Failure,
                     Skip, Steps, log, run_test, wait_for)

# Orca and speech-dispatcher start slowly on a loaded machine: generous, but only a broken
# start waits that long.
ORCA_TIMEOUT = 90.0

SPEECHD_CONF = """\
DefaultModule espeak-ng
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultLanguage "it"
AudioOutputMethod "libao"
LogLevel 4
"""


# Debian's /usr/bin/orca as it is, except that its debug log is written line by line: Orca
# leaves the file block-buffered, so its last words could wait unseen in the buffer.
LINE_BUFFERED_ORCA = """
import builtins, runpy, sys
log = sys.argv[sys.argv.index("--debug-file") + 1]
plain_open = builtins.open
def open(file, mode="r", *args, **kwargs):
    if file == log and "w" in mode:
        kwargs["buffering"] = 1
    return plain_open(file, mode, *args, **kwargs)
builtins.open = open
sys.argv = sys.argv[1:]
sys.argv[0] = "/usr/bin/orca"
runpy.run_path("/usr/bin/orca", run_name="__main__")
"""


def own_pid_namespace(session):
    """The command prefix that starts Orca in a PID namespace of its own, with its own
    /proc: Orca refuses to start while it sees another Orca of the same user (a blind
    user's own screen reader), and there it sees none. An ordinary user gets the namespace
    inside a user namespace of its own, as the same user. Where the machine gives none,
    Orca starts beside the others, and the test is skipped if one of them is an Orca."""
    prefix = ["unshare", "--pid", "--fork", "--kill-child", "--mount-proc"]
    if os.getuid() != 0:
        prefix[1:1] = ["--user", "--map-current-user"]
    probe = subprocess.run(prefix + ["true"], env=session.env, capture_output=True, text=True,
                           timeout=STEP_TIMEOUT)
    if probe.returncode == 0:
        return prefix
    others = session.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], check=False)
    if others.strip():
        raise Skip("another Orca of this user runs, and this machine gives no PID namespace "
                   f"to run the test's own beside it: {probe.stderr.strip()}")
    log(f"    no PID namespace ({probe.stderr.strip()}): Orca runs beside the others")
    return []


class Orca:
    """Orca started on the session, and what its debug log says it spoke."""

    def __init__(self, session):
        self.session = session
        home = os.path.join(session.tmp, "home")
        config = os.path.join(session.tmp, "orca-config")
        prefs = os.path.join(session.tmp, "orca-prefs")
        for directory in (home, config, prefs, os.path.join(config, "speech-dispatcher")):
            os.makedirs(directory, exist_ok=True)
        with open(os.path.join(config, "speech-dispatcher", "speechd.conf"), "w") as f:
            f.write(SPEECHD_CONF + f'LogDir "{session.outdir}"\n')
        with open(os.path.join(home, ".libao"), "w") as f:
            f.write("default_driver=null\n")
        # The Italian locale, built for this test alone where the machine has not generated
        # it: Orca's words and speech-dispatcher's voice follow it.
        locales = os.path.join(session.tmp, "locale")
        os.makedirs(locales, exist_ok=True)
        session.run(["localedef", "-i", "it_IT", "-c", "-f", "UTF-8",
                     os.path.join(locales, "it_IT.UTF-8")], timeout=ORCA_TIMEOUT, check=False)
        if not os.path.isdir(os.path.join(locales, "it_IT.UTF-8")):
            raise Failure("localedef could not build the it_IT.UTF-8 locale")
        self.log_path = os.path.join(session.outdir, "orca-debug.out")
        env = dict(session.env, HOME=home, XDG_CONFIG_HOME=config,
                   XDG_DATA_HOME=os.path.join(home, "data"),
                   XDG_CACHE_HOME=os.path.join(home, "cache"), LOCPATH=locales,
                   LANG="it_IT.UTF-8", LC_ALL="it_IT.UTF-8", LANGUAGE="it")
        argv = ["orca", "--debug-file", self.log_path, "-u", prefs, "--disable", "braille",
                "--disable", "braille-monitor"]
        self.process = session.start_process(
            "orca", own_pid_namespace(session) + ["/usr/bin/python3", "-c", LINE_BUFFERED_ORCA,
                                                  *argv], "orca.log", env)
        wait_for(lambda: self.process.poll() is not None
                 or "ORCA: Startup complete" in self.text(), ORCA_TIMEOUT, "Orca to start")
        self.check_running()
        # Orca spawns speech-dispatcher, which leaves Orca's process tree: it is found by
        # the socket it serves in the test's runtime directory and stopped with the rest.
        self.speechd = wait_for(lambda: self.speech_dispatcher(session.tmp), ORCA_TIMEOUT,
                                "speech-dispatcher to start on the test's runtime directory")
        PROCESSES.add("speech-dispatcher", self.speechd, session_leader=True)
        self.read = 0

    @staticmethod
    def speech_dispatcher(directory):
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/cmdline", "rb") as f:
                    argv = f.read().split(b"\0")
            except OSError:
                continue
            if (argv and argv[0].endswith(b"speech-dispatcher")
                    and any(directory.encode() in a for a in argv)):
                return int(entry)
        return None

    def wait_for_window(self):
        """Waits until Orca has made the clock's window its point of regard."""
        wait_for(lambda: self.process.poll() is not None or re.search(
            r"Changing locusOfFocus from .* to \[frame \| Velanto 3\.0\]", self.text()),
            ORCA_TIMEOUT, "Orca to find the clock's window")
        self.check_running()

    def check_running(self):
        if self.process.poll() is not None:
            with open(os.path.join(self.session.outdir, "orca.log"), errors="replace") as f:
                raise Failure(f"Orca ended at its start ({self.process.returncode}), another "
                              f"Orca of this user runs or it failed: {f.read()[-2000:]}")

    def text(self):
        try:
            with open(self.log_path, errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def spoken(self):
        """Every utterance in Orca's log so far, in order."""
        return re.findall(r"SPEECH OUTPUT: '([^']*)'", self.text())

    def expect(self, what, pattern):
        """Waits until Orca says something that matches `pattern`, after what an earlier
        expect accounted for; returns the utterance."""
        def said():
            spoken = self.spoken()
            for i in range(self.read, len(spoken)):
                if re.search(pattern, spoken[i]):
                    self.read = i + 1
                    return spoken[i]
            return None
        try:
            utterance = wait_for(said, ORCA_TIMEOUT if self.read == 0 else STEP_TIMEOUT * 2,
                                 f"Orca to say {pattern!r} at {what}")
        except Failure as failure:
            raise Failure(f"{failure} Orca said last: {self.spoken()[-10:]}") from None
        log(f"    Orca said: {utterance!r}")
        return utterance


class Checks(Steps):
    def __init__(self, session, desk, orca):
        super().__init__(session, desk)
        self.orca = orca

    def say(self, what, keys, pattern):
        self.s.key(*keys)
        return self.orca.expect(what, pattern)

    def blind_game(self):
        s = self.s
        s.focus_main()
        self.say("the start", ["space"], re.escape(RUNNING))
        self.say("a move", ["a"], re.escape(BLACK_TO_MOVE))
        self.say("the times key", ["F12"],
                 r"Bianco \d+ minut[oi].*, Nero \d+ minut[oi].*, mossa 1, tocca al Nero")
        self.say("a new game", ["ctrl+n"], re.escape(NEW_RAPID))

    def flag(self):
        s = self.s
        # A zero-minute game through the Options dialog, as the player sets it.
        s.key("ctrl+o")
        wid, dialog = s.dialog("Opzioni")
        field = [f for f in s.descendants(dialog, s.atspi.ROLE_TEXT)
                 if f.name == "Tempo iniziale, minuti"][0]
        s.set_field(field, "0")
        s.click_centre(s.button(dialog, "OK"))
        s.click_centre(s.button(s.shown("Nuova cadenza"), "Yes", "Sì", "Si"))
        s.expect("the new game of no minutes", white="0.00.00", status=NEW_RAPID)
        # The player starts when told of the new game, once Orca has read the events of
        # the closing dialog (in a flood of them it drops some kinds, showings among them).
        self.orca.expect("the new game", re.escape(NEW_RAPID))
        s.focus_main()
        self.say("the flag", ["space"], r"Tempo!")
        wait_for(lambda: s.state()["white"] != "0.00.00", STEP_TIMEOUT,
                 "White's overrun to count")
        self.say("the times key after the flag", ["F12"],
                 r"Bianco: tempo scaduto da \d+ second[oi], Nero 0 secondi, mossa 1, "
                 r"tocca al Bianco")
        s.key("space")

    def flat_review(self):
        """Flat review of the Shortcuts dialog, built hidden at start-up, sees its keys."""
        s = self.s
        self.click_menu("?", "Scorciatoie...")
        s.dialog("Scorciatoie")
        wait_for(lambda: re.search(r"Changing locusOfFocus from .* to \[[a-z ]+ \| "
                                   r"(Scorciatoie|OK|Annulla)\]", self.orca.text()),
                 STEP_TIMEOUT * 2, "Orca to move its point of regard into the dialog")
        # The keypad's 8, Orca's "read the current line" of flat review (desktop layout).
        self.say("flat review of the current line", ["KP_8"], r"OK Annulla")
        found = re.findall(r"FLAT REVIEW: (\d+) on-screen objects found for "
                           r"\[dialog \| Scorciatoie\]", self.orca.text())
        log(f"    flat review found {found[-1] if found else 'no'} objects in the dialog")
        if not found or int(found[-1]) < 60:
            raise Failure(f"flat review found {found} objects in the Shortcuts dialog, not "
                          f"its 62 keys and other controls")
        s.click_centre(s.button(s.shown("Scorciatoie"), "Annulla"))
        wait_for(lambda: not s.window_shown("Scorciatoie"), STEP_TIMEOUT,
                 "Annulla to close the Shortcuts dialog")

    def close(self):
        self.s.close_box(self.s.main_wid, "the main window")
        self.expect_clean_exit("the close request")


def checks(session):
    session.start_window_manager("openbox")
    # The screen reader runs first, as on a blind player's desktop.
    started = time.monotonic()
    orca = Orca(session)
    log(f"Orca up in {time.monotonic() - started:.1f} s")
    session.start_velanto()
    desk = Desk(session)
    desk.attach()
    orca.wait_for_window()
    c = Checks(session, desk, orca)
    c.step("start, a move, the times key, a new game", c.blind_game)
    c.step("a zero-minute game's flag and the overrun on request", c.flag)
    c.step("flat review of a dialog built hidden", c.flat_review)
    c.step("close request", c.close)


if __name__ == "__main__":
    sys.exit(run_test(__doc__, checks))
