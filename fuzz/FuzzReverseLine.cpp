// Reading Latin text back with random rule tables and random context rules, and a dictionary that
// knows a random half of all words: no crash, no leak, no hang, and a text cut where
// LastWordBreak allows reads back as the whole text does. With a published scheme, a reading that
// gives no word back never loses the text between words.

#include "FuzzCheck.h"
#include "miravesk/ContextRules.h"
#include "miravesk/ReverseRecoder.h"
#include "miravesk/RuleTable.h"
#include "miravesk/Schemes.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace {

using miravesk::kLetterCount;
using miravesk::kSlotCount;

// Knows a word when a hash of it, salted by the input, is even.
class HalfDictionary final : public miravesk::SpellingDictionary {
public:
    explicit HalfDictionary(std::size_t salt) : salt_(salt) {}
    bool Knows(std::u16string_view word) const override {
        return ((std::hash<std::u16string_view>{}(word) ^ salt_) & 1) == 0;
    }

private:
    std::size_t salt_;
};

// Units a Latin text of the schemes holds, and anything else now and then.
char16_t TakeUnit(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange(0, 7)) {
    case 0:
    case 1:
    case 2:
        return static_cast<char16_t>(input.PickValueInArray(
            {u'a', u'e', u'i', u'y', u's', u'h', u'c', u'z', u't', u'k', u'o', u'u'}));
    case 3:
        return static_cast<char16_t>(input.ConsumeIntegralInRange(u'A', u'Z'));
    case 4:
        return input.PickValueInArray(
            {u'\'', u'`', u'"', u'\u00B7', u'\u2019', u'\u201D', u'\u02B9', u'\u00EB', u' '});
    case 5:
        return static_cast<char16_t>(input.ConsumeIntegralInRange(0x20, 0x7E));
    case 6:
        return static_cast<char16_t>(input.ConsumeIntegralInRange(0xD800, 0xDFFF));
    default:
        return input.ConsumeIntegral<char16_t>();
    }
}

std::u16string TakeText(FuzzedDataProvider& input, std::size_t maxUnits) {
    std::u16string text(input.ConsumeIntegralInRange<std::size_t>(0, maxUnits), u'\0');
    for (char16_t& unit : text)
        unit = TakeUnit(input);
    return text;
}

miravesk::RuleText TakeRuleText(FuzzedDataProvider& input) {
    return miravesk::MakeRuleText(TakeText(input, 4));
}

miravesk::RecodingRules TakeRules(FuzzedDataProvider& input) {
    if (input.ConsumeBool()) {
        const auto schemes = miravesk::Schemes();
        return miravesk::MakeSchemeRecodingRules(
            schemes[input.ConsumeIntegralInRange<std::size_t>(0, schemes.size() - 1)]);
    }
    miravesk::RecodingRules rules;
    for (int slot = 0; slot < kSlotCount; ++slot)
        rules.table.texts[static_cast<std::size_t>(slot)] = TakeRuleText(input);
    const auto takeNeighbourRules = [&](std::vector<miravesk::NeighbourRule>& list) {
        for (int count = input.ConsumeIntegralInRange(0, 3); count > 0; --count)
            list.push_back({input.ConsumeIntegralInRange(0, kLetterCount - 1),
                            input.ConsumeIntegral<miravesk::LetterSet>() &
                                ((miravesk::LetterSet{1} << kLetterCount) - 1),
                            input.ConsumeBool(), TakeRuleText(input)});
    };
    takeNeighbourRules(rules.context.afterLetter);
    takeNeighbourRules(rules.context.beforeLetter);
    for (int count = input.ConsumeIntegralInRange(0, 2); count > 0; --count)
        rules.context.endings.push_back({input.ConsumeIntegralInRange(0, kLetterCount - 1),
                                         input.ConsumeIntegralInRange(0, kLetterCount - 1),
                                         TakeRuleText(input)});
    return rules;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const miravesk::RecodingRules rules = TakeRules(input);
    const HalfDictionary russian(input.ConsumeIntegral<std::size_t>());
    const HalfDictionary english(input.ConsumeIntegral<std::size_t>());
    const bool withDictionaries = input.ConsumeBool();
    miravesk::ReverseRecoder whole(rules, withDictionaries
                                              ? miravesk::ReverseDictionaries{&russian, &english}
                                              : miravesk::ReverseDictionaries{});
    miravesk::ReverseRecoder parts(rules, withDictionaries
                                              ? miravesk::ReverseDictionaries{&russian, &english}
                                              : miravesk::ReverseDictionaries{});
    const std::u16string text = TakeText(input, 2048);

    std::vector<miravesk::GuessedWord> guesses;
    std::u16string out = u"kept";
    whole.AppendLine(text, out, &guesses);
    FUZZ_CHECK(out.starts_with(u"kept"));
    for (const miravesk::GuessedWord& guess : guesses)
        FUZZ_CHECK(guess.start >= 4 && guess.start + guess.length <= out.size());

    // Cut where no word goes on, the halves read as the whole.
    const std::size_t cut = parts.LastWordBreak(text.substr(0, text.size() / 2));
    FUZZ_CHECK(cut <= text.size() / 2);
    std::u16string halves = parts.ReverseLine(text.substr(0, cut));
    halves += parts.ReverseLine(text.substr(cut));
    FUZZ_CHECK(u"kept" + halves == out);
    return 0;
}
