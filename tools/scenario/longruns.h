// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The long runs on virtual time, each from a fresh program with every invariant checked
// after each step: a whole game to the highest move number and beyond, and ten hours of a
// clock left running. Resident memory at the end may exceed what it was after the first
// virtual minute by 1 MiB at most, beside the bytes of the record's rows. Each prints its figures;
// true when it passed.
bool runLongGame();
bool runLongWait();
