// SPDX-License-Identifier: GPL-3.0-or-later
#include "correctionfields.h"

#include "platform/timevalue.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Turns a clock state into the text fields of a correction and the edited text back into a clock
// state. Reading runs through playerSeconds, which has checkField parse and range-check one field
// at a time; the first bad field ends the work, and its refusal travels up through an
// out-parameter. Writing goes through writeTime, both for the first fill and after minutes are
// added. Nothing is kept between calls.
const char *const PartNames[] = {"ore", "minuti", "secondi"};

int highest(CorrectionField::Kind kind)
{
    switch (kind) {
    case CorrectionField::Hours:
        return HighestCorrectionHours;
    case CorrectionField::Minutes:
    case CorrectionField::Seconds:
        return 59;
    case CorrectionField::Move:
        break;
    }
    return HighestCorrectionMove;
}

int lowest(CorrectionField::Kind kind)
{
    return kind == CorrectionField::Move ? 1 : 0;
}

// Digits only, with blanks around allowed: no sign, no separator, no exponent. A number of
// any length is read without overflow: past the range it is simply too large.
std::optional<int> wholeNumber(const std::string &text, int highestValue)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    // Empty or blank text is refused here; otherwise the loop below would not run and the field
    // would count as 0.
    if (begin == end)
        return std::nullopt;
    std::int64_t value = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // Testing after each digit keeps value small: with a limit of 32767 it never exceeds
        // 327679 before the return. Leading zeros pass, so "007" gives 7.
        if (value > highestValue)
            return std::nullopt;
    }
    return static_cast<int>(value);
}

const std::string &textOf(const CorrectionTexts &texts, const CorrectionField &field)
{
    // For the move number player is -1 and p becomes a huge index, which is harmless only because
    // the Move case never uses it.
    const auto p = static_cast<std::size_t>(field.player);
    switch (field.kind) {
    case CorrectionField::Hours:
        return texts.hours[p];
    case CorrectionField::Minutes:
        return texts.minutes[p];
    case CorrectionField::Seconds:
        return texts.seconds[p];
    case CorrectionField::Move:
        break;
    }
    return texts.move;
}

// The field's number, or why it is refused.
std::optional<int> checkField(const CorrectionTexts &texts, const CorrectionField &field,
                              std::optional<CorrectionRefusal> *refusal)
{
    const std::optional<int> value = wholeNumber(textOf(texts, field), highest(field.kind));
    // The lower bound matters for the move number alone: "0" parses, but is refused there and
    // accepted in a time field.
    if (value && *value >= lowest(field.kind))
        return value;
    *refusal = CorrectionRefusal {field,
                                  "Il valore di «" + correctionFieldName(field)
                                      + "» non è valido: scrivi un numero intero da "
                                      + std::to_string(lowest(field.kind)) + " a "
                                      + std::to_string(highest(field.kind)) + "."};
    return std::nullopt;
}

// A player's time in whole seconds from the three fields, or the first refusal.
std::optional<std::int64_t> playerSeconds(const CorrectionTexts &texts, int player,
                                          std::optional<CorrectionRefusal> *refusal)
{
    std::int64_t total = 0;
    for (auto kind : {CorrectionField::Hours, CorrectionField::Minutes, CorrectionField::Seconds}) {
        const std::optional<int> value = checkField(texts, {kind, player}, refusal);
        if (!value)
            return std::nullopt;
        // The kinds must run from hours down to seconds: 1, 30, 5 gives 1, then 90, then 5405.
        total = total * 60 + *value;
    }
    return total;
}

// Rounds to the nearest second, halves away from zero, and keeps the sign. An infinite or NaN time
// counts as 0, since llround has no defined result for it.
std::int64_t wholeSeconds(TimeValue value)
{
    if (!std::isfinite(value))
        return 0;
    return std::llround(value * kSecondsPerDay);
}

// Needs seconds of zero or more, as a minus sign would be refused when read back. Hours are not
// wrapped at a day: 93600 gives 26, 0, 0.
void writeTime(CorrectionTexts &texts, int player, std::int64_t seconds)
{
    const auto p = static_cast<std::size_t>(player);
    texts.hours[p] = std::to_string(seconds / 3600);
    texts.minutes[p] = std::to_string(seconds / 60 % 60);
    texts.seconds[p] = std::to_string(seconds % 60);
}

} // namespace

std::string correctionFieldName(const CorrectionField &field)
{
    // Move has to leave here: its value, 3, lies past the end of PartNames, which is indexed by
    // kind.
    if (field.kind == CorrectionField::Move)
        return "Numero di mossa";
    return std::string(sideName(sideAt(static_cast<std::size_t>(field.player)))) + ", "
        + PartNames[field.kind];
}

CorrectionTexts correctionTexts(const ClockCorrection &state)
{
    CorrectionTexts texts;
    for (Side side : BothSides) {
        const std::int64_t seconds = wholeSeconds(state.remaining[side]);
        writeTime(texts, static_cast<int>(sideIndex(side)), seconds > 0 ? seconds : 0);
    }
    texts.move = std::to_string(state.moveNumber);
    texts.playerToMove = state.playerToMove;
    return texts;
}

bool correctionTimeRanOut(const ClockCorrection &state, Side player)
{
    // The flag is tested as well because a time just below zero, such as -0.3 seconds, rounds to
    // 0.
    return state.flagFallen[player] || wholeSeconds(state.remaining[player]) < 0;
}

CorrectionCheck checkCorrectionTexts(const CorrectionTexts &texts)
{
    CorrectionCheck check;
    ClockCorrection correction;
    for (Side side : BothSides) {
        const std::optional<std::int64_t> seconds
            = playerSeconds(texts, static_cast<int>(sideIndex(side)), &check.refusal);
        if (!seconds)
            return check;
        // Filled side by side in a local, so a later refusal returns a check whose correction is
        // still empty.
        correction.remaining[side] = fromSeconds(static_cast<double>(*seconds));
    }
    const std::optional<int> move = checkField(texts, {CorrectionField::Move}, &check.refusal);
    if (!move)
        return check;
    // The cast loses nothing: checkField has limited the number to 1 to 32767, the top of int16_t.
    correction.moveNumber = static_cast<std::int16_t>(*move);
    correction.playerToMove = texts.playerToMove;
    check.correction = correction;
    return check;
}

std::optional<CorrectionRefusal> addCorrectionMinutes(CorrectionTexts &texts, int player,
                                                      int minutes)
{
    std::optional<CorrectionRefusal> refusal;
    const std::optional<std::int64_t> seconds = playerSeconds(texts, player, &refusal);
    if (!seconds)
        return refusal;
    // The sum stops at the longest time the fields take, so OK never refuses what the
    // button wrote.
    constexpr std::int64_t Longest = (std::int64_t {HighestCorrectionHours} * 60 + 59) * 60 + 59;
    // For example, 99, 58, 30 plus 2 minutes is 360030 seconds, cut to 359999 and written as 99,
    // 59, 59.
    writeTime(texts, player, std::min(*seconds + std::int64_t {minutes} * 60, Longest));
    return std::nullopt;
}
