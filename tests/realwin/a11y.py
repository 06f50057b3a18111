#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The shipped velanto binary as a screen reader meets it, under openbox.

Three checks, all read through the accessibility bus:
- a table of (window, role, name) rows, each with what else a reader is told of that
  control (its description, labelled-by relations, a press action, a checked state);
- a sweep of the four windows: every showing control has a name, or is kept out of the
  tree, and every control of a dialog built hidden shows and is visible when it is shown;
- a table of (action, announced texts): what the program announces as notifications, as a
  listener on the bus hears them (notifications.py), with the window that was active.

    a11y.py VELANTO_BINARY OUTPUT_DIRECTORY
"""

import json
import os
import re
import subprocess
import sys
import threading

from desktop import (BLACK_TO_MOVE, NEW_RAPID, PROCESSES, RUNNING, STEP_TIMEOUT, STOPPED, Desk,
                     Failure, Steps, face_seconds, log, run_test, wait_for)

MAIN = "Velanto 3.0"
OPTIONS = "Opzioni"
SHORTCUTS = "Scorciatoie"
ABOUT = "Informazioni su Velanto 3.0"

# (window, role, name, what else the reader is told). "labelled" lists the names of the
# labels the control is labelled by (none for an Options field: a reader would read the
# caption beside it in place of the field's own name); "press" that it has a press action; "checked" its
# checked state; "description" its description.
TREE = [
    (MAIN, "frame", MAIN, {}),
    (MAIN, "label", "Bianco 5 minuti", {"description": "0.05.00"}),
    (MAIN, "label", "Nero 5 minuti", {"description": "0.05.00"}),
    (MAIN, "push button", "GIOCA", {"press": True}),
    (MAIN, "label", "CONTATORE", {}),
    (MAIN, "label", "1", {"labelled": ["CONTATORE"]}),
    (MAIN, "status bar", "Velanto 3.0 Beta Version 4", {}),
    (MAIN, "menu item", "Orologio", {}),
    (MAIN, "menu item", "Schermo intero", {"checked": False}),
    (MAIN, "menu item", "Suoni", {"checked": False}),
    (OPTIONS, "dialog", OPTIONS, {}),
    (OPTIONS, "radio button", "Tempo lungo", {"description": "Cadenza"}),
    (OPTIONS, "radio button", "Rapid / Blitz", {"description": "Cadenza", "checked": True}),
    (OPTIONS, "radio button", "Clessidra", {"description": "Cadenza", "checked": False}),
    (OPTIONS, "text", "Primo controllo, ore", {"labelled": []}),
    (OPTIONS, "text", "Primo controllo, numero di mosse", {"labelled": []}),
    (OPTIONS, "text", "Terzo controllo, minuti", {"labelled": []}),
    (OPTIONS, "text", "Tempo iniziale, minuti", {"labelled": []}),
    (OPTIONS, "text", "Delay, secondi a mossa", {"labelled": []}),
    (OPTIONS, "check box", "Orologio alla sinistra del Nero", {}),
    (OPTIONS, "push button", "OK", {}),
    (OPTIONS, "push button", "Annulla", {}),
    (SHORTCUTS, "dialog", SHORTCUTS, {}),
    (SHORTCUTS, "radio button", "BIANCO", {"checked": True, "press": True}),
    (SHORTCUTS, "radio button", "NERO", {"checked": False, "press": True}),
    (SHORTCUTS, "push button", "A, Bianco", {"press": True}),
    (SHORTCUTS, "push button", "M, Nero", {"press": True}),
    (SHORTCUTS, "push button", "Barra rovesciata, Bianco", {}),
    (SHORTCUTS, "push button", "Tab, Bianco", {}),
    (SHORTCUTS, "push button", "Invio, Nero", {}),
    (SHORTCUTS, "push button", "Backspace, Nero", {}),
    (SHORTCUTS, "push button", "Maiusc, nessun colore", {}),
    (SHORTCUTS, "push button", "Barra spaziatrice, pausa", {}),
    (SHORTCUTS, "push button", "OK", {}),
    (ABOUT, "dialog", ABOUT, {}),
    (ABOUT, "label", "Velanto 3.0", {}),
    (ABOUT, "push button", "OK", {}),
]

# The correction window, opened on a clock whose two faces ran out of time.
CORRECTION = "Correzione"
TREE += [
    (CORRECTION, "dialog", CORRECTION, {}),
    (CORRECTION, "text", "Bianco, ore", {"description": "tempo scaduto"}),
    (CORRECTION, "text", "Bianco, minuti", {}),
    (CORRECTION, "text", "Bianco, secondi", {}),
    (CORRECTION, "text", "Nero, ore", {"description": "tempo scaduto"}),
    (CORRECTION, "text", "Nero, minuti", {}),
    (CORRECTION, "text", "Nero, secondi", {}),
    (CORRECTION, "push button", "+2 min al Bianco", {}),
    (CORRECTION, "push button", "+2 min al Nero", {}),
    (CORRECTION, "text", "Numero di mossa", {}),
    (CORRECTION, "radio button", "Tocca al Bianco", {"checked": False}),
    (CORRECTION, "radio button", "Tocca al Nero", {"checked": True}),
    (CORRECTION, "push button", "OK", {}),
    (CORRECTION, "push button", "Annulla", {}),
]

# The record's window, opened after the zero-minute game and its correction.
RECORD = "Tempi delle mosse"
TREE += [
    (RECORD, "frame", RECORD, {}),
    (RECORD, "table", "Tabella dei tempi", {}),
    (RECORD, "push button", "Salva CSV, Ctrl+S", {"description": "Salva la tabella in un file CSV"}),
    (RECORD, "push button", "Tempi nel PGN, Ctrl+E",
     {"description": "Scrive i tempi nelle mosse di una partita salvata in PGN"}),
    (RECORD, "push button", "Chiudi, Esc", {"description": "Chiude la finestra; il registro resta"}),
]
RECORD_COLUMNS = ["Mossa", "Giocatore", "Tempo usato", "Tempo rimasto", "Bianco", "Nero"]

# Decoration that no reader must meet in the main window: the slogans, the fixed "0", the
# button's grey frame and the two slots (blank or a space).
HIDDEN_NAMES = {MAIN: ["Velanto ?", "esattamente !", "0", " "]}

# Containers: they hold the named controls and need no name of their own.
CONTAINERS = {"filler", "panel", "menu bar", "popup menu"}


class Announcements:
    """The notifications the listener heard, in order."""

    def __init__(self, session):
        env = dict(session.env)
        listener = os.path.join(os.path.dirname(os.path.abspath(__file__)), "notifications.py")
        self.process = subprocess.Popen(["/usr/bin/python3", listener], env=env,
                                        stdout=subprocess.PIPE, stdin=subprocess.DEVNULL,
                                        stderr=open(os.path.join(session.outdir,
                                                                 "notifications.log"), "w"),
                                        text=True)
        PROCESSES.add("notifications", self.process.pid, self.process)
        self.heard = []
        self.lock = threading.Lock()
        self.ready = threading.Event()
        threading.Thread(target=self._read, daemon=True).start()
        if not self.ready.wait(STEP_TIMEOUT * 2):
            raise Failure("the notification listener did not start")
        self.seen = 0  # how many of the heard announcements a step has accounted for

    def _read(self):
        for line in self.process.stdout:
            if line.strip() == "ready":
                self.ready.set()
                continue
            with self.lock:
                self.heard.append(json.loads(line))

    def expect(self, what, patterns):
        """The next announcements, from those not yet accounted for, match `patterns` in
        order (others may come between); returns what was heard for each."""
        found = []
        for pattern in patterns:
            def match():
                with self.lock:
                    for i in range(self.seen, len(self.heard)):
                        entry = self.heard[i]
                        if "error" not in entry and re.fullmatch(pattern, entry["text"]):
                            self.seen = i + 1
                            return entry
                return None
            try:
                found.append(wait_for(match, STEP_TIMEOUT, f"{what}: the announcement "
                                                           f"{pattern!r}"))
            except Failure as failure:
                with self.lock:
                    recent = [e.get("text", e.get("error")) for e in self.heard[-8:]]
                raise Failure(f"{failure} Heard last: {recent}") from None
        for entry in found:
            log(f"    announced {entry['text']!r} (active window: {entry['active']!r})")
        return found


class Checks(Steps):
    def __init__(self, session, desk):
        super().__init__(session, desk)
        self.heard = None

    # the tree

    def window(self, title):
        return self.s.main_window() if title == MAIN else self.s.shown(title)

    def tree_rows(self, title):
        s = self.s
        window = self.window(title)
        everything = [window] + s.descendants(window)
        problems = []
        for row_window, role, name, extra in TREE:
            if row_window != title:
                continue
            matches = [a for a in everything if a.getRoleName() == role and a.name == name]
            if len(matches) != 1:
                problems.append(f"{title}: {len(matches)} {role} named {name!r}")
                continue
            control = matches[0]
            if "description" in extra and control.description != extra["description"]:
                problems.append(f"{title}: {name!r} is described {control.description!r}, "
                                f"not {extra['description']!r}")
            if "labelled" in extra:
                labels = sorted(r.getTarget(t).name for r in control.getRelationSet()
                                if r.getRelationType() == s.atspi.RELATION_LABELLED_BY
                                for t in range(r.getNTargets()))
                if labels != sorted(extra["labelled"]):
                    problems.append(f"{title}: {name!r} is labelled by {labels}, not "
                                    f"{sorted(extra['labelled'])}")
            if extra.get("press"):
                action = control.queryAction()
                names = [action.getName(i) for i in range(action.nActions)]
                if "Press" not in names and "press" not in names:
                    problems.append(f"{title}: {name!r} has no press action: {names}")
            if "checked" in extra:
                checked = control.getState().contains(s.atspi.STATE_CHECKED)
                if checked != extra["checked"]:
                    problems.append(f"{title}: {name!r} is {'' if checked else 'not '}"
                                    f"checked")
        names = [a.name for a in everything]
        for hidden in HIDDEN_NAMES.get(title, []):
            if hidden in names:
                problems.append(f"{title}: the decoration {hidden!r} is in the tree")
        if problems:
            raise Failure("; ".join(problems))

    def sweep(self, title):
        """Every showing control of the window has a name; every control of a dialog shows
        and is visible with it."""
        s = self.s
        window = self.window(title)
        unnamed, unseen, showing = [], [], 0
        for control in s.descendants(window):
            state = control.getState()
            role = control.getRoleName()
            shows = state.contains(s.atspi.STATE_SHOWING)
            if shows:
                showing += 1
                if not control.name.strip() and role not in CONTAINERS:
                    unnamed.append(f"{role} at {s.extents(control)}")
            # A dialog built hidden: each of its controls shows, and is visible, with it.
            if title != MAIN and not (shows and state.contains(s.atspi.STATE_VISIBLE)):
                unseen.append(f"{role} {control.name!r}")
        log(f"    {title}: {showing} showing controls, all named")
        if unnamed or unseen:
            raise Failure(f"{title}: unnamed showing controls {unnamed}; controls hidden "
                          f"in a shown dialog {unseen}")

    def main_window_tree(self):
        # The dialogs built hidden at start-up are not in the tree until they show: a
        # reader that met them hidden would keep them so.
        app = self.s.app()
        windows = [app.getChildAtIndex(i).name for i in range(app.childCount)]
        if windows != [MAIN]:
            raise Failure(f"the application lists the windows {windows}, not the main "
                          f"window alone")
        self.tree_rows(MAIN)
        self.sweep(MAIN)

    def shortcuts_tree(self):
        s = self.s
        self.click_menu("?", "Scorciatoie...")
        window = s.shown(SHORTCUTS)
        self.tree_rows(SHORTCUTS)
        self.sweep(SHORTCUTS)
        # The selectors and keys are pressed as a click presses them: the key "A" takes
        # the chosen colour, which its name says, and goes back before the dialog closes
        # (its first close keeps the colours it shows).
        buttons = {b.name: b for b in s.descendants(window)}
        key = buttons["A, Bianco"]
        for selector, other, name in (("NERO", "BIANCO", "A, Nero"),
                                      ("BIANCO", "NERO", "A, Bianco")):
            buttons[selector].queryAction().doAction(0)
            wait_for(lambda: buttons[selector].getState().contains(s.atspi.STATE_CHECKED)
                     and not buttons[other].getState().contains(s.atspi.STATE_CHECKED),
                     STEP_TIMEOUT, f"the press on {selector!r} to select it")
            key.queryAction().doAction(0)
            wait_for(lambda: key.name == name, STEP_TIMEOUT,
                     f"the pressed key \"A\" to be named {name!r}")
            self.heard.expect(f"the key \"A\" pressed as {name!r}", [re.escape(name)])
        s.click_centre(s.button(window, "Annulla"))
        wait_for(lambda: not s.window_shown(SHORTCUTS), STEP_TIMEOUT,
                 "Annulla to close the Shortcuts dialog")
        self.heard.expect("Annulla in the Shortcuts dialog",
                          ["È stata modificata l'assegnazione dei colori ai tasti"])

    def options_tree(self):
        s = self.s
        s.focus_main()
        s.key("ctrl+o")
        s.dialog(OPTIONS)
        self.tree_rows(OPTIONS)
        self.sweep(OPTIONS)

    # what is announced

    def announced(self, what, keys, patterns):
        if keys:
            self.s.key(*keys)
        return self.heard.expect(what, patterns)

    def announcements(self):
        s = self.s
        s.focus_main()
        a = self.announced
        a("the space bar", ["space"], [re.escape(RUNNING)])
        a("a move", ["a"], [re.escape(BLACK_TO_MOVE)])
        some_of_five = r"(5 minuti|4 minuti e \d+ secondi|4 minuti)"
        a("the times key while the clock runs", ["F12"],
          [rf"Bianco {some_of_five}, Nero {some_of_five}, mossa 1, tocca al Nero"])
        a("the space bar again", ["space"], [re.escape(STOPPED)])
        shown = s.state()
        a("the times key while the clock stands", ["F12"], [re.escape(
            f"{spoken('Bianco', shown['white'])}, {spoken('Nero', shown['black'])}, "
            f"mossa 1, tocca al Nero")])
        s.expect_now("the times key to change nothing", status=STOPPED, move="1",
                     white=shown["white"], black=shown["black"])
        # Full screen is said as it is switched, and the menu item tells its state.
        a("F11", ["F11"], [re.escape("Schermo intero attivato")])
        item = [m for m in s.descendants(s.main_window()) if m.name == "Schermo intero"][0]
        wait_for(lambda: item.getState().contains(s.atspi.STATE_CHECKED), STEP_TIMEOUT,
                 "\"Schermo intero\" to be checked")
        a("Escape", ["Escape"], [re.escape("Schermo intero disattivato")])
        wait_for(lambda: not item.getState().contains(s.atspi.STATE_CHECKED), STEP_TIMEOUT,
                 "\"Schermo intero\" to be unchecked")
        self.click_menu("Impostazioni", "Suoni")
        self.heard.expect("\"Suoni\" checked", [re.escape("Suoni attivati")])
        self.click_menu("Impostazioni", "Suoni")
        self.heard.expect("\"Suoni\" unchecked", [re.escape("Suoni disattivati")])
        s.focus_main()
        a("Ctrl+N", ["ctrl+n"], [re.escape(NEW_RAPID)])
        a("the times key in a new game", ["F12"],
          [re.escape("Bianco 5 minuti, Nero 5 minuti, mossa 1, tocca al Bianco")])

    def zero_minute_flag(self):
        s = self.s
        self.set_minutes(0)
        self.heard.expect("OK in the Options dialog and Yes",
                          [re.escape("È stata selezionata una nuova cadenza"),
                           re.escape(NEW_RAPID)])
        s.focus_main()
        self.announced("a zero-minute game started", ["space"],
                       [re.escape(RUNNING), re.escape("Tempo! Bianco")])
        # The overrun, said as one: the face counts up from zero.
        wait_for(lambda: face_seconds(s.state()["white"]) >= 2, STEP_TIMEOUT,
                 "White's overrun to reach two seconds")
        self.announced("the times key after the flag", ["F12"], [
            r"Bianco: tempo scaduto da \d+ secondi, Nero 0 secondi, mossa 1, tocca al Bianco"])
        # A move onto Black's empty clock: the move, then Black's flag at the next tick;
        # the space bar at once after it is said after the flag, not over it.
        self.announced("a move onto the other flag", ["a"],
                       [re.escape(BLACK_TO_MOVE), re.escape("Tempo! Nero")])
        self.announced("a stop just after the flag", ["space"], [re.escape(STOPPED)])

    def correction(self):
        """The correction window after the zero-minute game: both times run out, said by
        the hours fields (the tree's rows), its controls named; "Tempi corretti" announced
        with the times and the move it set, and the times key says the corrected times."""
        s = self.s
        s.focus_main()
        s.key("ctrl+t")
        dialog = s.shown(CORRECTION)
        self.tree_rows(CORRECTION)
        self.sweep(CORRECTION)
        fields = {f.name: f for f in s.descendants(dialog, s.atspi.ROLE_TEXT)}
        s.set_field(fields["Nero, minuti"], "3")
        self.announced("Enter in the correction window", ["Return"], [re.escape(
            "Tempi corretti: Bianco 0 secondi, Nero 3 minuti, mossa 1, tocca al Nero")])
        s.focus_main()
        self.announced("the times key after the correction", ["F12"], [re.escape(
            "Bianco 0 secondi, Nero 3 minuti, mossa 1, tocca al Nero")])

    def record(self):
        """The record's window from Ctrl+R: announced with its title and the moves it holds,
        its buttons named with their shortcuts, each cell read with its column's name (an
        empty one as "vuoto"), the chart's text alternative naming the longest moves."""
        s = self.s
        s.focus_main()
        found = self.announced("Ctrl+R", ["ctrl+r"], [
            r"Tempi delle mosse, (\d+ mosse registrate|1 mossa registrata)"])
        window = s.shown(RECORD)
        self.tree_rows(RECORD)
        self.sweep(RECORD)
        table = s.descendants(window, s.atspi.ROLE_TABLE)[0].queryTable()
        columns = [table.getColumnDescription(i) for i in range(table.nColumns)]
        if columns != RECORD_COLUMNS:
            raise Failure(f"the record's columns are {columns}, not {RECORD_COLUMNS}")
        rows = int(re.match(r"Tempi delle mosse, (\d+)", found[0]["text"]).group(1))
        if table.nRows < rows:
            raise Failure(f"the table has {table.nRows} rows for the {rows} moves announced")
        cells = [table.getAccessibleAt(r, c) for r in range(table.nRows)
                 for c in range(table.nColumns)]
        unread = [f"{cell.name!r} ({cell.description!r})" for cell in cells
                  if not cell.name or cell.description not in RECORD_COLUMNS]
        if unread:
            raise Failure(f"cells read without a text or their column: {unread}")
        if "vuoto" not in [cell.name for cell in cells]:
            raise Failure("the correction's empty cells are not read as \"vuoto\"")
        chart = [a for a in s.descendants(window) if a.name == "Grafico dei tempi"]
        if len(chart) != 1 or not re.fullmatch(
                r"Mosse più lunghe\. Bianco: mossa 1, .+\. Nero: (mossa 1, .+|nessuna mossa)\.",
                chart[0].description):
            raise Failure("the chart's text alternative: "
                          + str([(a.getRoleName(), a.description) for a in chart]))
        s.key("Escape")
        wait_for(lambda: not s.window_shown(RECORD), STEP_TIMEOUT,
                 "Escape to close the record window")

    def set_minutes(self, minutes):
        s = self.s
        s.focus_main()
        s.key("ctrl+o")
        wid, dialog = s.dialog(OPTIONS)
        fields = [f for f in s.descendants(dialog, s.atspi.ROLE_TEXT)
                  if f.name == "Tempo iniziale, minuti"]
        s.set_field(fields[0], str(minutes))
        s.confirm_new_game(dialog, minutes)

    def flag_with_about_active(self):
        s = self.s
        s.focus_main()
        self.announced("Ctrl+N", ["ctrl+n"], [re.escape(NEW_RAPID)])
        button = s.controls()["button"]
        self.click_menu("?", "Informazioni su Velanto")
        about = s.shown(ABOUT)
        wait_for(lambda: about.getState().contains(s.atspi.STATE_ACTIVE), STEP_TIMEOUT,
                 "the About window to be active")
        self.tree_rows(ABOUT)
        self.sweep(ABOUT)
        # The clock started as a screen reader presses the button: the focus stays where
        # it is, and the flag is announced all the same, at once: news still waiting to be
        # said ("Orologio: in moto", held behind the new game) is stale then and never said.
        button.queryAction().doAction(0)
        heard = self.heard.expect("the flag while the About window is active",
                                  [re.escape("Tempo! Bianco")])
        if heard[-1]["active"] != ABOUT:
            raise Failure(f"the flag fell while {heard[-1]['active']!r} was active, not the "
                          f"About window")
        s.click_centre(s.button(about, "OK"))
        wait_for(lambda: not s.window_shown(ABOUT), STEP_TIMEOUT, "OK to close About")
        s.focus_main()
        self.announced("the space bar", ["space"], [re.escape(STOPPED)])

    def close(self):
        self.s.close_box(self.s.main_wid, "the main window")
        self.expect_clean_exit("the close request")


def spoken(side, digits):
    """A face's time in words, as the program says it, from the digits it shows."""
    h, m, sec = (int(x) for x in digits.split("."))
    parts = []
    if h:
        parts.append(f"{h} {'ora' if h == 1 else 'ore'}")
    if m:
        parts.append(f"{m} {'minuto' if m == 1 else 'minuti'}")
    if sec or not parts:
        parts.append(f"{sec} {'secondo' if sec == 1 else 'secondi'}")
    words = parts[0] if len(parts) == 1 else ", ".join(parts[:-1]) + " e " + parts[-1]
    return f"{side} {words}"


def checks(session):
    session.start_window_manager("openbox")
    c = None
    heard = Announcements(session)
    session.start_velanto()
    desk = Desk(session)
    desk.attach()
    c = Checks(session, desk)
    c.heard = heard
    c.step("the main window's tree", c.main_window_tree)
    c.step("announcements: start, move, stop, new game, the times key", c.announcements)
    c.step("the Shortcuts dialog's tree, its selectors and keys pressed",
           c.shortcuts_tree)
    c.step("announcements: a zero-minute game's flags and the overrun", c.zero_minute_flag)
    c.step("the correction window's tree, its announcements", c.correction)
    c.step("the record window's tree, cells and chart, its announcement", c.record)
    c.step("the About window's tree, a flag while it is active", c.flag_with_about_active)
    c.step("the Options dialog's tree", c.options_tree)
    c.step("close request", c.close)


if __name__ == "__main__":
    sys.exit(run_test(__doc__, checks))
