// SPDX-License-Identifier: GPL-3.0-or-later
#include "olecolor.h"

#include <cstdio>

// Formats the stored word as zero-padded hexadecimal, so Red gives "&H000000FF&".
std::string OleColor::text() const
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "&H%08X&", static_cast<unsigned>(value));
    return buffer;
}
