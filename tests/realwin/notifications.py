#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Listens on the accessibility bus as a screen reader does and prints, one JSON line each,
every notification that shows: its text as a reader reads it when the event arrives, and
which top-level window was active then, as the window events told. "ready" comes first, once the listener is
registered. Started by the accessibility test with the session's environment."""

import json
import sys

import pyatspi


ACTIVE = {"window": None}


def on_window(event):
    try:
        name = event.source.name
    except Exception:
        return
    if event.type.startswith("window:activate"):
        ACTIVE["window"] = name
    elif ACTIVE["window"] == name:
        ACTIVE["window"] = None


def on_showing(event):
    if not event.detail1:
        return
    try:
        source = event.source
        if source.getRole() != pyatspi.ROLE_NOTIFICATION:
            return
        line = {"text": source.name, "active": ACTIVE["window"]}
    except Exception as error:  # a window that went away while we asked
        line = {"error": str(error)}
    print(json.dumps(line), flush=True)


pyatspi.Registry.registerEventListener(on_window, "window:activate", "window:deactivate")
pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
print("ready", flush=True)
pyatspi.Registry.start()
sys.exit(0)
