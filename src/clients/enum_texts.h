#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string_view>

namespace RoriZazurOZ {

template <typename Enum>
struct EnumText {
    Enum value;
    const char* text;
    bool readable = true;  // false for a text that is written but not recognised
};

// In a table of these, the first row also stands for every value and every text that the table does not list.

template <typename Enum, std::size_t N>
constexpr const char* textOf(const EnumText<Enum> (&table)[N], Enum value) {
    const auto row = std::ranges::find(table, value, &EnumText<Enum>::value);
    return (row != std::end(table) ? *row : table[0]).text;
}

template <typename Enum, std::size_t N>
constexpr Enum valueOf(const EnumText<Enum> (&table)[N], std::string_view text) {
    const auto row =
        std::ranges::find_if(table, [&](const auto& entry) { return entry.readable && text == entry.text; });
    return (row != std::end(table) ? *row : table[0]).value;
}

}  // namespace RoriZazurOZ
