#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Velanto's benchmark: prints one table of figures, each measured in the same run as its
reference and given as the median of alternating runs and as a ratio.

    /usr/bin/python3 bench/run.py BUILD_DIR [--rounds N] [--seconds S] [--starts N]

From outside the process, each launch on its own Xvfb and its own private session bus: the
time from launch to the main window mapped and to its first frame (the first X DAMAGE of
the window), also with the accessibility bus on, peak resident memory, CPU time over a
minute with the clock stopped and running (against bench/reference.cpp), and the face lag:
from each whole second of CLOCK_BOOTTIME to the X DAMAGE event of the running face's
repaint, in the window and in full screen on a 3840 x 2160 screen. From inside
(velanto-bench): key press to both faces repainted (in the window and in full screen at
3840 x 2160, and with the record's window open until it has repainted too), one tick, and
the same late in a long game; and the real time the scenario player takes for a five-hour
game's 90,000 ticks of virtual time. Nothing here passes or fails; the targets are printed beside the figures.
"""

import argparse
import ctypes
import json
import os
import re
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, XK, display as xdisplay
from Xlib.ext import damage, xtest

SETTLE_SECONDS = 2.0  # after the window maps, before CPU and lag are counted
SCREEN = "1280x1024"
FULL_SCREEN = "3840x2160"  # the screen the full-screen figures are measured on
STEP_TIMEOUT = 30.0

_libc = ctypes.CDLL("libc.so.6", use_errno=True)


def boot_ns():
    return time.clock_gettime_ns(time.CLOCK_BOOTTIME)


def cpu_ns(pid):
    """The CPU time of every thread of `pid` so far, to the nanosecond."""
    clock = ctypes.c_int()
    if _libc.clock_getcpuclockid(pid, ctypes.byref(clock)) != 0:
        raise OSError(f"no CPU clock for pid {pid}")
    return time.clock_gettime_ns(clock.value)


def die_with_parent():
    PR_SET_PDEATHSIG = 1
    _libc.prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


class XServer:
    """A private Xvfb, stopped by its own PID."""

    def __init__(self, screen=SCREEN):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{screen}x24",
             "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=die_with_parent)
        os.close(write_end)
        number = b""
        while not number.endswith(b"\n") and select.select([read_end], [], [], STEP_TIMEOUT)[0]:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        if not number.strip():
            self.stop()
            raise RuntimeError("Xvfb did not report a display")
        self.name = ":" + number.decode().strip()

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path={socket}</listen>
  <servicedir>{services}</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


class SessionBus:
    """A private session bus, as every desktop session has one: its own configuration and
    an empty service directory, so nothing is started on it behind the benchmark's back.
    With `accessibility`, the AT-SPI bus launcher runs on it and announces its bus on the
    X display, which turns Qt's accessibility bridge on. Stopped by its own PIDs."""

    def __init__(self, display_name, directory, accessibility=False):
        socket = os.path.join(directory, "bus")
        services = os.path.join(directory, "services")
        os.mkdir(services)
        config = os.path.join(directory, "bus.conf")
        with open(config, "w") as f:
            f.write(BUS_CONFIG.format(socket=socket, services=services))
        self.address = f"unix:path={socket}"
        self.processes = []  # (process, whether it leads a process group of its own)
        daemon = subprocess.Popen(
            ["dbus-daemon", "--nofork", f"--config-file={config}"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=die_with_parent)
        self.processes.append((daemon, False))
        deadline = time.monotonic() + STEP_TIMEOUT
        while not os.path.exists(socket):
            if time.monotonic() > deadline or daemon.poll() is not None:
                self.stop()
                raise RuntimeError("the session bus did not start")
            time.sleep(0.005)
        if accessibility:
            env = dict(os.environ, DISPLAY=display_name, DBUS_SESSION_BUS_ADDRESS=self.address,
                       XDG_RUNTIME_DIR=directory)
            self.processes.append((subprocess.Popen(
                ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=env,
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                start_new_session=True, preexec_fn=die_with_parent), True))
            conn = xdisplay.Display(display_name)
            atom = conn.intern_atom("AT_SPI_BUS")
            root = conn.screen().root
            while root.get_full_property(atom, X.AnyPropertyType) is None:
                if time.monotonic() > deadline:
                    conn.close()
                    self.stop()
                    raise RuntimeError("the accessibility bus did not start")
                time.sleep(0.005)
            conn.close()

    def stop(self):
        for process, leader in reversed(self.processes):
            if leader:
                # The launcher leads its own group: the accessibility bus and the registry
                # it started go with it.
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


def program_env(display_name, runtime_dir, bus):
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("QT_", "DBUS_", "WAYLAND_", "AT_SPI"))}
    env.update(DISPLAY=display_name, QT_QPA_PLATFORM="xcb", LC_ALL="it_IT.UTF-8",
               XDG_RUNTIME_DIR=runtime_dir, DBUS_SESSION_BUS_ADDRESS=bus.address)
    return env


def events(conn, deadline_ns):
    """(receipt time, event) until the deadline; the time is taken as the socket wakes."""
    while True:
        if conn.pending_events() == 0:
            left = (deadline_ns - boot_ns()) / 1e9
            if left <= 0:
                return
            select.select([conn], [], [], left)
        stamp = boot_ns()
        while conn.pending_events():
            yield stamp, conn.next_event()


def connected_server(screen=SCREEN, attempts=3):
    """A fresh Xvfb and a connection to it. A server that goes away before the program is
    launched (another Xvfb taking the same display in the same instant) is only replaced:
    nothing has been measured yet."""
    for attempt in range(attempts):
        server = XServer(screen)
        try:
            return server, xdisplay.Display(server.name)
        except Exception:
            server.stop()
            if attempt == attempts - 1:
                raise
    raise RuntimeError("no X server")


def launch(binary, mode, seconds, accessibility=False):
    """One launch on its own X server and session bus. mode: 'start' (until the first
    frame), 'stopped', 'running', 'fullscreen' (running, in full screen on a large screen)."""
    server, conn = connected_server(FULL_SCREEN if mode == "fullscreen" else SCREEN)
    runtime_dir = tempfile.mkdtemp(prefix="velanto-bench-")
    os.chmod(runtime_dir, 0o700)
    bus = None
    process = None
    result = {}
    try:
        bus = SessionBus(server.name, runtime_dir, accessibility)
        conn.damage_query_version()
        root = conn.screen().root
        root.change_attributes(event_mask=X.SubstructureNotifyMask)
        conn.sync()
        started = boot_ns()
        process = subprocess.Popen([binary], env=program_env(server.name, runtime_dir, bus),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   preexec_fn=die_with_parent)
        # Every top-level window is watched for damage from its creation: a program paints
        # only after the map and the server's Expose, well after the watch is in place.
        watched = set()
        window = None
        first_frame = None
        for stamp, event in events(conn, started + int(STEP_TIMEOUT * 1e9)):
            if event.type == X.CreateNotify and not event.override:
                event.window.damage_create(damage.DamageReportNonEmpty)
                conn.flush()
                watched.add(event.window.id)
            elif event.type == X.MapNotify and not event.override and window is None:
                window, mapped = event.window, stamp
                if mode != "start":
                    break
            elif (type(event).__name__ == "DamageNotify" and window is not None
                  and event.drawable.id == window.id):
                first_frame = stamp
                break
        if window is None or (mode == "start" and first_frame is None):
            raise RuntimeError(f"{binary}: no window {'mapped' if window is None else 'drawn'}")
        if window.id not in watched:
            raise RuntimeError(f"{binary}: the window was not watched from its creation")
        result["startup_ms"] = (mapped - started) / 1e6
        if mode == "start":
            result["frame_ms"] = (first_frame - started) / 1e6
            return result

        window.damage_create(damage.DamageReportRawRectangles)
        if mode in ("running", "fullscreen"):
            window.set_input_focus(X.RevertToPointerRoot, X.CurrentTime)
            keys = ["F11", "space"] if mode == "fullscreen" else ["space"]
            for name in keys:
                code = conn.keysym_to_keycode(XK.string_to_keysym(name))
                xtest.fake_input(conn, X.KeyPress, code)
                xtest.fake_input(conn, X.KeyRelease, code)
        conn.flush()

        begin = mapped + int(SETTLE_SECONDS * 1e9)
        end = begin + int(seconds * 1e9)
        repaints = []  # receipt times of repaints of a face-sized area
        for _stamp, _event in events(conn, begin):
            pass
        cpu_begin = cpu_ns(process.pid)
        for stamp, event in events(conn, end):
            if type(event).__name__ == "DamageNotify":  # python-xlib copies the class
                if event.area.width >= 200 and event.area.height >= 80:
                    repaints.append(stamp)
        result["cpu_ms"] = (cpu_ns(process.pid) - cpu_begin) / 1e6
        if mode in ("running", "fullscreen"):
            result["lag_ms"] = face_lags(repaints, begin, end)
        return result
    finally:
        if process is not None:
            if process.poll() is None:
                process.terminate()
            _pid, _status, usage = os.wait4(process.pid, 0)
            result["maxrss_kib"] = usage.ru_maxrss
        if bus is not None:
            bus.stop()
        server.stop()
        shutil.rmtree(runtime_dir, ignore_errors=True)


def face_lags(repaints, begin, end):
    """For each whole second of CLOCK_BOOTTIME inside [begin, end): the time from it to the
    first repaint of a face within that second, in ms (None if there was none)."""
    lags = []
    second = (begin // 1_000_000_000 + 1) * 1_000_000_000
    index = 0
    while second + 1_000_000_000 <= end:
        while index < len(repaints) and repaints[index] < second:
            index += 1
        if index < len(repaints) and repaints[index] < second + 1_000_000_000:
            lags.append((repaints[index] - second) / 1e6)
        else:
            lags.append(None)
        second += 1_000_000_000
    return lags


def worker(args):
    print(json.dumps(launch(args.binary, args.mode, args.seconds, args.accessibility)),
          flush=True)


def spawn_worker(binary, mode, seconds, accessibility=False):
    return subprocess.Popen(
        [sys.executable, os.path.abspath(__file__), "--worker", binary, mode, str(seconds),
         "a11y" if accessibility else "plain"],
        stdout=subprocess.PIPE, text=True, preexec_fn=die_with_parent)


def collect(worker_process):
    out, _ = worker_process.communicate()
    if worker_process.returncode != 0:
        raise RuntimeError("a benchmark launch failed")
    return json.loads(out)


def percentile(values, q):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(q * len(ordered)))]


def in_process(build, listening=False, full_screen=False, record_open=False):
    server = XServer(FULL_SCREEN if full_screen else SCREEN)
    runtime_dir = tempfile.mkdtemp(prefix="velanto-bench-")
    os.chmod(runtime_dir, 0o700)
    bus = None
    try:
        bus = SessionBus(server.name, runtime_dir)
        out = subprocess.run([os.path.join(build, "bench", "velanto-bench"),
                              "--listening", "1" if listening else "0",
                              "--full-screen", "1" if full_screen else "0",
                              "--record-open", "1" if record_open else "0"],
                             env=program_env(server.name, runtime_dir, bus), check=True,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                             preexec_fn=die_with_parent).stdout
        return json.loads(out)
    finally:
        if bus is not None:
            bus.stop()
        server.stop()
        shutil.rmtree(runtime_dir, ignore_errors=True)


def five_hour_game(build, runs=5):
    """The scenario player's real time for the steps of a five-hour game (90,000 ticks of
    virtual time) on the offscreen platform: the median of `runs` plays, and the ticks."""
    player = os.path.join(build, "tools", "scenario", "velanto-scenario")
    scenario = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                            "scenarios", "five-hour-game.scn")
    runtime_dir = tempfile.mkdtemp(prefix="velanto-bench-")
    os.chmod(runtime_dir, 0o700)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", LC_ALL="it_IT.UTF-8",
               XDG_RUNTIME_DIR=runtime_dir)
    steps, ticks = [], 0
    try:
        for _ in range(runs):
            errors = subprocess.run([player, "--timing", scenario], env=env, check=True,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                    text=True, timeout=STEP_TIMEOUT * 4).stderr
            match = re.search(r"steps ([0-9.]+) ms, waits ([0-9.]+) ms, ([0-9]+) ticks", errors)
            if not match:
                raise RuntimeError(f"the scenario player printed no timing line: {errors}")
            steps.append(float(match.group(1)))
            ticks = int(match.group(3))
    finally:
        shutil.rmtree(runtime_dir, ignore_errors=True)
    return statistics.median(steps), ticks


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", help="a build directory, e.g. build/release")
    parser.add_argument("--rounds", type=int, default=5, help="launches of each program")
    parser.add_argument("--seconds", type=float, default=60, help="length of a running launch")
    parser.add_argument("--starts", type=int, default=7, help="start-up launches of each")
    args = parser.parse_args()
    velanto = os.path.abspath(os.path.join(args.build, "src", "velanto"))
    reference = os.path.abspath(os.path.join(args.build, "bench", "velanto-bench-reference"))
    load_before = open("/proc/loadavg").read().split()[:3]

    # Start-up: one launch at a time, the two programs alternating, first with the session
    # bus alone, then with the accessibility bus on as well.
    starts = {(name, a11y): [] for name in ("velanto", "reference") for a11y in (False, True)}
    for a11y in (False, True):
        for i in range(args.starts):
            order = [("velanto", velanto), ("reference", reference)]
            for name, binary in order if i % 2 == 0 else reversed(order):
                starts[name, a11y].append(collect(spawn_worker(binary, "start", 0, a11y)))

    # A minute of each: the reference and the clock stopped and running side by side, each
    # on its own X server, the order of launching turned round every round.
    runs = {"reference": [], "stopped": [], "running": [], "fullscreen": []}
    for i in range(args.rounds):
        kinds = [("reference", reference), ("stopped", velanto), ("running", velanto),
                 ("fullscreen", velanto)]
        kinds = kinds[i % 4:] + kinds[:i % 4]
        workers = [(kind, spawn_worker(binary, "stopped" if kind == "reference" else kind,
                                       args.seconds)) for kind, binary in kinds]
        for kind, process in workers:
            runs[kind].append(collect(process))

    inside = in_process(args.build)
    listening = in_process(args.build, listening=True)
    full_inside = in_process(args.build, full_screen=True)
    record_inside = in_process(args.build, record_open=True)
    game_ms, game_ticks = five_hour_game(args.build)
    load_after = open("/proc/loadavg").read().split()[:3]

    med = statistics.median
    lines = []

    def add(name, ours, ref, target, fmt="{:.1f}"):
        ratio = f"{ours / ref:.2f} ×" if ref else ""
        lines.append((name, fmt.format(ours), fmt.format(ref) if ref is not None else "",
                      ratio, target))

    def start_figure(name, a11y, key):
        return med(r[key] for r in starts[name, a11y])

    add("start-up to window mapped, ms", start_figure("velanto", False, "startup_ms"),
        start_figure("reference", False, "startup_ms"), "")
    add("start-up to first frame, ms", start_figure("velanto", False, "frame_ms"),
        start_figure("reference", False, "frame_ms"), "≤ 1.10 ×")
    add("start-up to first frame, accessibility bus on, ms",
        start_figure("velanto", True, "frame_ms"), start_figure("reference", True, "frame_ms"),
        "≤ 1.10 ×")
    add("peak resident memory, MiB (clock running)",
        med(r["maxrss_kib"] for r in runs["running"]) / 1024,
        med(r["maxrss_kib"] for r in runs["reference"]) / 1024, "≤ 1.10 ×")
    add(f"peak resident memory, MiB (clock running, full screen {FULL_SCREEN})",
        med(r["maxrss_kib"] for r in runs["fullscreen"]) / 1024, None, "")
    add(f"CPU over {args.seconds:.0f} s, clock stopped, ms",
        med(r["cpu_ms"] for r in runs["stopped"]), med(r["cpu_ms"] for r in runs["reference"]),
        "≤ 1.0 ×")
    add(f"CPU over {args.seconds:.0f} s, clock running, ms",
        med(r["cpu_ms"] for r in runs["running"]), med(r["cpu_ms"] for r in runs["reference"]),
        "≤ 1.0 ×")
    for kind, where in (("running", ""), ("fullscreen", f", full screen {FULL_SCREEN}")):
        for n, run in enumerate(runs[kind], 1):
            lags = [lag for lag in run["lag_ms"] if lag is not None]
            missing = len(run["lag_ms"]) - len(lags)
            text = (f"{med(lags):.2f} / {percentile(lags, 0.99):.2f} / {max(lags):.2f}"
                    if lags else "no repaint seen")
            lines.append((f"face lag{where}, launch {n} "
                          f"({len(lags)} s{f', {missing} missed' if missing else ''}),"
                          " median / p99 / max, ms", text, "", "", "< 5 / < 10"))
    lines.append((f"key to both faces, {inside['events']} presses, median / p99, µs",
                  f"{inside['key_median_us']:.1f} / {inside['key_p99_us']:.1f}", "", "",
                  "p99 < 1000"))
    lines.append((f"key to both faces, full screen {FULL_SCREEN}, {full_inside['events']} "
                  "presses, median / p99, µs",
                  f"{full_inside['key_median_us']:.1f} / {full_inside['key_p99_us']:.1f}", "",
                  "", "p99 < 1000"))
    lines.append((f"key to both faces, a screen reader listening, {listening['events']} "
                  "presses, median / p99, µs",
                  f"{listening['key_median_us']:.1f} / {listening['key_p99_us']:.1f}", "", "",
                  "p99 < 1000"))
    lines.append((f"a move with the record's window open, until it and both faces are "
                  f"repainted, median / p99, µs; at move {record_inside['move_reached']} / at "
                  "the start",
                  f"{record_inside['key_median_us']:.1f} / {record_inside['key_p99_us']:.1f};"
                  f" {record_inside['move_growth']:.2f} ×", "", "", "≈ 1 ×"))
    lines.append((f"one tick, the Timer event alone, {inside['events']} ticks, median / p99, µs",
                  f"{inside['handler_median_us']:.1f} / {inside['handler_p99_us']:.1f}", "", "",
                  "< 100"))
    lines.append(("one tick until its repaint is on screen (1 in 5 repaints), median / p99, µs",
                  f"{inside['tick_median_us']:.1f} / {inside['tick_p99_us']:.1f}", "", "",
                  "< 100"))
    lines.append((f"growth: a move at move {inside['move_reached']} / at the start",
                  f"{inside['move_growth']:.2f} ×", "", "", "≈ 1"))
    lines.append((f"growth: a repainting tick after {inside['hours_reached']:.1f} virtual hours"
                  " / at the start",
                  f"{inside['tick_growth']:.2f} ×", "", "", "≈ 1"))
    lines.append(("resident memory: start / after the moves / after the hours, MiB",
                  f"{inside['rss_start_kib'] / 1024:.1f} / {inside['rss_after_moves_kib'] / 1024:.1f}"
                  f" / {inside['rss_end_kib'] / 1024:.1f}", "", "", "flat"))

    lines.append((f"a five-hour game in the scenario player ({game_ticks} ticks of virtual time),"
                  " real ms", f"{game_ms:.1f}", "", "", "< 1000"))

    header = ("figure", "velanto", "reference", "ratio", "target")
    widths = [max(len(r[i]) for r in lines + [header]) for i in range(5)]
    print(f"Velanto benchmark: {os.cpu_count()} cores; load average {' '.join(load_before)} before,"
          f" {' '.join(load_after)} after; {args.starts} alternating start-ups of each"
          " (and as many with the accessibility bus on), every launch with its own session bus,"
          f" {args.rounds} rounds of {args.seconds:.0f} s; medians")
    for r in [header] + lines:
        print("  ".join(cell.ljust(widths[i]) if i == 0 else cell.rjust(widths[i])
                        for i, cell in enumerate(r)).rstrip())
    for figures, where in ((inside, ""), (full_inside, " in full screen"),
                           (record_inside, " with the record's window open")):
        if figures["missed_repaints"]:
            print(f"note: {figures['missed_repaints']} key presses{where} repainted fewer than"
                  " both faces")


if __name__ == "__main__":
    if len(sys.argv) == 6 and sys.argv[1] == "--worker":
        worker(argparse.Namespace(binary=sys.argv[2], mode=sys.argv[3],
                                  seconds=float(sys.argv[4]),
                                  accessibility=sys.argv[5] == "a11y"))
    else:
        main()
