// SPDX-License-Identifier: GPL-3.0-or-later
#include "announcements.h"

#include "engine/spokentime.h"

namespace Announcements {

std::string flagSentence(Side side)
{
    return "Tempo! " + std::string(sideName(side));
}

std::string orientationSentence(const std::string &whiteWords, const std::string &blackWords,
                                Side playerToMove, bool running)
{
    // White's words come first whoever is to move; only the "tocca al" part follows playerToMove.
    return whiteWords + ", " + blackWords + ", tocca al " + std::string(sideName(playerToMove))
        + (running ? ", orologio in moto." : ", orologio fermo.")
        + " Spazio avvia e ferma, F12 ripete i tempi.";
}

std::string turnChoice(Side side)
{
    return "Tocca al " + std::string(sideName(side));
}

std::string penaltySentence(Side side, std::int64_t seconds)
{
    return std::string(sideName(side)) + ": " + spokenDuration(seconds);
}

std::string correctedSentence(const std::string &spokenTimes)
{
    return "Tempi corretti: " + spokenTimes;
}

std::string correctionCancelledSentence()
{
    return "Correzione annullata, nessuna modifica";
}

std::string correctionWhileRunningSentence()
{
    return "Ferma l'orologio per correggere i tempi";
}

int speakingMilliseconds(std::size_t characters)
{
    // espeak-ng says Italian at about 14 characters a second at the screen reader's
    // default rate; the fixed part covers the reader's own delay before it speaks (longer
    // on a busy machine).
    constexpr int Lead = 1500;
    // Slightly slower than 14 characters a second (about 71 ms each), which gives the margin: 40
    // characters wait 1500 + 75 * 40 = 4500 ms.
    constexpr int PerCharacter = 75;
    constexpr std::size_t Longest = 400;
    // The length is capped before the cast, so a huge count cannot overflow int; the longest wait
    // is 1500 + 75 * 400 = 31,500 ms.
    return Lead + PerCharacter * static_cast<int>(characters < Longest ? characters : Longest);
}

std::optional<std::string> LowTimeWarnings::update(bool running, Side face, TimeValue remaining)
{
    // Runs on every call, before the filter below, so that m_points also sees the calls with
    // running false.
    const auto crossed = m_points.update(running, face, remaining);
    // The rounded seconds have lost their sign: 30 seconds past the flag would look like 30 left,
    // hence the separate test for negative time.
    if (!crossed || roundedAbsoluteSeconds(remaining) == 0 || remaining < 0)
        return std::nullopt;
    // Speaks the crossed point, not the live time: a tick that lands at 59.8 seconds still
    // announces 60.
    return std::string(sideName(face)) + ": " + spokenDuration(m_points.point(*crossed));
}

} // namespace Announcements
