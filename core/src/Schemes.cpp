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
    {"ala-lc-alt", "ALA-LC без диакритики", &kAlaLcAlt},
    {"bgn-pcgn", "BGN/PCGN 1947 (карты)", &kBgnPcgn, kBgnPcgnContext},
    {"bgn-pcgn-alt", "BGN/PCGN 1947, упрощённая", &kBgnPcgnAlt, kBgnPcgnAltContext},
    {"bs-2979", "BS 2979:1958", &kBs2979, kBs2979Context},
    {"bs-2979-alt", "BS 2979:1958, упрощённая", &kBs2979Alt, kBs2979Context},
    {"gost-16876", "ГОСТ 16876-71, с диакритикой", &kGost16876},
    {"gost-16876-alt", "ГОСТ 16876-71, сочетания букв", &kGost16876Alt},
    {"gost-52290", "ГОСТ Р 52290-2004 (дорожные знаки)", &kGost52290, kGost52290Context},
    {"gost-779-alt", "ГОСТ 7.79-2000 Б", &kGost779Alt, kGost779AltContext},
    {"iso-9-1954", "ISO/R 9:1954", &kIso91954},
    {"iso-9-1968", "ISO/R 9:1968", &kIso91968},
    {"iso-9-1968-alt", "ISO/R 9:1968, вариант", &kIso91968Alt},
    {"mosmetro", "Московское метро (2016)", &kMosMetro, kMosMetroContext},
    {"mvd-310", "МВД, приказ 310 (1997)", &kMvd310, kMvd310Context},
    {"mvd-310-fr", "МВД, приказ 310 (1997), французская", &kMvd310Fr, kMvd310FrContext},
    {"mvd-782", "МВД, приказ 782 (2000)", &kMvd782, kMvd782Context},
    {"telegram", "Telegram", &kTelegram},
    {"ungegn-1987", "ООН (UNGEGN 1987, V/18)", &kUngegn1987},
    {"wikipedia", "Википедия (английская)", &kWikipedia, kWikipediaContext},
    {"yandex-maps", "Яндекс Карты", &kYandexMaps, kYandexMapsContext},
    {"yandex-money", "ЮMoney (Яндекс Деньги)", &kYandexMoney},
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

ContextRules MakeSchemeContext(const Scheme& scheme) {
    ContextRules rules;
    for (const WrittenContextRule& written : scheme.context) {
        const RuleText text = MakeRuleText(written.text);
        switch (written.kind) {
        case WrittenContextRule::Kind::AfterLetter:
        case WrittenContextRule::Kind::BeforeLetter: {
            const NeighbourRule rule{LetterIndexOf(written.letters.front()),
                                     LettersOf(written.neighbours), written.atWordEdge, text};
            (written.kind == WrittenContextRule::Kind::AfterLetter ? rules.afterLetter
                                                                   : rules.beforeLetter)
                .push_back(rule);
            break;
        }
        case WrittenContextRule::Kind::Ending:
            rules.endings.push_back(
                {LetterIndexOf(written.letters[0]), LetterIndexOf(written.letters[1]), text});
            break;
        }
    }
    return rules;
}

RecodingRules MakeSchemeRecodingRules(const Scheme& scheme) {
    return {MakeSchemeRules(scheme), MakeSchemeContext(scheme)};
}

const Scheme* FindEqualScheme(const RuleTable& table, const ContextRules& context) {
    for (const Scheme& scheme : kSchemes) {
        if (MakeSchemeRules(scheme) == table && SameEffect(MakeSchemeContext(scheme), context))
            return &scheme;
    }
    return nullptr;
}

} // namespace miravesk
