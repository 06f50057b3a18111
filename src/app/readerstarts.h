// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <set>
#include <string>

// Tells when a screen reader has just started and is ready to hear where the game stands:
// a blind player whose reader was restarted mid-game (it crashed, or its key restarted it)
// hears nothing of the clock until something changes, so the state is told again.
//
// A screen reader tells the programs on the accessibility bus where it follows the focus,
// as no other client of the bus does, and it first does so once it has found the window
// it speaks for: its first such event marks it ready. The clients are known by their
// names on the bus, each name given to one connection only.
class ReaderStarts
{
public:
    // The clock came on the accessibility bus, or came back on it: the clients already
    // there are not known, and nothing the clock said before was heard.
    void joined();
    // The clock told where the game stands (its main window got the focus while a screen
    // reader listens).
    void told();

    // A client connected to the bus, or left it.
    void connected(const std::string &client);
    void left(const std::string &client);

    // A screen reader's event of where it follows the focus, from `client`. True when it
    // is a reader that has just started: one that connected after the clock came on the
    // bus, at its first such event; or, at the first such event of any reader, the one
    // that was there first and brought the clock onto the bus, if the clock has told
    // nothing since it came.
    bool focusFollowed(const std::string &client);

private:
    // Clients connected since the clock came on the bus that have not followed the
    // focus yet.
    std::set<std::string> m_newcomers;
    bool m_untold = false;
};
