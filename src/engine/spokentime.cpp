// SPDX-License-Identifier: GPL-3.0-or-later
#include "spokentime.h"

#include <vector>

namespace {

// Builds the Italian phrases for clock times. spokenDuration joins the counted parts, spokenFace
// puts the side's name and any expiry before them, and spokenTimes joins face words it is handed,
// without recomputing them.
std::string counted(std::int64_t n, const char *one, const char *many)
{
    return std::to_string(n) + ' ' + (n == 1 ? one : many);
}

} // namespace

std::string spokenDuration(std::int64_t seconds)
{
    std::vector<std::string> parts;
    if (const std::int64_t hours = seconds / 3600)
        parts.push_back(counted(hours, "ora", "ore"));
    if (const std::int64_t minutes = seconds / 60 % 60)
        parts.push_back(counted(minutes, "minuto", "minuti"));
    // Seconds are also kept when no other part was added, so 0 gives "0 secondi" and parts.front()
    // below has an element.
    if (seconds % 60 != 0 || parts.empty())
        parts.push_back(counted(seconds % 60, "secondo", "secondi"));
    std::string words = parts.front();
    // Only the last part takes " e ": 3661 gives "1 ora, 1 minuto e 1 secondo".
    for (std::size_t i = 1; i < parts.size(); ++i)
        words += (i + 1 == parts.size() ? " e " : ", ") + parts[i];
    return words;
}

std::string spokenFace(Side face, TimeValue remaining, bool flagged)
{
    const std::string side(sideName(face));
    const std::int64_t seconds = roundedAbsoluteSeconds(remaining);
    // A flagged face reads zero, then counts the overrun up: it is never time left.
    if (remaining < 0 && seconds > 0)
        return side + ": tempo scaduto da " + spokenDuration(seconds);
    // With zero seconds there is no overrun to count; an unflagged face says "0 secondi" instead.
    if (flagged && seconds == 0)
        return side + ": tempo scaduto";
    return side + ' ' + spokenDuration(seconds);
}

std::string spokenTimes(const PerSide<std::string> &faceWords, const std::string &moveNumber,
                        Side toMove)
{
    return faceWords[Side::White] + ", " + faceWords[Side::Black] + ", mossa " + moveNumber
        + ", tocca al " + std::string(sideName(toMove));
}
