// The UTF-8 recoder against the way through UTF-16, with random rule tables (short and long
// replacements, any code point), random context rules or those of a published scheme, and
// random bytes, valid UTF-8 or not: whatever it recodes must be
// what decoding to UTF-16, the Recoder and encoding back give, and it must stop exactly where the
// bytes stop being whole UTF-8.

#include "FuzzCheck.h"
#include "miravesk/ContextRules.h"
#include "miravesk/Recoder.h"
#include "miravesk/RuleTable.h"
#include "miravesk/Schemes.h"
#include "miravesk/Utf.h"
#include "miravesk/Utf8Recoder.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

using miravesk::kSlotCount;
using miravesk::SlotIndex;

// Bytes that matter most: Russian letters and their neighbours in the Cyrillic block, ASCII
// letters, spaces and joiners, lead and continuation bytes alone, anything else raw. With
// `letterRuns`, long stretches of nothing but letters and ASCII, which the recoder may take 64
// bytes a round.
void TakeBytes(FuzzedDataProvider& input, std::string& text, bool letterRuns) {
    switch (input.ConsumeIntegralInRange(0, letterRuns ? 255 : 7)) {
    case 0:
    case 1:
    case 2: {
        const auto point = static_cast<char32_t>(input.ConsumeIntegralInRange(0x400, 0x47F));
        miravesk::AppendUtf8(text, point);
        return;
    }
    case 3:
        text += input.PickValueInArray({' ', '-', '\'', '_', '\n', '\0', 'a', 'Z', '7'});
        return;
    case 4:
        text += static_cast<char>(input.PickValueInArray({0xD0, 0xD1, 0x80, 0xBF, 0xE2, 0xF0}));
        return;
    case 5: {
        const auto point = input.ConsumeIntegralInRange<char32_t>(0, 0x10FFFF);
        if (!miravesk::IsSurrogate(point))
            miravesk::AppendUtf8(text, point);
        return;
    }
    case 6:
    case 7:
        text += static_cast<char>(input.ConsumeIntegral<std::uint8_t>());
        return;
    default: {
        const auto point = static_cast<char32_t>(input.ConsumeIntegralInRange(0x380, 0x47F));
        miravesk::AppendUtf8(text, point < 0x400 ? point % 0x80 : point); // ASCII half the time
    }
    }
}

std::u16string TakeRuleText(FuzzedDataProvider& input) {
    std::u16string text;
    const std::size_t count =
        input.ConsumeIntegralInRange<std::size_t>(0, input.ConsumeBool() ? 3 : 6);
    for (std::size_t k = 0; k < count; ++k) {
        char32_t point = input.ConsumeBool() ? input.ConsumeIntegralInRange<char32_t>(0x20, 0x7E)
                                             : input.ConsumeIntegralInRange<char32_t>(0, 0x10FFFF);
        if (miravesk::IsSurrogate(point))
            point = U'?';
        miravesk::AppendUtf16(text, point);
    }
    return text;
}

// Rules about neighbours and endings with any letters, neighbours and texts.
miravesk::ContextRules TakeContextRules(FuzzedDataProvider& input) {
    miravesk::ContextRules rules;
    const int count = input.ConsumeIntegralInRange(0, 8);
    for (int k = 0; k < count; ++k) {
        const int kind = input.ConsumeIntegralInRange(0, 2);
        const auto letter = input.ConsumeIntegralInRange(0, miravesk::kLetterCount - 1);
        if (kind == 2) {
            const auto second = input.ConsumeIntegralInRange(0, miravesk::kLetterCount - 1);
            rules.endings.push_back({letter, second, miravesk::MakeRuleText(TakeRuleText(input))});
            continue;
        }
        const miravesk::LetterSet neighbours =
            input.ConsumeIntegral<miravesk::LetterSet>() &
            ((miravesk::LetterSet{1} << miravesk::kLetterCount) - 1);
        const bool atWordEdge = input.ConsumeBool();
        (kind == 0 ? rules.afterLetter : rules.beforeLetter)
            .push_back(
                {letter, neighbours, atWordEdge, miravesk::MakeRuleText(TakeRuleText(input))});
    }
    return rules;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    miravesk::RuleTable table = miravesk::MakeDefaultRules();
    if (input.ConsumeBool()) {
        for (SlotIndex slot = 0; slot < kSlotCount; ++slot)
            miravesk::SetRuleText(table, slot, TakeRuleText(input));
    }
    miravesk::ContextRules context;
    switch (input.ConsumeIntegralInRange(0, 2)) {
    case 1:
        context = TakeContextRules(input);
        break;
    case 2: {
        const auto schemes = miravesk::Schemes();
        context = miravesk::MakeSchemeContext(
            schemes[input.ConsumeIntegralInRange<std::size_t>(0, schemes.size() - 1)]);
        break;
    }
    default:
        break;
    }
    const miravesk::RecodeOptions options{.capitalWords = input.ConsumeBool()};
    const bool letterRuns = input.ConsumeBool();
    std::string text;
    while (input.remaining_bytes() > 0 && text.size() < 8192)
        TakeBytes(input, text, letterRuns);

    const std::optional<miravesk::Utf8Recoder> recoder =
        miravesk::Utf8Recoder::Make(table, context, options);
    FUZZ_CHECK(recoder.has_value()); // every rule here has a UTF-8 form
    // Exactly the room asked for, in a block of its own, so that AddressSanitizer sees any store
    // past it.
    const std::size_t room = recoder->BufferSizeFor(text.size());
    const auto buffer = std::make_unique<char[]>(room);
    const miravesk::Utf8Recoder::Result result = recoder->RecodeInto(text, buffer.get());
    FUZZ_CHECK(result.end >= buffer.get() && result.end <= buffer.get() + room);
    FUZZ_CHECK(result.consumed <= text.size());

    // It stops at the end, before bytes that are not UTF-8, or before a character cut at the end.
    if (result.consumed < text.size()) {
        const miravesk::Utf8Character stop = miravesk::ReadUtf8Character(text, result.consumed);
        FUZZ_CHECK(stop.kind != miravesk::Utf8Character::Kind::Valid);
        FUZZ_CHECK(result.invalid == (stop.kind == miravesk::Utf8Character::Kind::Invalid));
    } else {
        FUZZ_CHECK(!result.invalid);
    }
    const std::optional<std::u16string> units =
        miravesk::Utf8ToUtf16(std::string_view(text).substr(0, result.consumed));
    FUZZ_CHECK(units.has_value());
    std::u16string recoded;
    miravesk::Recoder(table, context, options).AppendTo(*units, recoded);
    const std::optional<std::string> expected = miravesk::Utf16ToUtf8(recoded);
    FUZZ_CHECK(expected.has_value());
    FUZZ_CHECK(std::string_view(buffer.get(),
                                static_cast<std::size_t>(result.end - buffer.get())) == *expected);
    return 0;
}
