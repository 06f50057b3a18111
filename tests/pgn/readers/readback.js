// SPDX-License-Identifier: GPL-3.0-or-later
// Reads back every file the clock wrote its times into (a folder of NAME.pgn with
// NAME.json, saved by unit_pgnclock) with two PGN readers the project did not write:
// @mliebelt/pgn-parser must find each move's [%clk] and [%emt] as written and the moves,
// tags and other games as in the original; pgn-extract must read the file without a
// complaint and find the same games and moves in it as in the original.
//
//     node readback.js FOLDER PGN_EXTRACT
"use strict";

const fs = require("fs");
const path = require("path");
const { spawnSync } = require("child_process");
const parser = require("@mliebelt/pgn-parser");

const [folder, pgnExtract] = process.argv.slice(2);
const failed = new Set();
let checked = 0;

function fail(name, message) {
    console.log(`FAIL ${name}: ${message}`);
    failed.add(name);
}

// Latin-1 keeps every byte as one character, so UTF-8 and Latin-1 files compare alike.
function parse(file) {
    return parser.parse(fs.readFileSync(file, "latin1"), { startRule: "games" });
}

function moveTexts(game) {
    return game.moves.map((move) => move.notation.notation);
}

function tagsWithout(game, name) {
    const tags = { ...game.tags };
    delete tags[name];
    delete tags.messages;
    return JSON.stringify(tags);
}

// pgn-extract's reading of a file: its complaints (on its error stream, for it exits with 0
// either way) and its own rewrite with the seven tags and the moves, without comments, NAGs
// or variations, so that what it makes of the original and of the written file compare
// move for move.
function extracted(file) {
    const run = spawnSync(pgnExtract, ["-s", "-7", "-C", "-N", "-V", file], { encoding: "latin1" });
    if (run.error)
        return { complaints: run.error.message, games: "" };
    const complaints = run.status === 0 ? run.stderr : `status ${run.status}\n${run.stderr}`;
    return { complaints: complaints.trim(), games: run.stdout };
}

for (const entry of fs.readdirSync(folder).filter((f) => f.endsWith(".json")).sort()) {
    const name = path.basename(entry, ".json");
    const what = JSON.parse(fs.readFileSync(path.join(folder, entry), "utf8"));
    ++checked;

    let original;
    let written;
    try {
        original = parse(what.source);
        written = parse(what.written);
    } catch (error) {
        fail(name, `@mliebelt/pgn-parser: ${error.message}`);
        continue;
    }
    if (written.length !== original.length) {
        fail(name, `${written.length} games read back, ${original.length} in the original`);
        continue;
    }
    written.forEach((game, index) => {
        const before = original[index];
        if (JSON.stringify(moveTexts(game)) !== JSON.stringify(moveTexts(before)))
            fail(name, `game ${index}: the moves changed`);
        if (index !== what.game) {
            if (JSON.stringify(game) !== JSON.stringify(before))
                fail(name, `game ${index}, not the chosen one, reads differently`);
            return;
        }
        // The reader takes the tag apart into its stages; each must be one it knows.
        const stages = game.tags.TimeControl || [];
        const control = stages.map((stage) => stage.value).join(":");
        if (control !== what.timeControl || stages.some((stage) => stage.kind === "unknown"))
            fail(name, `TimeControl read as ${JSON.stringify(stages)}, written "${what.timeControl}"`);
        if (tagsWithout(game, "TimeControl") !== tagsWithout(before, "TimeControl"))
            fail(name, "the other tags changed");
        game.moves.forEach((move, i) => {
            const diag = move.commentDiag || {};
            const expected = what.clocks[i];
            const found = [diag.clk, diag.emt];
            if (expected === undefined) {
                if (diag.clk !== undefined || diag.emt !== undefined)
                    fail(name, `half-move ${i + 1} ${move.notation.notation}: a clock past the record`);
            } else if (JSON.stringify(found) !== JSON.stringify(expected)) {
                fail(name, `half-move ${i + 1} ${move.notation.notation}: read ${found}, written ${expected}`);
            }
        });
    });

    const before = extracted(what.source);
    const after = extracted(what.written);
    if (after.complaints !== "")
        fail(name, `pgn-extract complains:\n${after.complaints}`);
    else if (before.complaints !== "")
        fail(name, `pgn-extract complains about the original:\n${before.complaints}`);
    else if (after.games !== before.games)
        fail(name, "pgn-extract reads other games or moves than in the original");
}

if (checked === 0)
    fail("readers", `no written files in ${folder}`);
console.log(`pgn readers: ${checked - failed.size} files passed, ${failed.size} failed`);
process.exit(failed.size === 0 ? 0 : 1);
