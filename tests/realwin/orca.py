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
import signal
import subprocess
import sys
import time

from desktop import (BLACK_TO_MOVE, NEW_RAPID, PROCESSES, RUNNING, STARTUP_TIMEOUT, STEP_TIMEOUT,
                     STOPPED, Desk, Failure, Skip, Steps, log, run_test, wait_for)

# Orca and speech-dispatcher start slowly on a loaded machine: generous, but only a broken
# start waits that long.
ORCA_TIMEOUT = 90.0

NEW_CADENCE = "È stata selezionata una nuova cadenza"
# The Options fields in their Tab order, each heard by its own name.
FIELD_NAMES = [f"{row}, {meaning}" for row in ("Primo controllo", "Secondo controllo")
               for meaning in ("ore", "minuti", "numero di mosse",
                               "secondi di incremento a mossa")] + [
    "Terzo controllo, ore", "Terzo controllo, minuti",
    "Terzo controllo, secondi di incremento a mossa", "Tempo iniziale, minuti",
    "Tempo iniziale, secondi di incremento a mossa", "Tempo, minuti per giocatore"]
ORIENTATION = (r"^Bianco[^,]*, Nero[^,]*, tocca al (Bianco|Nero), orologio "
               r"(fermo|in moto)\. Spazio avvia e ferma, F12 ripete i tempi\.$")
# What the clock says of its own accord, as against what Orca says of the windows: none of
# these may be cut by the next of them.
CANCELLED = r"^Correzione annullata, nessuna modifica\.?$"
STOP_FIRST = "Ferma l'orologio per correggere i tempi"
# A choice of the player to move, its meaning and the player in one utterance; its state
# follows.
TURN = r"^Tocca al {0}\.?$"
CLOCK_MESSAGES = [re.escape(NEW_CADENCE), re.escape(NEW_RAPID), ORIENTATION,
                  r"Bianco: 10 secondi", r"Tempo! (Bianco|Nero)"]


def notification(text):
    """What Orca says of a message of the clock's, the whole of it and nothing before it:
    "TEXT."; the clock shows its messages in its status bar, which Orca reads without
    their role."""
    return rf"^{re.escape(text)}\.?$"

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
import builtins, faulthandler, runpy, signal, sys
# Where Orca stands when it falls silent: its threads' stacks, on SIGUSR2, even while it
# waits in a call of the toolkit's or of the speech server's.
faulthandler.register(signal.SIGUSR2, all_threads=True)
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

    def __init__(self, session, sink=None, name="orca"):
        """`name` names its logs: a second Orca of the same run keeps the first one's."""
        self.session = session
        home = os.path.join(session.tmp, "home")
        config = os.path.join(session.tmp, "orca-config")
        prefs = os.path.join(session.tmp, "orca-prefs")
        for directory in (home, config, prefs, os.path.join(config, "speech-dispatcher")):
            os.makedirs(directory, exist_ok=True)
        with open(os.path.join(config, "speech-dispatcher", "speechd.conf"), "w") as f:
            conf = SPEECHD_CONF
            if sink is not None:
                conf = conf.replace('AudioOutputMethod "libao"\n', sink.speechd_conf())
            f.write(conf + f'LogDir "{session.outdir}"\n')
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
        self.name = name
        self.log_path = os.path.join(session.outdir, f"{name}-debug.out")
        env = dict(session.env, HOME=home, XDG_CONFIG_HOME=config,
                   XDG_DATA_HOME=os.path.join(home, "data"),
                   XDG_CACHE_HOME=os.path.join(home, "cache"), LOCPATH=locales,
                   LANG="it_IT.UTF-8", LC_ALL="it_IT.UTF-8", LANGUAGE="it")
        if sink is not None:
            env["PULSE_SERVER"] = sink.server
        argv = ["orca", "--debug-file", self.log_path, "-u", prefs, "--disable", "braille",
                "--disable", "braille-monitor"]
        prefix = own_pid_namespace(session)
        self.namespaced = bool(prefix)
        self.process = session.start_process(
            "orca", prefix + ["/usr/bin/python3", "-c", LINE_BUFFERED_ORCA, *argv],
            f"{name}.log", env)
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
            with open(os.path.join(self.session.outdir, f"{self.name}.log"),
                      errors="replace") as f:
                raise Failure(f"Orca ended at its start ({self.process.returncode}), another "
                              f"Orca of this user runs or it failed: {f.read()[-2000:]}")

    def expect_next(self, what, pattern):
        """The utterance right after the last one an expect accounted for matches
        `pattern`; returns it."""
        spoken = wait_for(lambda: len(self.spoken()) > self.read and self.spoken(),
                          STEP_TIMEOUT * 2, f"Orca to say more at {what}")
        utterance = spoken[self.read]
        if not re.search(pattern, utterance):
            raise Failure(f"Orca said {utterance!r} at {what}, not {pattern!r}; then: "
                          f"{spoken[self.read + 1:self.read + 4]}")
        self.read += 1
        log(f"    Orca said: {utterance!r}")
        return utterance

    def heard(self, pattern, timeout):
        """Whether Orca says something that matches `pattern` within `timeout` seconds, after
        what an earlier expect accounted for: a short try that a step makes again, as a
        player presses a key again when the reader says nothing or the wrong thing."""
        try:
            self.expect_quietly(pattern, timeout)
            return True
        except Failure:
            return False

    def expect_quietly(self, pattern, timeout, what="a try"):
        def said():
            spoken = self.spoken()
            for i in range(self.read, len(spoken)):
                if re.search(pattern, spoken[i]):
                    self.read = i + 1
                    return spoken[i]
            return None
        utterance = wait_for(said, timeout, f"Orca to say {pattern!r} at {what}")
        log(f"    Orca said: {utterance!r}")
        return utterance

    def where_it_stands(self):
        """What Orca last logged and its threads' stacks: of an Orca that fell silent, whether
        it waits on the clock, on the speech server or on nothing."""
        lines = [line for line in self.text().splitlines() if re.match(r"\d\d:\d\d:", line)]
        report = "\nOrca's log ends:\n" + "\n".join(lines[-12:])
        pid = self.process.pid
        if self.namespaced:  # unshare --fork: Orca is its one child
            try:
                with open(f"/proc/{pid}/task/{pid}/children") as f:
                    pid = int(f.read().split()[0])
            except (OSError, IndexError, ValueError):
                return report
        stderr = os.path.join(self.session.outdir, f"{self.name}.log")
        try:
            os.kill(pid, signal.SIGUSR2)
            wait_for(lambda: "File " in open(stderr, errors="replace").read(), 5,
                     "Orca's stacks")
            with open(stderr, errors="replace") as f:
                report += "\nOrca's stacks:\n" + f.read()[-3000:]
        except (OSError, Failure):
            pass
        return report

    def text(self):
        try:
            with open(self.log_path, errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def spoken(self):
        """Every utterance in Orca's log so far, in order."""
        return re.findall(r"SPEECH OUTPUT: '([^']*)'", self.text())

    def expect(self, what, pattern, timeout=None):
        """Waits until Orca says something that matches `pattern`, after what an earlier
        expect accounted for; returns the utterance."""
        if timeout is None:
            timeout = ORCA_TIMEOUT if self.read == 0 else STEP_TIMEOUT * 2
        try:
            return self.expect_quietly(pattern, timeout, what)
        except Failure as failure:
            raise Failure(f"{failure} Orca said last: {self.spoken()[-10:]}"
                          f"{self.where_it_stands()}") from None

    def focus_moved_to(self, pattern, since):
        """Whether Orca's log, from offset `since` on, has moved its point of regard to an
        object that `pattern` matches ("[role | name]")."""
        return re.search(rf"Changing locusOfFocus from .* to {pattern}", self.text()[since:])


class PulseSink:
    """A PulseAudio server of the test's own with one null sink, which plays what it is sent
    in real time as a sound card does: speech that a later utterance cuts is cut short
    there, and speech-dispatcher's log shows it."""

    def __init__(self, session):
        runtime = os.path.join(session.tmp, "pulse")
        os.makedirs(runtime, exist_ok=True)
        socket = os.path.join(runtime, "native")
        self.server = f"unix:{socket}"
        env = dict(session.env, HOME=runtime, PULSE_RUNTIME_PATH=runtime,
                   PULSE_STATE_PATH=runtime, XDG_CONFIG_HOME=runtime)
        argv = ["pulseaudio", "--daemonize=no", "-n", "--exit-idle-time=-1",
                "--use-pid-file=no", "--disallow-module-loading", "--log-target=stderr",
                "--load=module-null-sink sink_name=speech",
                f"--load=module-native-protocol-unix socket={socket} auth-anonymous=1"]
        self.process = session.start_process("pulseaudio", argv, "pulseaudio.log", env)
        wait_for(lambda: self.process.poll() is not None or os.path.exists(socket),
                 STEP_TIMEOUT * 2, "PulseAudio to serve its socket")
        if self.process.poll() is not None:
            with open(os.path.join(session.outdir, "pulseaudio.log"), errors="replace") as f:
                raise Failure(f"PulseAudio ended at its start: {f.read()[-2000:]}")

    def speechd_conf(self):
        return f'AudioOutputMethod "pulse"\nAudioPulseServer "{self.server}"\n'


class SpeechLog:
    """speech-dispatcher's own log, next to Orca's: Orca sends each utterance with a mark
    before each word, and speech-dispatcher reports each mark as the sink plays it, then
    the message's end; a cancel (Orca's next utterance cutting in) stops it. An utterance
    was heard whole when its last word's mark and then the end were played before the
    next cancel."""

    SD_LINE = re.compile(r"^\[\w+ \w+ +\d+ (\d+):(\d+):(\d+) \d+ : (\d+)\] speechd: +(.*)$")

    def __init__(self, session):
        self.path = os.path.join(session.outdir, "speech-dispatcher.log")
        # The log is appended to, run after run: this run's part starts here.
        self.start = os.path.getsize(self.path) if os.path.exists(self.path) else 0

    def events(self):
        """(time, "mark" or "end" or "cancel" or "played", mark name) in the order played."""
        try:
            with open(self.path, "rb") as f:
                f.seek(self.start)
                text = f.read().decode(errors="replace")
        except OSError:
            return []
        events = []
        for line in text.splitlines():
            m = self.SD_LINE.match(line)
            if not m:
                continue
            h, mi, sec, micro, what = m.groups()
            t = int(h) * 3600 + int(mi) * 60 + int(sec) + int(micro) / 1e6
            mark = re.match(r"speak_queue reporting index mark \|([^|]*)\|", what)
            if mark:
                name = mark.group(1)
                events.append((t, "end" if name.startswith("__spd_") else "mark", name))
            elif what.startswith("Cancel received"):
                events.append((t, "cancel", ""))
            elif what.startswith("speak_queue playback thread reporting end"):
                # The sink has played the last sample: a short utterance reports no
                # end mark, only this.
                events.append((t, "played", ""))
        return events

    @staticmethod
    def sent(orca_log):
        """(time sent, text, its marks) of every utterance Orca sent, in order."""
        found = []
        for m in re.finditer(r"^(\d+):(\d+):(\d+\.\d+) - SPEECH DISPATCHER: Speaking '(.*)' *$",
                             orca_log, re.M):
            h, mi, sec, ssml = m.groups()
            marks = re.findall(r'<mark name="([^"]+)"/>', ssml)
            text = re.sub(r"<[^>]+>", "", ssml)
            found.append((int(h) * 3600 + int(mi) * 60 + float(sec), text, marks))
        return found

    @classmethod
    def utterances(cls, orca_log):
        """(time sent, text, last mark) of every utterance Orca sent, in order."""
        return [(t, text, marks[-1] if marks else None) for t, text, marks in cls.sent(orca_log)]

    def began(self, sent, marks):
        """When the sink began playing the utterance sent at `sent` with `marks`: the first
        run of its marks, all of them in order, played after it was sent."""
        played = [e for e in self.events() if e[0] >= sent and e[1] == "mark"]
        for i in range(len(played) - len(marks) + 1):
            if [e[2] for e in played[i:i + len(marks)]] == marks:
                return played[i][0]
        # The sink's log can miss one of an utterance's marks on a loaded machine; then the
        # first sound the sink played after it was sent stands for its beginning.
        after = [e[0] for e in self.events() if e[0] >= sent and e[1] in ("mark", "played")]
        return after[0] if after else None

    def cut_messages(self, orca_log, patterns):
        """The utterances matching one of `patterns` that another of them cut short: not
        played whole, and the utterance sent next (the one whose cancel stopped it) is a
        message of the clock's too. A key's echo cutting in is the reader's own doing."""
        events = self.events()
        utterances = self.utterances(orca_log)
        checked, cut = 0, []
        for i, (sent, text, last) in enumerate(utterances):
            if last is None or not any(re.search(p, text) for p in patterns):
                continue
            checked += 1
            if self.whole(events, sent, last):
                continue
            following = utterances[i + 1][1] if i + 1 < len(utterances) else ""
            if self.clock_message(orca_log, following):
                cut.append(f"{text!r} by {following!r}")
        return checked, cut

    @staticmethod
    def clock_message(orca_log, utterance):
        """Whether `utterance` is a message of the clock's: the name of a notification the
        clock showed, as Orca's log names the objects of its events."""
        shown = set(re.findall(r"\[notification \| ([^\]]*)\]", orca_log))
        return utterance.strip().rstrip(".") in shown

    @staticmethod
    def whole(events, sent, last):
        later = [e for e in events if e[0] >= sent]
        for k, (_t, kind, name) in enumerate(later):
            if kind == "cancel":
                return False
            if kind == "mark" and name == last:
                # The last word was reached: whole if the end comes before a cancel.
                for _t2, kind2, _n in later[k + 1:]:
                    if kind2 == "cancel":
                        return False
                    if kind2 == "end":
                        return True
                return False
        return False


    def ended(self, orca_log, first, quiet, since=0.0):
        """Whether the speech of the utterances Orca sent from the `first` on has ended, no
        word played and nothing sent for `quiet` seconds, and none since `since` (a key,
        which Orca may take a moment to answer); then (what was heard, when its last word
        ended), each utterance marked when it was cut short."""
        utterances = self.utterances(orca_log)
        events = self.events()
        now = time_of_day()
        if now - since < quiet:
            return None
        if utterances[first:]:
            last_sent = utterances[-1][0]
            if not any(e[0] >= last_sent for e in events):
                return None  # sent, and not yet begun
            if now - last_sent < quiet:
                return None
        if events and (events[-1][1] == "mark" or now - events[-1][0] < quiet):
            return None
        # A short utterance reports no end mark, only its last sample played.
        ends = [(t, "end" if kind == "played" else kind, name) for t, kind, name in events]
        heard = [text if self.whole(ends, sent, last) else f"{text} [cut]"
                 for sent, text, last in utterances[first:]]
        played = [e[0] for e in events if e[1] != "cancel"]
        since = utterances[first][0] if utterances[first:] else now
        ends = [t for t in played if t >= since]
        return heard, (ends[-1] if ends else None)


def time_of_day():
    """The wall clock in seconds since midnight, as Orca's and speech-dispatcher's logs
    write their times."""
    now = time.time()
    local = time.localtime(now)
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec + now % 1


class Checks(Steps):
    def __init__(self, session, desk, orca):
        super().__init__(session, desk)
        self.orca = orca
        self.speech = None  # set by the run, before the screen reader starts
        self.sink = None  # where the run's speech plays, for a screen reader started again
        self.walk = []  # the keys played and what each brought, for the walk's table
        self.pressed = None  # when the last key was played, as the logs write times

    def say(self, what, keys, pattern):
        self.s.key(*keys)
        return self.orca.expect(what, pattern)

    def play(self, key, quiet=1.5):
        """`key` pressed as a blind player presses it, once the speech before it has ended;
        waits until the speech it brings has ended too. Returns what was heard on the sink
        and how long from the key to the end of its last word (None: nothing heard), and
        keeps them for the walk's table."""
        first = wait_for(lambda: self.speech.ended(self.orca.text(), 0, quiet) and [
            len(self.speech.utterances(self.orca.text()))], STEP_TIMEOUT * 4,
            "the speech before the key to end")[0]
        pressed = time_of_day()
        self.s.key(key)
        heard, end = wait_for(
            lambda: self.speech.ended(self.orca.text(), first, quiet, pressed),
            STEP_TIMEOUT * 4, f"the speech after {key} to end")
        seconds = None if end is None else max(0.0, end - pressed)
        self.walk.append((key, heard, seconds))
        self.pressed = pressed
        log(f"    {key}: {heard} in {'-' if seconds is None else f'{seconds:.1f} s'}")
        return heard, seconds

    def walk_table(self, title):
        """The keys played so far as a table, in the test's log and in its own file."""
        rows = [f"| {key} | {' / '.join(heard) or '(nothing)'} | "
                f"{'-' if seconds is None else f'{seconds:.1f} s'} |"
                for key, heard, seconds in self.walk]
        table = "\n".join([f"{title}", "", "| Key | Heard | Until silence |", "|---|---|---|",
                           *rows])
        log(table)
        with open(os.path.join(self.session.outdir, "correction-walk.md"), "a") as f:
            f.write(table + "\n\n")
        self.walk = []

    def expect_no_orientation_since(self, first, where):
        """Once the speech has ended, nothing Orca said from utterance `first` on was the
        orientation sentence."""
        wait_for(lambda: self.speech.ended(self.orca.text(), 0, 1.5), STEP_TIMEOUT * 4,
                 f"the speech {where} to end")
        said = [u for u in self.orca.spoken()[first:] if re.search(ORIENTATION, u)]
        if said:
            raise Failure(f"the orientation sentence was said {where}: {said}")

    def heard(self, what, heard, pattern):
        """`pattern` was heard whole among `heard`, what play returned."""
        if not any(re.search(pattern, h) for h in heard if not h.endswith(" [cut]")):
            raise Failure(f"{what}: {pattern!r} was not heard whole, only {heard}")

    def began_within(self, what, pattern, pressed_at, seconds):
        """The utterance matching `pattern` began playing within `seconds` of the key."""
        sent = [u for u in self.speech.sent(self.orca.text())
                if u[0] >= pressed_at and re.search(pattern, u[1])]
        if not sent:
            raise Failure(f"{what}: nothing matching {pattern!r} was sent")
        began = self.speech.began(sent[0][0], sent[0][2])
        if began is None or began - pressed_at > seconds:
            raise Failure(f"{what}: {pattern!r} began "
                          f"{'never' if began is None else f'{began - pressed_at:.1f} s'} "
                          f"after the key, not within {seconds} s")
        log(f"    {what}: {pattern!r} began {began - pressed_at:.1f} s after the key")

    def cancelled(self, what, heard, seconds):
        """Escape or Annulla: said that nothing changed, all speech over within 6 s."""
        self.heard(what, heard, CANCELLED)
        if seconds is None or seconds > 6:
            raise Failure(f"the speech after {what} ended {seconds} s after the key, not "
                          f"within 6")

    def open_correction(self):
        """Ctrl+T on the stopped clock: White's hours are named first, within 6 s, with no
        summary of the times before them."""
        s = self.s
        s.focus_main()
        heard, seconds = self.play("ctrl+t")
        s.shown("Correzione")
        named = [i for i, h in enumerate(heard) if h.startswith("Bianco, ore")]
        if not named:
            raise Failure(f"Ctrl+T did not name White's hours: {heard}")
        if any(re.search(r"Bianco \d|minut|Correzione dei tempi", h) for h in heard[:named[0]]):
            raise Failure(f"Ctrl+T said the times before the focused field: {heard}")
        self.began_within("Ctrl+T", r"^Bianco, ore", self.pressed, 6)
        return heard

    def enter_on_buttons(self):
        """Enter on a focused button presses it: on Annulla the edits are cancelled and said
        so; on "+2 min" the two minutes are added, said, and the window stays open."""
        s = self.s
        self.open_correction()
        before = s.state()["black"]
        heard, _ = self.play("shift+Tab")
        self.heard("Shift+Tab from White's hours", heard, r"^Annulla")
        first = len(self.orca.spoken())
        heard, seconds = self.play("Return")
        self.cancelled("Enter on Annulla", heard, seconds)
        self.expect_no_orientation_since(first, "after Annulla")
        wait_for(lambda: not s.window_shown("Correzione"), STEP_TIMEOUT,
                 "Enter on Annulla to close the correction window")
        s.expect("Enter on Annulla", black=before)
        self.open_correction()
        for name in ("Bianco, minuti", "Bianco, secondi", r"\+2 min al Bianco"):
            heard, _ = self.play("Tab")
            self.heard(f"Tab to {name}", heard, rf"^{name}")
        heard, _ = self.play("Return")
        self.heard("Enter on +2 min", heard, r"^Bianco: \d+ minut[oi]( e \d+ second[oi])?\.?$")
        self.began_within("Enter on +2 min", r"^Bianco: ", self.pressed, 3)
        if not s.window_shown("Correzione"):
            raise Failure("Enter on +2 min closed the correction window")
        heard, _ = self.play("space")
        self.heard("Space on +2 min", heard, r"^Bianco: \d+ minut[oi]( e \d+ second[oi])?\.?$")
        self.began_within("Space on +2 min", r"^Bianco: ", self.pressed, 3)
        heard, seconds = self.play("Escape")
        self.cancelled("Escape", heard, seconds)
        self.walk_table("Enter on Annulla and on +2 min")

    def player_to_move(self):
        """The player to move by ear: Shift+Tab into the pair lands on the checked choice,
        heard as "Tocca al Bianco" with its state after it; every arrow moves the choice,
        round from either end (Left from White, Right from Black)."""
        self.open_correction()
        for key, heard_as in (("shift+Tab", r"^Annulla"), ("shift+Tab", r"^OK"),
                              ("shift+Tab", TURN.format("Bianco")),
                              ("Down", TURN.format("Nero")), ("Up", TURN.format("Bianco")),
                              ("Left", TURN.format("Nero")), ("Right", TURN.format("Bianco"))):
            heard, _ = self.play(key)
            self.heard(f"{key} in the correction window", heard, heard_as)
            if heard_as.startswith("^Tocca"):
                # Its state after it: "selezionato".
                named = [i for i, h in enumerate(heard) if re.search(heard_as, h)][0]
                if not any(h.startswith("selezionato") for h in heard[named + 1:]):
                    raise Failure(f"{key}: the choice's state was not heard after it: {heard}")
        first = len(self.orca.spoken())
        heard, seconds = self.play("Escape")
        self.cancelled("Escape", heard, seconds)
        self.expect_no_orientation_since(first, "after Escape")
        self.walk_table("The player to move")

    def correction_while_running(self):
        """Ctrl+T while the clock runs says to stop it, and nothing else changes; in the menu
        the greyed item is reached by the arrows, heard as unavailable, and Enter on it says
        the same."""
        s = self.s
        s.focus_main()
        heard, _ = self.play("space")
        self.heard("the start", heard, notification(RUNNING))
        heard, _ = self.play("ctrl+t")
        self.heard("Ctrl+T while the clock runs", heard, notification(STOP_FIRST))
        self.began_within("Ctrl+T while the clock runs", re.escape(STOP_FIRST), self.pressed, 3)
        if s.window_shown("Correzione"):
            raise Failure("Ctrl+T opened the correction window on a running clock")
        s.expect("Ctrl+T while the clock runs", status=RUNNING)
        heard, _ = self.play("alt+o")
        for _ in range(4):
            if any(h.startswith("Correggi tempi") for h in heard):
                break
            heard, _ = self.play("Down")
        else:
            raise Failure(f"the arrows did not reach the greyed item: {heard}")
        if not any(re.search(r"Correggi tempi.*non disponibile|non disponibile.*Correggi", h)
                   or h.startswith("non disponibile") for h in heard):
            raise Failure(f"the greyed item was not heard as unavailable: {heard}")
        heard, _ = self.play("Return")
        self.heard("Enter on the greyed item", heard, notification(STOP_FIRST))
        self.play("Escape")
        s.focus_main()
        heard, _ = self.play("space")
        self.heard("the stop", heard, notification(STOPPED))
        self.walk_table("Ctrl+T while the clock runs")

    def correction_results(self):
        """OK says what became of the edits, the new times and the move, all speech over
        within 12 s of the key, and no orientation sentence follows; no message of the
        clock's so far was said with its role word."""
        self.open_correction()
        heard, _ = self.play("Tab")
        self.heard("Tab to White's minutes", heard, r"^Bianco, minuti")
        self.play("4")
        first = len(self.orca.spoken())
        heard, seconds = self.play("Return")
        self.heard("Enter in a field", heard,
                   r"^Tempi corretti: Bianco 4 minuti, Nero \d+ minut.*, mossa \d+, "
                   r"tocca al (Bianco|Nero)\.?$")
        if seconds is None or seconds > 12:
            raise Failure(f"the speech after OK ended {seconds} s after the key, not within 12")
        self.expect_no_orientation_since(first, "after OK")
        self.s.expect("OK", white="0.04.00")
        with_role = [u for u in self.orca.spoken() if u.startswith("notifica")]
        if with_role:
            raise Failure(f"messages of the clock's were said with their role word: {with_role}")
        self.walk_table("OK")

    def blind_game(self):
        s = self.s
        s.focus_main()
        self.say("the start", ["space"], re.escape(RUNNING))
        self.say("a move", ["a"], re.escape(BLACK_TO_MOVE))
        self.say("the times key", ["F12"],
                 r"Bianco \d+ minut[oi].*, Nero \d+ minut[oi].*, mossa 1, tocca al Nero")
        self.say("a new game", ["ctrl+n"], re.escape(NEW_RAPID))

    def rapid_minutes_typed(self, minutes):
        """Ctrl+O and the rapid game's minutes typed into their field; returns the dialog,
        still open."""
        s = self.s
        s.key("ctrl+o")
        _, dialog = s.dialog("Opzioni")
        field = [f for f in s.descendants(dialog, s.atspi.ROLE_TEXT)
                 if f.name == "Tempo iniziale, minuti"][0]
        s.set_field(field, str(minutes))
        return dialog

    def flag(self):
        s = self.s
        # A zero-minute game through the Options dialog, as the player sets it.
        dialog = self.rapid_minutes_typed(0)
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
        wait_for(lambda: self.orca.focus_moved_to(r"\[[a-z ]+ \| (Scorciatoie|OK|Annulla)\]", 0),
                 STEP_TIMEOUT * 2, "Orca to move its point of regard into the dialog")
        # The keypad's 8, Orca's "read the current line" of flat review (desktop layout).
        # Orca moves its point of regard a moment before it takes the dialog as the window
        # to review: a key in between reads the main window's menu bar, and the player, who
        # hears the wrong line, reads it again.
        for _ in range(3):
            s.key("KP_8")
            if self.orca.heard(r"OK Annulla", 5):
                break
            log("    flat review read another line; once more")
        else:
            self.orca.expect("flat review of the current line", r"OK Annulla", 1)
        found = re.findall(r"FLAT REVIEW: (\d+) on-screen objects found for "
                           r"\[dialog \| Scorciatoie\]", self.orca.text())
        log(f"    flat review found {found[-1] if found else 'no'} objects in the dialog")
        if not found or int(found[-1]) < 60:
            raise Failure(f"flat review found {found} objects in the Shortcuts dialog, not "
                          f"its 62 keys and other controls")
        closed_at = len(self.orca.text())
        s.click_centre(s.button(s.shown("Scorciatoie"), "Annulla"))
        wait_for(lambda: not s.window_shown("Scorciatoie"), STEP_TIMEOUT,
                 "Annulla to close the Shortcuts dialog")
        # The player goes on once the reader is back in the main window. Orca takes the
        # close a moment later, after the flood of events of the dialog's keys; a dialog
        # opened before it has finds Orca's point of regard on a button that is gone.
        wait_for(lambda: self.orca.focus_moved_to(r"\[frame \| Velanto 3\.0\]", closed_at),
                 STEP_TIMEOUT * 2, "Orca to come back to the main window")

    # A blind player's clock, heard whole: the screen reader started late, the Options
    # dialog by keyboard alone, the messages one after the other, the warnings and the flag.

    def late_reader(self):
        """The clock started with the desktop's accessibility off, the screen reader after
        it: the reader hears the clock all the same, its windows and its messages."""
        s = self.s
        s.attach()
        self.orca.wait_for_window()
        s.focus_main()
        # The reader takes the keys a moment after it reports its start: the times key,
        # which changes nothing, is pressed until the reader says the times.
        times = notification("Bianco 5 minuti, Nero 5 minuti, mossa 1, tocca al Bianco")
        for _ in range(10):
            s.key("F12")
            if self.orca.heard(times, 3):
                break
        else:
            self.orca.expect("the times key", times, 1)

    def open_options(self):
        """Ctrl+O from the main window: the Options dialog opens on its time control."""
        self.s.focus_main()
        self.s.key("ctrl+o")
        self.s.dialog("Opzioni")
        self.orca.expect("the focused time control",
                         r"^(Tempo lungo|Rapid / Blitz|Clessidra)")

    def options_by_name(self):
        """Tab through the Options dialog: each field is heard by its own name, its row and
        its unit, then its value; Enter on Annulla closes it."""
        s = self.s
        self.open_options()
        for name in FIELD_NAMES:
            said = self.say(f"Tab to {name!r}", ["Tab"], re.escape(name))
            if not said.startswith(name):
                raise Failure(f"the field {name!r} was heard as {said!r}: not by its name first")
            # Then what the field holds, selected by the Tab.
            self.orca.expect_next(f"the value of {name!r}", r"^\d+ selezionato\.?$")
        self.say("Tab to OK", ["Tab"], r"^OK")
        self.say("Tab to Annulla", ["Tab"], r"^Annulla")
        closed = len(self.orca.spoken())
        self.say("Enter on Annulla", ["Return"], notification(NEW_CADENCE))
        wait_for(lambda: not s.window_shown("Opzioni"), STEP_TIMEOUT,
                 "Enter on Annulla to close the Options dialog")
        # Back in the main window: the dialog's status text, and no orientation sentence.
        self.expect_no_orientation_since(closed, "back from the Options dialog")

    def enter_on_ok(self):
        """Enter on OK, then Space on the question's Yes: the new cadence and the new game
        are each heard whole."""
        s = self.s
        self.open_options()
        # Backwards from the time controls: the side flag, Annulla (the delay takes no
        # focus), OK.
        self.say("Shift+Tab to the side flag", ["shift+Tab"], r"Orologio alla sinistra")
        self.say("Shift+Tab to Annulla", ["shift+Tab"], r"^Annulla")
        self.say("Shift+Tab to OK", ["shift+Tab"], r"^OK")
        s.key("Return")
        s.shown("Nuova cadenza")
        self.orca.expect("the question", r"resettare")
        # The question is the toolkit's own message box: Space on its focused Yes. (Enter
        # presses it too, as the key goes down; the toolkit's accessibility bridge then
        # loses the key's release, held for the reader, with the box gone.)
        s.key("space")
        self.orca.expect("the new cadence", notification(NEW_CADENCE))
        self.orca.expect("the new game", notification(NEW_RAPID))
        s.expect("the new game", status=NEW_RAPID)

    def repeated_new_game(self):
        s = self.s
        s.focus_main()
        self.say("Ctrl+N", ["ctrl+n"], notification(NEW_RAPID))
        self.say("Ctrl+N again", ["ctrl+n"], notification(NEW_RAPID))

    def one_minute_game(self):
        """A one-minute game near its end: White is warned ten seconds before the flag, and
        the flag names White. The arbiter's correction brings White's time down to a few
        seconds above the warning, so that the game runs out without a minute's wait."""
        s = self.s
        dialog = self.rapid_minutes_typed(1)
        s.confirm_new_game(dialog, 1)
        self.orca.expect("the new game of one minute", notification(NEW_RAPID))
        s.focus_main()
        self.say("the start", ["space"], notification(RUNNING))
        self.say("the stop", ["space"], notification(STOPPED))
        s.key("ctrl+t")
        dialog = s.shown("Correzione")
        fields = {f.name: f for f in s.descendants(dialog, s.atspi.ROLE_TEXT)}
        s.set_field(fields["Bianco, minuti"], "0")
        s.set_field(fields["Bianco, secondi"], "13")
        # OK by the mouse: the window closes as Enter goes down, and the toolkit's
        # accessibility bridge, which holds each key for the reader, then loses (and leaks)
        # the release meant for the window gone. The realwin-a11y test presses Enter there.
        s.click_centre(s.button(dialog, "OK"))
        self.orca.expect("OK in the correction window",
                         r"^Tempi corretti: Bianco 13 secondi, Nero 1 minuto, mossa 1, "
                         r"tocca al Bianco\.?$")
        wait_for(lambda: not s.window_shown("Correzione"), STEP_TIMEOUT,
                 "Enter to close the correction window")
        s.expect("the corrected time", white="0.00.13")
        s.focus_main()
        self.say("the start after the correction", ["space"], notification(RUNNING))
        self.orca.expect("the warning at ten seconds", notification("Bianco: 10 secondi"),
                         timeout=30)
        self.orca.expect("the named flag", notification("Tempo! Bianco"))
        s.key("space")
        self.orca.expect("the stop after the flag", notification(STOPPED))

    def heard_whole(self):
        """What the clock said of its own was played whole: no utterance of the clock's was
        cut by another of the clock's."""
        checked, cut = self.speech.cut_messages(self.orca.text(), CLOCK_MESSAGES)
        log(f"    {checked} messages of the clock's sent to speech-dispatcher, cut by "
            f"another: {cut}")
        if checked < 8:
            raise Failure(f"only {checked} of the clock's messages reached speech-dispatcher")
        if cut:
            raise Failure(f"the clock's messages were cut short by its next one: {cut}")

    def reader_restarted(self):
        """Mid-game, the screen reader is killed and a new one started (a crash, or the
        reader's own restart key): with no key pressed, the new reader hears where the game
        stands, whole, and the clock goes on being heard."""
        s = self.s
        s.focus_main()
        self.say("a new game", ["ctrl+n"], notification(NEW_RAPID))
        self.say("the start", ["space"], notification(RUNNING))
        self.say("a move", ["a"], notification(BLACK_TO_MOVE))
        self.say("the stop", ["space"], notification(STOPPED))
        # Killed outright, as a crash ends it. In its own PID namespace, its
        # speech-dispatcher ends with it and the new Orca starts another; beside the others
        # it lives on, and the new Orca speaks through it again.
        old = self.orca
        old.process.kill()
        old.process.wait(timeout=STEP_TIMEOUT)
        if old.namespaced:
            wait_for(lambda: Orca.speech_dispatcher(self.session.tmp) != old.speechd,
                     STEP_TIMEOUT, "the killed Orca's speech-dispatcher to end")
        speech = SpeechLog(self.session)
        self.orca = Orca(self.session, self.sink, name="orca-restarted")
        said = self.orca.expect("the state told to the new reader", ORIENTATION)
        if "tocca al Nero, orologio fermo." not in said:
            raise Failure(f"the new reader was told {said!r}, not that Black is to move on "
                          f"a stopped clock")
        def played_whole():
            # Orca logs what it sends to speech-dispatcher just after what it says.
            sent = [u for u in speech.utterances(self.orca.text())
                    if re.search(ORIENTATION, u[1])]
            return sent and speech.whole(speech.events(), sent[-1][0], sent[-1][2])
        wait_for(played_whole, STEP_TIMEOUT * 2, "the state to be played whole to the new reader")
        spoken = self.orca.spoken()
        if sum(1 for u in spoken if re.search(ORIENTATION, u)) != 1:
            raise Failure(f"the new reader was told the state more than once: {spoken}")
        self.say("the times key to the new reader", ["F12"], r"^Bianco .*tocca al Nero")
        # The toolkit holds the key's release until the reader has answered for it: closed
        # before then, the program would leave it unfreed (the toolkit's own leak).
        wait_for(lambda: "^^^^^ PROCESS ATSPI_KEY_RELEASED_EVENT: 'F12'" in self.orca.text(),
                 STEP_TIMEOUT * 2, "the new reader to take the times key's release")

    def close(self):
        self.s.close_box(self.s.main_wid, "the main window")
        self.expect_clean_exit("the close request")


def accessibility_on(session):
    """The desktop's accessibility setting, org.a11y.Status.IsEnabled."""
    reply = session.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                         "/org/a11y/bus", "org.freedesktop.DBus.Properties.Get",
                         "string:org.a11y.Status", "string:IsEnabled"])
    return "boolean true" in reply


def checks(session):
    session.start_window_manager("openbox")
    sink = PulseSink(session)
    # The clock started as a user starts it, before the screen reader: the toolkit asked
    # for accessibility (QT_ACCESSIBILITY=1, as the desktop session sets it), the desktop's
    # own setting still off, as on a first use of the screen reader.
    session.start_velanto(environment={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": None})
    desk = Desk(session)
    desk.pid = session.velanto.pid
    desk.main_wid = desk.window_id("Velanto 3.0", STARTUP_TIMEOUT)
    if accessibility_on(session):
        raise Failure("the desktop's accessibility setting is on before the screen reader")
    # The screen reader comes later and turns the setting on.
    started = time.monotonic()
    speech = SpeechLog(session)
    orca = Orca(session, sink)
    log(f"Orca up in {time.monotonic() - started:.1f} s")
    c = Checks(session, desk, orca)
    c.speech = speech
    c.sink = sink
    c.step("a screen reader started after the clock", c.late_reader)
    c.step("start, a move, the times key, a new game", c.blind_game)
    c.step("a zero-minute game's flag and the overrun on request", c.flag)
    c.step("flat review of a dialog built hidden", c.flat_review)
    c.step("the Options dialog by Tab, its fields by name, Enter on Annulla",
           c.options_by_name)
    c.step("Enter on OK, Space on Yes", c.enter_on_ok)
    c.step("Ctrl+N twice", c.repeated_new_game)
    c.step("a one-minute game corrected near its end: the warning and the named flag",
           c.one_minute_game)
    c.step("the clock's messages heard whole", c.heard_whole)
    c.step("the correction window: Enter on Annulla cancels, on +2 min adds and says it",
           c.enter_on_buttons)
    c.step("the correction window: the player to move by the arrows and by Tab",
           c.player_to_move)
    c.step("the correction window: OK and Escape say what they did, briefly",
           c.correction_results)
    c.step("Ctrl+T and the greyed item while the clock runs say to stop it",
           c.correction_while_running)
    c.step("the screen reader restarted mid-game tells the state again", c.reader_restarted)
    c.step("close request", c.close)


if __name__ == "__main__":
    sys.exit(run_test(__doc__, checks, deadline=540))
