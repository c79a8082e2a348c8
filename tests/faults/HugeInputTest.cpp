// Huge and odd inputs: each gives its usual outcome, without a crash and within bounded memory.

#include "FaultFixture.h"
#include "miravesk/PlainWindowSettings.h"
#include "miravesk/Recoder.h"
#include "miravesk/RegistryExport.h"
#include "miravesk/RuleTable.h"
#include "miravesk/SettingsStore.h"
#include "miravesk/SettingsValueNames.h"
#include "miravesk/TextFiles.h"

#include <QRandomGenerator>
#include <QSettings>

#include <algorithm>
#include <string>
#include <vector>

namespace miravesk::faults {
namespace {

using HugeInputTest = FaultTest;

std::vector<std::u16string> LinesOf(const QString& text) {
    std::vector<std::u16string> lines;
    for (const QString& line : text.split(u'\n'))
        lines.push_back(line.toStdU16String());
    return lines;
}

TEST_F(HugeInputTest, TextFileOfHundredsOfMegabytesIsRefusedBeforeReading) {
    const QString path = PathOf(u"huge.txt"_qs);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Sparse: it takes no disk space, and reading it would take seconds.
    ASSERT_TRUE(file.resize(qint64{600} * 1024 * 1024));
    file.close();
    const LoadedText loaded = LoadTextFile(path);
    EXPECT_EQ(loaded.error, u"Text exceeds memo capacity"_qs);
    EXPECT_TRUE(loaded.text.isEmpty());
}

TEST_F(HugeInputTest, BinaryFileLoadsUpToItsFirstNul) {
    QByteArray bytes(4 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(20261215);
    std::generate(bytes.begin(), bytes.end(),
                  [&] { return static_cast<char>(generator.bounded(1, 256)); });
    const qsizetype nulAt = 3 * 1024 * 1024;
    bytes[nulAt] = '\0';
    const QString path = PathOf(u"binary.bin"_qs);
    WriteBytes(path, bytes);

    const LoadedText loaded = LoadTextFile(path);
    ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
    EXPECT_FALSE(loaded.text.contains(u'\r'));
    EXPECT_FALSE(loaded.text.contains(QChar(0)));
    EXPECT_GT(loaded.text.size(), nulAt / 2);
    EXPECT_LE(loaded.text.size(), nulAt);
    // Random bytes are no valid UTF-8: each byte before the NUL is one character, except the
    // CR of each CR LF pair.
    const QByteArray kept = bytes.first(nulAt);
    EXPECT_EQ(loaded.text.size(), kept.size() - kept.count("\r\n"));
}

TEST_F(HugeInputTest, FileOfOnlyLineBreaksGivesEmptyLines) {
    const QByteArray pattern = "\r\n\r\n\n\r";
    constexpr qsizetype kRepeats = 512 * 1024;
    const QString path = PathOf(u"breaks.txt"_qs);
    WriteBytes(path, pattern.repeated(kRepeats));

    const LoadedText loaded = LoadTextFile(path);
    ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
    EXPECT_EQ(loaded.text, QString(4 * kRepeats, u'\n'));
    const std::vector<std::u16string> recoded =
        RecodeLines(LinesOf(loaded.text), MakeDefaultRules());
    EXPECT_EQ(recoded.size(), static_cast<std::size_t>(4 * kRepeats + 1));
    EXPECT_TRUE(
        std::all_of(recoded.begin(), recoded.end(), [](const auto& l) { return l.empty(); }));
}

TEST_F(HugeInputTest, SingleLineOfManyMegabytesLoadsAndRecodes) {
    // "Щука " in Windows-1251, 16 MiB without a line break.
    const QByteArray word = "\xD9\xF3\xEA\xE0 ";
    const qsizetype repeats = 16 * 1024 * 1024 / word.size();
    const QString path = PathOf(u"line.txt"_qs);
    WriteBytes(path, word.repeated(repeats));

    const LoadedText loaded = LoadTextFile(path);
    ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
    ASSERT_EQ(loaded.text.size(), word.size() * repeats);
    const std::vector<std::u16string> recoded =
        RecodeLines(LinesOf(loaded.text), MakeDefaultRules());
    ASSERT_EQ(recoded.size(), 1u);
    const std::u16string expected = u"Schuka ";
    ASSERT_EQ(recoded[0].size(), expected.size() * static_cast<std::size_t>(repeats));
    EXPECT_EQ(recoded[0].substr(0, 2 * expected.size()), expected + expected);
    EXPECT_EQ(recoded[0].substr(recoded[0].size() - expected.size()), expected);
}

TEST_F(HugeInputTest, EmojiInTextAndReplacementsSurviveRecodeAndSave) {
    RuleTable rules = MakeDefaultRules();
    const SlotIndex upperA = *SlotOfUnicode(u'А');
    // Five code points of which three need two UTF-16 units: all kept, none split.
    SetRuleText(rules, upperA, u"😀A🐻B🦊C");
    EXPECT_EQ(GetRuleText(rules, upperA), u"😀A🐻B🦊");
    const SlotIndex lowerYa = *SlotOfUnicode(u'я');
    SetRuleText(rules, lowerYa, u"🎉");

    const std::u16string line = u"🙂Ая🙂";
    const std::u16string expected = u"🙂😀A🐻B🦊🎉🙂";
    EXPECT_EQ(RecodeLine(line, rules), expected);
    EXPECT_EQ(RecodeLines({line}, rules), std::vector<std::u16string>{expected});

    const QString path = PathOf(u"emoji.txt"_qs);
    const QString text = QString::fromStdU16String(expected) + u"\nДа 🐻\n"_qs;
    ASSERT_EQ(SaveTextFile(path, text), std::nullopt);
    EXPECT_EQ(LoadTextFile(path).text, text);
}

TEST_F(HugeInputTest, VeryLongReplacementKeepsFiveCodePoints) {
    std::u16string typed;
    while (typed.size() < 10000)
        typed += u"🦊xyz";
    RuleTable rules = MakeDefaultRules();
    SetRuleText(rules, 0, typed);
    EXPECT_EQ(GetRuleText(rules, 0), u"🦊xyz🦊");
    // A high surrogate whose pair would be the sixth code point is cut with it.
    SetRuleText(rules, 1, u"abcd🦊🦊");
    EXPECT_EQ(GetRuleText(rules, 1), u"abcd🦊");
}

TEST_F(HugeInputTest, SettingsFileOfManyMegabytesGivesDefaultsAndIsReplacedWhole) {
    const QString path = PathOf(u"Velmorin.reg"_qs);
    QByteArray huge = "Miravesk Registry Export Version 1\n\n[HKEY_CURRENT_USER\\Velmorin]\n";
    const QByteArray line = "\"letter0\"=\"Xx\"\n";
    huge += line.repeated(12 * 1024 * 1024 / line.size());
    WriteBytes(path, huge);

    PlainWindowSettings window;
    RuleTable active;
    const RuleTable defaults = MakeDefaultRules();
    EXPECT_FALSE(LoadSettings(window, active, defaults, path));
    EXPECT_EQ(active, defaults);
    EXPECT_EQ(window.record, WindowSettingsRecord{});

    window.record.fontName = u"Courier New"_qs;
    ASSERT_TRUE(SaveSettings(window, active, path));
    const QByteArray saved = ReadBytes(path);
    EXPECT_LT(saved.size(), 4096);
    QSettings::SettingsMap map;
    ASSERT_TRUE(ParseRegistryExport(saved, map));
    EXPECT_EQ(map.size(), kStoredValueCount + 2); // SaveFormat and LiveRecode added
    EXPECT_EQ(map.value(u"FontName"_qs), QVariant(u"Courier New"_qs));
}

} // namespace
} // namespace miravesk::faults
