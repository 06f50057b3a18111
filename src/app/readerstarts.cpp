// SPDX-License-Identifier: GPL-3.0-or-later
#include "readerstarts.h"

#include <utility>

void ReaderStarts::joined()
{
    m_newcomers.clear();
    m_untold = true;
}

void ReaderStarts::told()
{
    m_untold = false;
}

void ReaderStarts::connected(const std::string &client)
{
    m_newcomers.insert(client);
}

void ReaderStarts::left(const std::string &client)
{
    m_newcomers.erase(client);
}

bool ReaderStarts::focusFollowed(const std::string &client)
{
    // A reader follows the focus at every move: only its first event counts, and a
    // reader's start clears what the clock still owed, so the state is told once.
    const bool newcomer = m_newcomers.erase(client) > 0;
    const bool untold = std::exchange(m_untold, false);
    return newcomer || untold;
}
