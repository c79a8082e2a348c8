#include "TestSupport.h"

#include "miravesk/SettingsStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace miravesk {
namespace {

// A stored file and what loading it at start-up gives: the result, the replacements that differ
// from the defaults, the window fields that differ from their start-up state, and how often
// each sync operation ran.
struct StoredFileCase {
    const char* name;
    QByteArray file;
    bool result = true;
    std::vector<std::pair<SlotIndex, std::u16string>> storedSlots = {};
    std::function<void(WindowSettingsRecord&)> windowChanges = [](WindowSettingsRecord&) {};
    int viewChecksSyncs = 1;
    int paneFontsSyncs = 1;
};

void PrintTo(const StoredFileCase& c, std::ostream* os) {
    *os << c.name;
}

// The file cannot be read at all: defaults everywhere, nothing set, no sync.
StoredFileCase Damaged(const char* name, QByteArray file) {
    return {name, std::move(file), false, {}, [](WindowSettingsRecord&) {}, 0, 0};
}

QByteArray Oversized() {
    QByteArray file = StoredFile({R"("letter0"="X")"});
    file.append(';').append(kMaxRegistryExportBytes, ' ').append('\n');
    return file;
}

QByteArray TruncatedInAValue() {
    const QByteArray whole = StoredFile({R"("letter0"="X")", R"("ToolBar"=dword:00000000)"});
    return whole.left(whole.indexOf("dword:") + 3);
}

const StoredFileCase kCases[] = {
    {"KeyWithoutValues", StoredFile({})},
    {"EveryValueStored",
     StoredFile({
         R"("ToolBar"=dword:00000000)",
         R"("StatusBar"=dword:00000000)",
         R"("ShowHint"=dword:00000000)",
         R"("WordWrap"=dword:00000000)",
         R"("FontName"="Courier New")",
         R"("FontSize"=dword:0000000c)",
         R"("FontColor"=dword:000000ff)",
         R"("FontBold"=dword:00000001)",
         R"("FontStrikeOut"=dword:00000000)",
         R"("FontUnderline"=dword:00000001)",
         R"("FontItalic"=dword:00000000)",
         R"("OpenDir"="C:\\Texts\\")",
         R"("SaveDir"="")",
         R"("letter0"="X")",
         R"("letter65"="Я")",
     }),
     true,
     {{0, u"X"}, {65, u"Я"}},
     [](WindowSettingsRecord& w) {
         w.toolBar = w.statusBar = w.showHint = w.wordWrap = false;
         w.fontName = QStringLiteral("Courier New");
         w.fontSize = 12;
         w.fontColor = 0xFF;
         w.fontStyle = {.bold = true, .underline = true};
     }},
    {"MissingReplacementsKeepTheirDefaults", StoredFile({R"("letter5"="")"}), true, {{5, u""}}},
    {"AnyNonZeroFlagIsTrue",
     StoredFile({R"("FontBold"=dword:00000002)", R"("FontItalic"=dword:ffffffff)"}),
     true,
     {},
     [](WindowSettingsRecord& w) { w.fontStyle = {.bold = true, .italic = true}; }},
    {"BoldOffItalicOn",
     StoredFile({R"("FontBold"=dword:00000000)", R"("FontItalic"=dword:1)"}),
     true,
     {},
     [](WindowSettingsRecord& w) { w.fontStyle = {.italic = true}; }},
    {"AllFourStyleFlags",
     StoredFile({R"("FontBold"=dword:1)", R"("FontStrikeOut"=dword:1)",
                 R"("FontUnderline"=dword:1)", R"("FontItalic"=dword:1)"}),
     true,
     {},
     [](WindowSettingsRecord& w) {
         w.fontStyle = {.bold = true, .italic = true, .underline = true, .strikeOut = true};
     }},
    // Values apply in the order of loading, whatever their order in the file: bold first.
    {"FileOrderDoesNotMatter",
     StoredFile({R"("FontItalic"=dword:1)", R"("letter1"="y")", R"("FontBold"=dword:1)",
                 R"("ToolBar"=dword:0)"}),
     true,
     {{1, u"y"}},
     [](WindowSettingsRecord& w) {
         w.toolBar = false;
         w.fontStyle = {.bold = true, .italic = true};
     }},
    {"LongTextsKeepFiveCharacters",
     StoredFile({R"("letter0"="abcdefg")", R"("letter1"="😀😀😀😀😀😀")",
                 R"("FontName"="A very long face name that is passed on whole")"}),
     true,
     {{0, u"abcde"}, {1, u"😀😀😀😀😀"}},
     [](WindowSettingsRecord& w) {
         w.fontName = QStringLiteral("A very long face name that is passed on whole");
     }},
    {"TextEndsAtItsFirstNul",
     StoredFile({R"("letter2"=hex(1):61,62,00,63)", R"("FontName"=hex(2):41,00,42,00)"}),
     true,
     {{2, u"ab"}},
     [](WindowSettingsRecord& w) { w.fontName = QStringLiteral("A"); }},
    {"ExpandableTextTakenAsStored",
     StoredFile({R"("FontName"=hex(2):25,57,49,4e,44,49,52,25,00)"}),
     true,
     {},
     [](WindowSettingsRecord& w) { w.fontName = QStringLiteral("%WINDIR%"); }},
    {"ZeroLengthOfAnyTypeIsTheEmptyText",
     StoredFile({R"("letter3"=hex(3):)", R"("letter4"=hex(0):)", R"("FontName"=hex(7):)"}),
     true,
     {{3, u""}, {4, u""}},
     [](WindowSettingsRecord& w) { w.fontName.clear(); }},
    {"FoldersAreNeverRead",
     StoredFile({R"("OpenDir"=dword:1)", R"("SaveDir"=hex(3):00)", R"("Other"=hex(7):00)"})},
    {"WindowTextColour",
     StoredFile({R"("FontColor"=dword:80000008)", R"("FontSize"=dword:1)"}),
     true,
     {},
     [](WindowSettingsRecord& w) { w.fontSize = 1; }},
    {"NegativeSizePassedOn",
     StoredFile({R"("FontSize"=dword:fffffff5)"}),
     true,
     {},
     [](WindowSettingsRecord& w) { w.fontSize = -11; }},

    // A value that cannot be read ends the load there; earlier steps stay done.
    {"UnreadableReplacementStopsAtItsSlot",
     StoredFile({R"("letter0"="X")", R"("letter10"=dword:1)", R"("letter11"="Y")",
                 R"("ToolBar"=dword:0)"}),
     false,
     {{0, u"X"}},
     [](WindowSettingsRecord&) {},
     0,
     0},
    {"ReplacementNotUtf8",
     StoredFile({"\"letter0\"=\"\xC0\"", R"("ToolBar"=dword:0)"}),
     false,
     {},
     [](WindowSettingsRecord&) {},
     0,
     0},
    {"BinaryUnderATextName",
     StoredFile({R"("letter0"=hex(3):41)"}),
     false,
     {},
     [](WindowSettingsRecord&) {},
     0,
     0},
    {"FlagStoredAsText",
     StoredFile({R"("letter0"="Q")", R"("ToolBar"="1")", R"("FontSize"=dword:c)"}),
     false,
     {{0, u"Q"}},
     [](WindowSettingsRecord&) {},
     0,
     0},
    {"LaterViewFlagStoredAsText",
     StoredFile({R"("ToolBar"=dword:0)", R"("StatusBar"=dword:0)", R"("ShowHint"="0")"}),
     false,
     {},
     [](WindowSettingsRecord& w) { w.toolBar = w.statusBar = false; },
     0,
     0},
    {"FontSizeStoredAsText",
     StoredFile({R"("ToolBar"=dword:0)", R"("FontName"="Arial")", R"("FontSize"="12")",
                 R"("FontColor"=dword:ff)", R"("FontBold"=dword:1)"}),
     false,
     {},
     [](WindowSettingsRecord& w) {
         w.toolBar = false;
         w.fontName = QStringLiteral("Arial");
     },
     1,
     0},
    {"IntegerOfMoreThanFourBytes",
     StoredFile({R"("FontName"="Arial")", R"("FontSize"=hex(4):0c,00,00,00,00)"}),
     false,
     {},
     [](WindowSettingsRecord& w) { w.fontName = QStringLiteral("Arial"); },
     1,
     0},
    {"IntegerStoredAsBinary",
     StoredFile({R"("FontColor"=hex(3):ff,00,00,00)"}),
     false,
     {},
     [](WindowSettingsRecord&) {},
     1,
     0},
    {"StyleFlagFailureKeepsTheEarlierStyle",
     StoredFile({R"("FontBold"=dword:1)", R"("FontStrikeOut"="1")", R"("FontItalic"=dword:1)"}),
     false,
     {},
     [](WindowSettingsRecord& w) { w.fontStyle = {.bold = true}; },
     1,
     0},

    // A file that cannot be read at all is like a value that cannot be read, before the first.
    Damaged("EmptyFile", ""),
    Damaged("Garbage", QByteArray("\x00\x01\xfe\xff garbage \x00", 14)),
    Damaged("NoHeader", "[HKEY_CURRENT_USER\\Velmorin]\n\"letter0\"=\"X\"\n"),
    Damaged("TruncatedInAValue", TruncatedInAValue()),
    Damaged("Oversized", Oversized()),
};

class StoredFileTest : public testing::TestWithParam<StoredFileCase> {
protected:
    QTemporaryDir dir_;
    QString path_ = dir_.filePath(QStringLiteral("Velmorin.reg"));
    const RuleTable defaults_ = MakeDefaultRules();
};

TEST_P(StoredFileTest, LoadsAsTheRulesOfReadingSay) {
    const StoredFileCase& c = GetParam();
    ASSERT_TRUE(WriteWholeFile(path_, c.file));
    PlainWindowSettings window;
    RuleTable active; // empty, as at start-up

    EXPECT_EQ(LoadSettings(window, active, defaults_, path_), c.result);

    RuleTable expectedRules = defaults_;
    for (const auto& [slot, text] : c.storedSlots)
        SetRuleText(expectedRules, slot, text);
    EXPECT_TRUE(SameRules(expectedRules, active));
    WindowSettingsRecord expectedWindow;
    c.windowChanges(expectedWindow);
    EXPECT_EQ(window.record, expectedWindow);
    EXPECT_EQ(window.syncViewChecksCalls, c.viewChecksSyncs);
    EXPECT_EQ(window.syncPaneFontsCalls, c.paneFontsSyncs);
    EXPECT_EQ(ReadWholeFile(path_), c.file) << "a load never rewrites the file";
}

INSTANTIATE_TEST_SUITE_P(Files, StoredFileTest, testing::ValuesIn(kCases), CaseName());

} // namespace
} // namespace miravesk
