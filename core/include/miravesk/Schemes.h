#pragma once

#include "miravesk/RuleTable.h"

#include <array>
#include <span>
#include <string_view>

namespace miravesk {

// A transliteration scheme the program ships: the built-in one and the published standards.
struct Scheme {
    std::string_view shortName;   // stable: stored in the settings and given on command lines
    std::string_view displayName; // UTF-8, as the rules dialog shows it
    const std::array<std::u16string_view, kSlotCount>* texts; // in slot order
};

// The built-in scheme first, then the published ones.
std::span<const Scheme> Schemes();

inline constexpr std::string_view kDefaultSchemeName = "default";

// The scheme with this short name, or nullptr.
const Scheme* FindScheme(std::string_view shortName);

RuleTable MakeSchemeRules(const Scheme& scheme);

} // namespace miravesk
