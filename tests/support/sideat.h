// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/side.h"

// The player of a face number, as the tests' tables give it: 0 White, 1 Black.
constexpr Side sideAt(int face)
{
    return face == 0 ? Side::White : Side::Black;
}
