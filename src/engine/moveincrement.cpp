// SPDX-License-Identifier: GPL-3.0-or-later
#include "moveincrement.h"

TimeValue afterIncrement(TimeValue settled, const MoveControl &control, std::int16_t moveNumber)
{
    if (control.mode == TimeControl::RapidBlitz)
        return settled + fromSeconds(control.rapidIncrement);
    if (control.mode != TimeControl::LongControl)
        return settled;
    // Each rule that holds adds in turn, so the sum is the same, to the last bit, whichever
    // rules hold.
    const std::int32_t n = moveNumber;
    const auto [a, b] = control.stages;
    TimeValue time = settled;
    if (n <= a)
        time += fromSeconds(control.stageIncrement[0]);
    if (n == a)
        time += fromHoursMinutesSeconds(control.nextStageHours[0], control.nextStageMinutes[0], 0);
    if (n > a && n <= b)
        time += fromSeconds(control.stageIncrement[1]);
    if (n == b)
        time += fromHoursMinutesSeconds(control.nextStageHours[1], control.nextStageMinutes[1], 0);
    if (n > b)
        time += fromSeconds(control.stageIncrement[2]);
    return time;
}
