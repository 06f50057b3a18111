// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>

// The key table: the Windows-1252 character code of each of the fifty-one keys that
// players press, in the order the Shortcuts dialog draws them, backslash first.
class CodiciTasti
{
public:
    // The number of table keys, which every reader of the keys counts by.
    static constexpr int Count = 51;
    using Table = std::array<std::int16_t, Count>;

    static const Table &startUpCodes();

    void fill() { m_codes = startUpCodes(); } // the start-up sequence's last step
    std::int16_t code(int index) const { return m_codes[static_cast<std::size_t>(index)]; }

    // The first index whose code equals `code`.
    std::optional<int> find(std::int16_t code) const;

private:
    Table m_codes {};
};
