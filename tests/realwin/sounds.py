#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The shipped velanto binary's sounds, heard in a real sound server's null sink.

A PulseAudio server of the test's own (its own runtime directory) plays into a null sink,
whose monitor parec records while White's last 12 seconds run out. Silent by default, from
the start through the flag; with "Suoni" checked, sound in the recording as the face turns
to 0.00.10 and at the flag, and nowhere else; without any sound server, the clock runs on
through the flag and says once, on standard error, that it has no sound; with a server
that never answers, it runs on as well and ends at once when closed.

    sounds.py VELANTO_BINARY OUTPUT_DIRECTORY
"""

import array
import os
import signal
import sys
import time

from desktop import (RUNNING, STEP_TIMEOUT, STOPPED, Desk, Failure, Steps, boot_time, log, run_test,
                     wait_for)

RATE = 8000
# A sample louder than this is sound; the null sink gives exact zeros for silence.
LOUD = 64
# Sounds closer than this are one sound: the alarm rings in bursts.
GAP = 0.8


class PulseServer:
    """A PulseAudio server of the test's own with one null sink."""

    def __init__(self, session):
        runtime = os.path.join(session.tmp, "pulse")
        os.makedirs(runtime, exist_ok=True)
        socket = os.path.join(runtime, "native")
        self.server = f"unix:{socket}"
        self.env = dict(session.env, HOME=runtime, PULSE_RUNTIME_PATH=runtime,
                        PULSE_STATE_PATH=runtime, XDG_CONFIG_HOME=runtime,
                        PULSE_SERVER=self.server)
        self.session = session
        argv = ["pulseaudio", "--daemonize=no", "-n", "--exit-idle-time=-1",
                "--use-pid-file=no", "--disallow-module-loading", "--log-target=stderr",
                "--load=module-null-sink sink_name=board",
                f"--load=module-native-protocol-unix socket={socket} auth-anonymous=1"]
        self.process = session.start_process("pulseaudio", argv, "pulseaudio.log", self.env)
        wait_for(lambda: self.process.poll() is not None or os.path.exists(socket),
                 STEP_TIMEOUT * 2, "PulseAudio to serve its socket")
        if self.process.poll() is not None:
            raise Failure("PulseAudio ended at its start")

    def record(self, name):
        path = os.path.join(self.session.outdir, name)
        process = self.session.start_process(
            "parec", ["parec", "-d", "board.monitor", "--format=s16le", f"--rate={RATE}",
                      "--channels=1", "--latency-msec=10", "--raw", path], f"{name}.log",
            self.env)
        wait_for(lambda: os.path.exists(path) and os.path.getsize(path) > 0, STEP_TIMEOUT,
                 "parec to record")
        return process, path


def sounds_in(path):
    """The sounds in a recording: (start, end) in seconds from its first sample."""
    samples = array.array("h")
    with open(path, "rb") as f:
        data = f.read()
    samples.frombytes(data[:len(data) // 2 * 2])
    found = []
    for i, value in enumerate(samples):
        if abs(value) > LOUD:
            t = i / RATE
            if found and t - found[-1][1] <= GAP:
                found[-1][1] = t
            else:
                found.append([t, t])
    return [tuple(s) for s in found], len(samples) / RATE


def checks(session):
    pulse = PulseServer(session)
    steps = Steps(session, None)

    def twelve_seconds_left(s):
        s.focus_main()
        s.key("ctrl+t")
        _wid, dialog = s.dialog("Correzione")
        fields = {f.name: f for f in s.descendants(dialog, s.atspi.ROLE_TEXT)}
        s.set_field(fields["Bianco, minuti"], "0")
        s.set_field(fields["Bianco, secondi"], "12")
        s.key("Return")
        s.expect("White's 12 seconds", status="Tempi corretti", white="0.00.12")
        s.focus_main()

    def run_out(s):
        """Starts White's clock and follows it through the flag; returns the boot-time
        second at which the clock started (the program counts whole seconds of that clock,
        so the face turns to 0.00.10 two seconds after it, and to 0.00.00 twelve), or None
        when the start fell on a second's edge and the test cannot tell which."""
        sent = boot_time()
        s.key("space")
        s.expect("the clock running", status=RUNNING)
        running = boot_time()
        s.expect("White's flag", timeout=20, white="0.00.00")
        time.sleep(3.0)
        s.key("space")
        s.expect("the clock stopped", status=STOPPED)
        return int(sent) if int(sent) == int(running) else None

    def heard(name, sound_on):
        s = Desk(session)
        s.session.start_velanto(f"velanto-{name}.log", {"PULSE_SERVER": pulse.server})
        s.attach()
        s.expect("the start-up texts", button="GIOCA")
        steps.s = s
        if sound_on:
            steps.click_menu("Impostazioni", "Suoni")
        twelve_seconds_left(s)
        parec, path = pulse.record(f"{name}.raw")
        second = run_out(s)
        # The recording's time zero, from its length when it stops: the sink plays in real
        # time.
        stopped = boot_time()
        session.stop_process(parec)
        found, length = sounds_in(path)
        started = stopped - length
        log(f"    {length:.1f} s recorded, sounds at "
            f"{[(round(a, 2), round(b, 2)) for a, b in found]}")
        s.close_and_expect_silent_exit()
        # When the face turned, on the recording's time.
        turns = None if second is None else [second + 2 - started, second + 12 - started]
        return found, turns

    def silent_by_default():
        found, _turns = heard("silent", False)
        if found:
            raise Failure(f"sound with \"Suoni\" unchecked: {found}")

    def sounds_on():
        found, turns = heard("sounds", True)
        if len(found) != 2:
            raise Failure(f"wanted two sounds, at 0.00.10 and at the flag, heard {found} "
                          f"(the face turned at {turns})")
        if turns is None:
            # The start fell on a second's edge: the sounds are ten seconds apart.
            turns = [found[0][0], found[0][0] + 10]
        for (start, _end), turn, text in zip(found, turns, ("0.00.10", "0.00.00")):
            delay = start - turn
            log(f"    {text}: the sound in the sink {delay * 1000:.0f} ms after the face turned")
            # The recording's time zero is known to a few hundredths of a second.
            if not -0.1 <= delay <= 1.0:
                raise Failure(f"the sound for {text} came {delay:.2f} s after the face")

    def without_sound(name, server, complaint):
        """The clock with "Suoni" checked and no server to play them: it runs on through
        the flag and ends at once when closed; `complaint` the line it says, if any."""
        def check():
            s = Desk(session)
            s.session.start_velanto(f"velanto-{name}.log", {"PULSE_SERVER": server})
            s.attach()
            s.expect("the start-up texts", button="GIOCA")
            steps.s = s
            steps.click_menu("Impostazioni", "Suoni")
            twelve_seconds_left(s)
            run_out(s)
            output = session.velanto_output()
            said = [line for line in output.splitlines() if "suoni non disponibili" in line]
            if len(said) != (1 if complaint else 0) or (complaint and complaint not in said[0]):
                raise Failure(f"wanted {complaint or 'nothing'} on standard error, found: "
                              f"{output[-1000:]}")
            log(f"    {said[0] if said else 'nothing said'}")
            s.close_box(s.main_wid, "the main window")
            s.expect_exit("the close box")
        return check

    steps.step("silent by default, through the flag", silent_by_default)
    steps.step("\"Suoni\": sound at 0.00.10 and at the flag only", sounds_on)
    steps.step("no sound server: the clock runs on, one line said",
               without_sound("no-server", "unix:" + os.path.join(session.tmp, "none"),
                             "Not available"))
    # A server held still by SIGSTOP takes the connection and never answers: the sounds'
    # thread waits on it, the keys, the faces and the end do not.
    os.kill(pulse.process.pid, signal.SIGSTOP)
    try:
        steps.step("a sound server that never answers: the clock runs on and ends at once",
                   without_sound("stopped-server", pulse.server, None))
    finally:
        os.kill(pulse.process.pid, signal.SIGCONT)



if __name__ == "__main__":
    sys.exit(run_test(__doc__, checks))
