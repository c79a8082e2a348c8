#include "miravesk/RuleChecks.h"
#include "miravesk/Schemes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace miravesk {
namespace {

std::u16string Spelled(const RuleTable& table, const std::vector<SlotIndex>& sequence) {
    std::u16string text;
    for (const SlotIndex slot : sequence)
        text += GetRuleText(table, slot);
    return text;
}

std::vector<SlotIndex> ComposedSlots(const RuleTable& table) {
    std::vector<SlotIndex> letters;
    for (const ComposedReplacement& found : FindComposedReplacements(table)) {
        EXPECT_GE(found.sequence.size(), 2u);
        EXPECT_EQ(Spelled(table, found.sequence), GetRuleText(table, found.slot));
        letters.push_back(found.slot);
    }
    return letters;
}

TEST(RuleChecks, TheBuiltInSchemeHasSharedAndComposedReplacements) {
    const RuleTable table = MakeDefaultRules();
    const std::vector<SharedReplacement> shared = FindSharedReplacements(table);
    ASSERT_EQ(shared.size(), 3u);
    EXPECT_EQ(shared[0].text, u"E");
    EXPECT_EQ(shared[0].letters, (std::vector<SlotIndex>{10, 60})); // Е, Э
    EXPECT_EQ(shared[1].text, u"e");
    EXPECT_EQ(shared[2].text, u"'");
    EXPECT_EQ(shared[2].letters, (std::vector<SlotIndex>{54, 55, 58, 59})); // Ъ ъ Ь ь
    // Ё Ж Ч Ш Щ Ю Я, both cases: "Sch" is С "S" + ч "ch", "Ja" is Й "J" + а "a" and so on.
    EXPECT_EQ(ComposedSlots(table),
              (std::vector<SlotIndex>{12, 13, 14, 15, 48, 49, 50, 51, 52, 53, 62, 63, 64, 65}));
    EXPECT_TRUE(FindEmptyReplacements(table).empty());
}

TEST(RuleChecks, ComposedFindsLongerSequencesAndSkipsEmptyReplacements) {
    RuleTable table;
    SetRuleText(table, 0, u"abc"); // А = б + в + г
    SetRuleText(table, 3, u"a");
    SetRuleText(table, 5, u"b");
    SetRuleText(table, 7, u"c");
    SetRuleText(table, 9, u"abd"); // д: no spelling, "d" is nobody's
    const std::vector<ComposedReplacement> composed = FindComposedReplacements(table);
    ASSERT_EQ(composed.size(), 1u);
    EXPECT_EQ(composed[0].slot, 0);
    EXPECT_EQ(composed[0].sequence, (std::vector<SlotIndex>{3, 5, 7}));
    EXPECT_EQ(FindEmptyReplacements(table).size(), std::size_t{kSlotCount - 5});
    EXPECT_TRUE(FindSharedReplacements(table).empty());
}

TEST(RuleChecks, AnEmptyTableWarnsOnlyOfEmptyReplacements) {
    const RuleTable table;
    EXPECT_EQ(FindEmptyReplacements(table).size(), std::size_t{kSlotCount});
    EXPECT_TRUE(FindSharedReplacements(table).empty());
    EXPECT_TRUE(FindComposedReplacements(table).empty());
}

TEST(RuleChecks, IsoNineSharesOnlyTheSignsAcrossCases) {
    const RuleTable table = MakeSchemeRules(*FindScheme("iso-9"));
    const std::vector<SharedReplacement> shared = FindSharedReplacements(table);
    ASSERT_EQ(shared.size(), 2u);
    EXPECT_EQ(shared[0].letters, (std::vector<SlotIndex>{54, 55}));
    EXPECT_EQ(shared[1].letters, (std::vector<SlotIndex>{58, 59}));
    EXPECT_TRUE(FindComposedReplacements(table).empty());
}

} // namespace
} // namespace miravesk
