#include "miravesk/Schemes.h"

#include "SchemeTables.h"

namespace miravesk {
namespace {

using namespace scheme_tables;

constexpr Scheme kSchemes[] = {
    {kDefaultSchemeName, "Встроенная", &kBuiltIn},
    {"icao-9303", "ICAO Doc 9303 (паспорта)", &kIcao9303},
    {"gost-52535", "ГОСТ Р 52535.1-2006", &kGost52535},
    {"iso-9", "ISO 9:1995, ГОСТ 7.79-2000 А", &kIso9},
    {"gost-7034", "ГОСТ Р 7.0.34-2014", &kGost7034},
    {"scholarly", "Научная транслитерация", &kScholarly},
    {"ala-lc", "ALA-LC (библиотеки США)", &kAlaLc},
};

} // namespace

std::span<const Scheme> Schemes() {
    return kSchemes;
}

const Scheme* FindScheme(std::string_view shortName) {
    for (const Scheme& scheme : kSchemes) {
        if (scheme.shortName == shortName)
            return &scheme;
    }
    return nullptr;
}

RuleTable MakeSchemeRules(const Scheme& scheme) {
    RuleTable table;
    for (SlotIndex slot = 0; slot < kSlotCount; ++slot)
        SetRuleText(table, slot, (*scheme.texts)[static_cast<std::size_t>(slot)]);
    return table;
}

} // namespace miravesk
