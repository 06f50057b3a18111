// SPDX-License-Identifier: GPL-3.0-or-later
#include "codicitasti.h"

const CodiciTasti::Table &CodiciTasti::startUpCodes()
{
    // Row by row as on an Italian keyboard: \ 1..0 ' ì Backspace, Tab q..p è + Enter,
    // a..l ò à ù, < z..m , . -
    static const Table codes {92,  49, 50,  51,  52,  53,  54,  55,  56,  57,  48,  39,  236,
                              8,   9,  113, 119, 101, 114, 116, 121, 117, 105, 111, 112, 232,
                              43,  13, 97,  115, 100, 102, 103, 104, 106, 107, 108, 242, 224,
                              249, 60, 122, 120, 99,  118, 98,  110, 109, 44,  46,  45};
    return codes;
}

std::optional<int> CodiciTasti::find(std::int16_t code) const
{
    for (int i = 0; i < Count; ++i) {
        if (m_codes[static_cast<std::size_t>(i)] == code)
            return i;
    }
    return std::nullopt;
}
