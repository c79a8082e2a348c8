#include "miravesk/Recoder.h"

#include <algorithm>
#include <cstring>

namespace miravesk {

Recoder::Recoder(const RuleTable& table) : table_(table) {
    for (std::size_t i = 0; i < kMappedCount; ++i) {
        const auto ch = static_cast<char16_t>(kFirstMapped + i);
        Entry& entry = entries_[i];
        const std::optional<SlotIndex> slot = SlotOfUnicode(ch);
        if (!slot) {
            entry = {ch, 1};
            continue;
        }
        const RuleText& rule = table_.texts[static_cast<std::size_t>(*slot)];
        std::uint64_t packed = 0;
        for (std::size_t u = 0; u < rule.length && u < 4; ++u)
            packed |= std::uint64_t{rule.units[u]} << (16 * u);
        entry = {packed, rule.length};
        maxUnitsPerChar_ = std::max<std::size_t>(maxUnitsPerChar_, rule.length);
        fitsWords_ = fitsWords_ && rule.length <= 4;
    }
}

std::size_t Recoder::BufferSizeFor(std::size_t length) const {
    return length * maxUnitsPerChar_ + kRuleTextCapacity;
}

char16_t* Recoder::RecodeInto(std::u16string_view line, char16_t* out) const {
    const char16_t* in = line.data();
    const char16_t* const end = in + line.size();
    if (fitsWords_) {
        // Every character costs one 8-byte store; choosing between the table entry and the
        // character itself without a branch keeps mixed Cyrillic/punctuation text fast.
        for (; in != end; ++in) {
            const char16_t ch = *in;
            const std::size_t index = static_cast<char16_t>(ch - kFirstMapped);
            const bool mapped = index < kMappedCount;
            const Entry& entry = entries_[mapped ? index : 0];
            const std::uint64_t word = mapped ? entry.packed : std::uint64_t{ch};
            const std::size_t units = mapped ? entry.length : 1;
            std::memcpy(out, &word, sizeof word);
            out += units;
        }
        return out;
    }
    for (; in != end; ++in) {
        const char16_t ch = *in;
        const std::size_t index = static_cast<char16_t>(ch - kFirstMapped);
        if (index >= kMappedCount) {
            *out++ = ch;
            continue;
        }
        const std::optional<SlotIndex> slot = SlotOfUnicode(ch);
        if (!slot) {
            *out++ = ch;
            continue;
        }
        const RuleText& rule = table_.texts[static_cast<std::size_t>(*slot)];
        std::memcpy(out, rule.units.data(), sizeof rule.units);
        out += rule.length;
    }
    return out;
}

void Recoder::AppendTo(std::u16string_view line, std::u16string& out) const {
    const std::size_t start = out.size();
    out.resize(start + BufferSizeFor(line.size()));
    char16_t* const end = RecodeInto(line, out.data() + start);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

std::u16string RecodeLine(std::u16string_view line, const RuleTable& table) {
    std::u16string out;
    Recoder(table).AppendTo(line, out);
    return out;
}

std::vector<std::u16string> RecodeLines(const std::vector<std::u16string>& lines,
                                        const RuleTable& table) {
    const Recoder recoder(table);
    std::vector<std::u16string> result;
    result.reserve(lines.size());
    for (const std::u16string& line : lines) {
        std::u16string& out = result.emplace_back();
        recoder.AppendTo(line, out);
        out.shrink_to_fit();
    }
    return result;
}

} // namespace miravesk
