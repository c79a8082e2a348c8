#include "miravesk/RuleChecks.h"

#include <map>
#include <optional>

namespace miravesk {
namespace {

std::u16string_view TextOf(const RuleTable& table, SlotIndex slot) {
    return table.texts[static_cast<std::size_t>(slot)].view();
}

// A way to spell `target` as replacements of two or more letters, or nothing. Empty
// replacements are left out: they would fit anywhere and prove nothing.
std::optional<std::vector<SlotIndex>> SpellAsSequence(std::u16string_view target,
                                                      const RuleTable& table) {
    // reachedBy[i]: the letter whose replacement ends a spelling of target[0, i) (-1: none).
    std::vector<SlotIndex> reachedBy(target.size() + 1, -1);
    std::vector<bool> reached(target.size() + 1, false);
    reached[0] = true;
    for (std::size_t at = 0; at < target.size(); ++at) {
        if (!reached[at])
            continue;
        for (SlotIndex slot = 0; slot < kSlotCount; ++slot) {
            const std::u16string_view piece = TextOf(table, slot);
            const bool wholeTarget = at == 0 && piece.size() == target.size();
            if (piece.empty() || wholeTarget || target.substr(at).substr(0, piece.size()) != piece)
                continue;
            const std::size_t end = at + piece.size();
            if (!reached[end]) {
                reached[end] = true;
                reachedBy[end] = slot;
            }
        }
    }
    if (!reached[target.size()])
        return std::nullopt;
    std::vector<SlotIndex> sequence;
    for (std::size_t end = target.size(); end > 0;) {
        const SlotIndex slot = reachedBy[end];
        sequence.insert(sequence.begin(), slot);
        end -= TextOf(table, slot).size();
    }
    return sequence;
}

} // namespace

std::vector<SharedReplacement> FindSharedReplacements(const RuleTable& table) {
    std::map<std::u16string_view, std::vector<SlotIndex>> byText;
    std::vector<std::u16string_view> order;
    for (SlotIndex slot = 0; slot < kSlotCount; ++slot) {
        const std::u16string_view text = TextOf(table, slot);
        if (text.empty())
            continue;
        std::vector<SlotIndex>& letters = byText[text];
        if (letters.empty())
            order.push_back(text);
        letters.push_back(slot);
    }
    std::vector<SharedReplacement> shared;
    for (const std::u16string_view text : order) {
        const std::vector<SlotIndex>& letters = byText[text];
        if (letters.size() > 1)
            shared.push_back({std::u16string(text), letters});
    }
    return shared;
}

std::vector<ComposedReplacement> FindComposedReplacements(const RuleTable& table) {
    std::vector<ComposedReplacement> composed;
    for (SlotIndex slot = 0; slot < kSlotCount; ++slot) {
        const std::u16string_view text = TextOf(table, slot);
        if (text.size() < 2)
            continue;
        if (std::optional<std::vector<SlotIndex>> sequence = SpellAsSequence(text, table))
            composed.push_back({slot, std::move(*sequence)});
    }
    return composed;
}

std::vector<SlotIndex> FindEmptyReplacements(const RuleTable& table) {
    std::vector<SlotIndex> empty;
    for (SlotIndex slot = 0; slot < kSlotCount; ++slot) {
        if (TextOf(table, slot).empty())
            empty.push_back(slot);
    }
    return empty;
}

} // namespace miravesk
