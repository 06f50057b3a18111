#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The shipped velanto binary started where no graphical display answers.

Over ssh, from a text console or as a service there is no display: the program must say so
in one Italian sentence on standard error and end with status 1, not abort in the toolkit
(status 134 and a core dump) with advice to reinstall.

    nodisplay.py VELANTO_BINARY
"""

import os
import resource
import subprocess
import sys
import tempfile

LOST = "Velanto non riesce a raggiungere lo schermo grafico: "
ASKED_MISSING = "Velanto non trova lo schermo grafico chiesto ("
ASKED_LOST = "Velanto non riesce a raggiungere lo schermo grafico chiesto ("

# (what the row shows, variables set, expected sentence[, arguments])
CASES = [
    ("no display variables", {},
     "Velanto non trova uno schermo grafico: non è indicato né un display X11 (DISPLAY) né "
     "una sessione Wayland (WAYLAND_DISPLAY)."),
    ("empty display variables", {"DISPLAY": "", "WAYLAND_DISPLAY": ""},
     "Velanto non trova uno schermo grafico: non è indicato né un display X11 (DISPLAY) né "
     "una sessione Wayland (WAYLAND_DISPLAY)."),
    ("an X11 display with no server", {"DISPLAY": ":65500"},
     LOST + "il display X11 \":65500\" non risponde."),
    ("a Wayland socket that is not there", {"WAYLAND_DISPLAY": "velanto-none"},
     LOST + "la sessione Wayland \"velanto-none\" non risponde."),
    ("both named, neither there", {"DISPLAY": ":65500", "WAYLAND_DISPLAY": "velanto-none"},
     LOST + "il display X11 \":65500\" non risponde e la sessione Wayland \"velanto-none\" "
     "non risponde."),
    # The README's own ways of choosing a platform, where that platform's display is gone.
    ("xcb asked, no display named", {"QT_QPA_PLATFORM": "xcb"},
     ASKED_MISSING + "QT_QPA_PLATFORM=xcb): non è indicato un display X11 (DISPLAY)."),
    ("xcb asked, the X11 display has no server",
     {"QT_QPA_PLATFORM": "xcb", "DISPLAY": ":65500"},
     ASKED_LOST + "QT_QPA_PLATFORM=xcb): il display X11 \":65500\" non risponde."),
    ("wayland asked, no compositor", {"QT_QPA_PLATFORM": "wayland"},
     ASKED_LOST + "QT_QPA_PLATFORM=wayland): la sessione Wayland \"wayland-0\" non risponde."),
    ("wayland asked by argument, an X11 display named", {"DISPLAY": ":65500"},
     ASKED_LOST + "-platform wayland): la sessione Wayland \"wayland-0\" non risponde.",
     ["-platform", "wayland"]),
]


def allow_core_dumps():
    # A crash here would leave a core file in the working directory for the check below.
    # An ordinary user may raise the limit only as far as its hard limit (which a login
    # may set to none: then no core file can be written, and the status shows a crash).
    _soft, hard = resource.getrlimit(resource.RLIMIT_CORE)
    resource.setrlimit(resource.RLIMIT_CORE, (hard, hard))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    binary = os.path.abspath(sys.argv[1])
    failures = []
    for name, variables, expected, *arguments in CASES:
        with tempfile.TemporaryDirectory(prefix="velanto-nodisplay-") as workdir:
            env = {k: v for k, v in os.environ.items()
                   if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
            env.update(LC_ALL="it_IT.UTF-8", XDG_RUNTIME_DIR=workdir, **variables)
            try:
                command = [binary, *(arguments[0] if arguments else [])]
                result = subprocess.run(command, env=env, cwd=workdir, capture_output=True,
                                        timeout=60, preexec_fn=allow_core_dumps)
            except subprocess.TimeoutExpired:
                failures.append(f"{name}: the program did not end within 60 s")
                continue
            stderr = result.stderr.decode("utf-8", errors="replace")
            problems = []
            if result.returncode != 1:
                problems.append(f"status {result.returncode}, wanted 1")
            if stderr != expected + "\n":
                problems.append(f"standard error {stderr!r}, wanted {expected!r}")
            if result.stdout:
                problems.append(f"standard output {result.stdout!r}, wanted nothing")
            cores = [f for f in os.listdir(workdir) if f.startswith("core")]
            if cores:
                problems.append(f"core files left: {cores}")
            verdict = "ok" if not problems else "FAIL: " + "; ".join(problems)
            print(f"{name}: {verdict}", flush=True)
            failures += [f"{name}: {p}" for p in problems]
    if failures:
        print("\n".join(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
