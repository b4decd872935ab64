#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Enums {

// One row of an enumeration's name table. Authored content names enum values by these texts,
// and logs and traces print them, so every enumeration keeps exactly one table next to it.
template <class E>
struct EnumEntry {
    E value{};
    std::string_view name;
};

template <class E, std::size_t N>
constexpr std::string_view FindEnumName(const std::array<EnumEntry<E>, N>& table, E value) {
    for (const auto& entry : table)
        if (entry.value == value) return entry.name;
    return {};
}

template <class E, std::size_t N>
constexpr std::optional<E> FindEnumValue(const std::array<EnumEntry<E>, N>& table, std::string_view name) {
    for (const auto& entry : table)
        if (entry.name == name) return entry.value;
    return std::nullopt;
}

// The name of a value, or its number when it has none (a remote A/B value may be any number).
template <class E, std::size_t N>
std::string NameOrNumber(const std::array<EnumEntry<E>, N>& table, E value) {
    std::string_view name = FindEnumName(table, value);
    if (!name.empty()) return std::string(name);
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

}  // namespace Enums
