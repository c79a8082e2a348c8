#include "TestSupport.h"

#include "miravesk/SettingsStore.h"
#include "miravesk/SettingsValueNames.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

namespace miravesk {
namespace {

class SettingsStoreTest : public testing::Test {
protected:
    QTemporaryDir dir_;
    QString path_ = dir_.filePath(QStringLiteral("Velmorin.reg"));
    const RuleTable defaults_ = MakeDefaultRules();
};

void ExpectUntouchedWindow(const PlainWindowSettings& window) {
    EXPECT_EQ(window.record, WindowSettingsRecord{});
    EXPECT_EQ(window.syncViewChecksCalls, 0);
    EXPECT_EQ(window.syncPaneFontsCalls, 0);
}

TEST_F(SettingsStoreTest, WithoutAFileLoadsTheDefaultsAndLeavesTheWindowAlone) {
    PlainWindowSettings window;
    RuleTable active;
    EXPECT_TRUE(LoadSettings(window, active, defaults_, path_));
    EXPECT_TRUE(SameRules(defaults_, active));
    ExpectUntouchedWindow(window);
    EXPECT_FALSE(QFileInfo::exists(path_));
}

TEST_F(SettingsStoreTest, AFolderInPlaceOfTheFileCountsAsNoSettings) {
    ASSERT_TRUE(QDir().mkpath(path_));
    PlainWindowSettings window;
    RuleTable active;
    EXPECT_TRUE(LoadSettings(window, active, defaults_, path_));
    EXPECT_TRUE(SameRules(defaults_, active));
    ExpectUntouchedWindow(window);
    EXPECT_FALSE(SaveSettings(window, active, path_));
}

struct SavedState {
    const char* name;
    WindowSettingsRecord window;
    RuleTable rules;
};

RuleTable UnusualRules() {
    RuleTable rules = MakeDefaultRules();
    SetRuleText(rules, 0, u"");
    SetRuleText(rules, 1, u"ẞΩ😀€");
    SetRuleText(rules, 12, u"\"\\");
    SetRuleText(rules, 13, u"J\to");
    SetRuleText(rules, 20, u"abcde");
    SetRuleText(rules, 30, u"日本");
    SetRuleText(rules, 31, u"𝄞𝄞𝄞𝄞𝄞");
    SetRuleText(rules, 64, u" ");
    SetRuleText(rules, 65, u"");
    return rules;
}

WindowSettingsRecord EverythingChanged() {
    WindowSettingsRecord record;
    record.toolBar = false;
    record.statusBar = false;
    record.showHint = false;
    record.wordWrap = false;
    record.fontName = QStringLiteral("Courier New");
    record.fontSize = 12;
    record.fontColor = 0x00336699;
    record.fontStyle = {.bold = true, .italic = true, .underline = true, .strikeOut = true};
    record.openFileName = QStringLiteral("C:\\Texts\\a.txt");
    record.saveFileName = QStringLiteral("/tmp/b.txt");
    record.saveFormat = 2;
    record.liveRecode = true;
    return record;
}

WindowSettingsRecord MixedFlags() {
    WindowSettingsRecord record;
    record.toolBar = false;
    record.showHint = false;
    record.fontName = QString::fromUtf16(u"Шрифт \"№1\" \\");
    record.fontSize = 72;
    record.fontStyle = {.italic = true, .underline = true};
    return record;
}

class SaveLoadRoundTripTest : public SettingsStoreTest,
                              public testing::WithParamInterface<SavedState> {};

TEST_P(SaveLoadRoundTripTest, ALoadIntoAFreshWindowRestoresWhatWasSaved) {
    const SavedState& saved = GetParam();
    ASSERT_TRUE(SaveSettings(PlainWindowSettings(saved.window), saved.rules, path_));

    PlainWindowSettings window;
    RuleTable active;
    EXPECT_TRUE(LoadSettings(window, active, defaults_, path_));
    EXPECT_TRUE(SameRules(saved.rules, active));
    WindowSettingsRecord expected = saved.window;
    // File names are this run's; only their folders are written, and never read back.
    expected.openFileName.clear();
    expected.saveFileName.clear();
    EXPECT_EQ(window.record, expected);
    EXPECT_EQ(window.syncViewChecksCalls, 1);
    EXPECT_EQ(window.syncPaneFontsCalls, 1);
}

INSTANTIATE_TEST_SUITE_P(
    States, SaveLoadRoundTripTest,
    testing::Values(SavedState{"StartUp", WindowSettingsRecord{}, MakeDefaultRules()},
                    SavedState{"EverythingChanged", EverythingChanged(), UnusualRules()},
                    SavedState{"MixedFlagsAndNoReplacements", MixedFlags(), RuleTable{}}),
    CaseName());

TEST_F(SettingsStoreTest, TheSavedFileReadsLikeARegistryExport) {
    WindowSettingsRecord record;
    record.openFileName = QStringLiteral("C:\\Texts\\a.txt");
    record.saveFileName = QStringLiteral("/home/user/out/b.txt");
    ASSERT_TRUE(SaveSettings(PlainWindowSettings(record), defaults_, path_));
    const QByteArray expected = R"(Miravesk Registry Export Version 1

[HKEY_CURRENT_USER\Velmorin]
"ToolBar"=dword:00000001
"StatusBar"=dword:00000001
"ShowHint"=dword:00000001
"WordWrap"=dword:00000001
"FontName"="MS Sans Serif"
"FontSize"=dword:00000008
"FontColor"=dword:80000008
"FontBold"=dword:00000000
"FontStrikeOut"=dword:00000000
"FontUnderline"=dword:00000000
"FontItalic"=dword:00000000
"OpenDir"="C:\\Texts\\"
"SaveDir"="/home/user/out/"
"letter0"="A"
"letter1"="a"
"letter2"="B"
"letter3"="b"
"letter4"="V"
"letter5"="v"
"letter6"="G"
"letter7"="g"
"letter8"="D"
"letter9"="d"
"letter10"="E"
"letter11"="e"
"letter12"="Jo"
"letter13"="jo"
"letter14"="Zh"
"letter15"="zh"
"letter16"="Z"
"letter17"="z"
"letter18"="I"
"letter19"="i"
"letter20"="J"
"letter21"="j"
"letter22"="K"
"letter23"="k"
"letter24"="L"
"letter25"="l"
"letter26"="M"
"letter27"="m"
"letter28"="N"
"letter29"="n"
"letter30"="O"
"letter31"="o"
"letter32"="P"
"letter33"="p"
"letter34"="R"
"letter35"="r"
"letter36"="S"
"letter37"="s"
"letter38"="T"
"letter39"="t"
"letter40"="U"
"letter41"="u"
"letter42"="F"
"letter43"="f"
"letter44"="H"
"letter45"="h"
"letter46"="C"
"letter47"="c"
"letter48"="Ch"
"letter49"="ch"
"letter50"="Sh"
"letter51"="sh"
"letter52"="Sch"
"letter53"="sch"
"letter54"="'"
"letter55"="'"
"letter56"="Y"
"letter57"="y"
"letter58"="'"
"letter59"="'"
"letter60"="E"
"letter61"="e"
"letter62"="Ju"
"letter63"="ju"
"letter64"="Ja"
"letter65"="ja"
"SaveFormat"=dword:00000000
"LiveRecode"=dword:00000000
)";
    EXPECT_EQ(ReadWholeFile(path_), expected);
}

TEST_F(SettingsStoreTest, TheWindowTextColourLoadsBackFromItsBitPattern) {
    ASSERT_TRUE(SaveSettings(PlainWindowSettings(), defaults_, path_));
    WindowSettingsRecord red;
    red.fontColor = 0x000000FF;
    PlainWindowSettings window(red);
    RuleTable active;
    ASSERT_TRUE(LoadSettings(window, active, defaults_, path_));
    EXPECT_EQ(window.record.fontColor, kWindowTextColor);
    EXPECT_EQ(window.record.fontColor, -2147483640);
}

// The names of a file's value lines, in file order (enough for names without escapes).
QStringList NamesInFileOrder(const QByteArray& file) {
    QStringList names;
    for (const QByteArray& line : file.split('\n')) {
        if (line.startsWith('"'))
            names.append(QString::fromUtf8(line.mid(1, line.indexOf("\"=") - 1)));
    }
    return names;
}

TEST_F(SettingsStoreTest, ASaveRewritesEverySettingAndKeepsOtherNames) {
    ASSERT_TRUE(WriteWholeFile(path_, StoredFile({
                                          R"("Zz custom"=hex(2):41,00)",
                                          R"("letter0"="old")",
                                          R"("OpenDir"="C:\\Old\\")",
                                          R"("Aa custom"=dword:00000005)",
                                      })));
    ASSERT_TRUE(SaveSettings(PlainWindowSettings(), defaults_, path_));

    const QByteArray file = ReadWholeFile(path_);
    EXPECT_EQ(NamesInFileOrder(file),
              (StoredValueNamesInWritingOrder() +
               QStringList{"SaveFormat", "LiveRecode", "Aa custom", "Zz custom"}));
    QSettings::SettingsMap values;
    ASSERT_TRUE(ParseRegistryExport(file, values));
    EXPECT_EQ(values.value("letter0"), QVariant(QStringLiteral("A")));
    // No file was opened in this run, so the folder of an earlier run is replaced.
    EXPECT_EQ(values.value("OpenDir"), QVariant(QString()));
    EXPECT_EQ(values.value("Zz custom"),
              (QVariant::fromValue(RegistryValue{2, QByteArray("A\0", 2)})));
    EXPECT_EQ(values.value("Aa custom"), QVariant(5));
}

TEST_F(SettingsStoreTest, RuleChoicesFollowTheReplacementsAndLoadBack) {
    const RuleChoices choices{.scheme = "wikipedia",
                              .capitalWords = true,
                              .context = MakeSchemeContext(*FindScheme("wikipedia"))};
    ASSERT_TRUE(SaveSettings(PlainWindowSettings(), defaults_, choices, path_));
    QStringList expectedNames = StoredValueNamesInWritingOrder();
    expectedNames << "Scheme"
                  << "CapitalWords"
                  << "SaveFormat"
                  << "LiveRecode"
                  << "ContextRules";
    EXPECT_EQ(NamesInFileOrder(ReadWholeFile(path_)), expectedNames);

    PlainWindowSettings window;
    RuleTable active;
    RuleChoices loaded;
    EXPECT_TRUE(LoadSettings(window, active, defaults_, loaded, path_));
    EXPECT_EQ(loaded, choices);

    // A save that does not speak of the choices keeps them.
    ASSERT_TRUE(SaveSettings(PlainWindowSettings(), defaults_, path_));
    EXPECT_EQ(NamesInFileOrder(ReadWholeFile(path_)), expectedNames);
}

ContextRules OneEnding(char16_t first, char16_t second, std::u16string_view text) {
    ContextRules rules;
    EndingRule& ending = rules.endings.emplace_back();
    ending.first = LetterIndexOf(first);
    ending.second = LetterIndexOf(second);
    ending.text = MakeRuleText(text);
    return rules;
}

struct ChoicesCase {
    const char* name;
    std::vector<const char*> lines;
    bool loads;
    RuleChoices expected;
};

class StoredRuleChoices : public testing::TestWithParam<ChoicesCase> {};

TEST_P(StoredRuleChoices, MissingOrUnknownValuesGiveTheDefaults) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Velmorin.reg"));
    ASSERT_TRUE(WriteWholeFile(path, StoredFile(GetParam().lines)));
    PlainWindowSettings window;
    RuleTable active;
    RuleChoices choices{.scheme = "ala-lc", .capitalWords = true, .context = {}};
    choices.context.endings.push_back({});
    EXPECT_EQ(LoadSettings(window, active, MakeDefaultRules(), choices, path), GetParam().loads);
    EXPECT_EQ(choices, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, StoredRuleChoices,
    testing::Values(
        ChoicesCase{"Missing", {R"("letter0"="A")"}, true, {}},
        ChoicesCase{"Stored",
                    {R"("Scheme"="gost-7034")", R"("CapitalWords"=dword:00000001)"},
                    true,
                    {.scheme = "gost-7034", .capitalWords = true, .context = {}}},
        ChoicesCase{"UnknownScheme",
                    {R"("Scheme"="Gost-7034")", R"("CapitalWords"=dword:00000002)"},
                    true,
                    {.scheme = "default", .capitalWords = true, .context = {}}},
        // Context rules as a scheme file writes them; a faulty text gives none.
        ChoicesCase{
            "ContextRules",
            {R"("Scheme"="mvd-310")", R"("ContextRules"="-ый=iy")"},
            true,
            {.scheme = "mvd-310", .capitalWords = false, .context = OneEnding(u'ы', u'й', u"iy")}},
        ChoicesCase{"FaultyContextRules",
                    {R"("ContextRules"="е около а=ye")", R"("CapitalWords"=dword:00000001)"},
                    true,
                    {.scheme = "default", .capitalWords = true, .context = {}}},
        ChoicesCase{"EmptyScheme", {R"("Scheme"="")"}, true, {}},
        // A value of the wrong type gives its own default and nothing else.
        ChoicesCase{"SchemeOfWrongType",
                    {R"("Scheme"=dword:00000005)", R"("CapitalWords"=dword:00000001)"},
                    true,
                    {.scheme = "default", .capitalWords = true, .context = {}}},
        ChoicesCase{"FlagOfWrongType",
                    {R"("Scheme"="icao-9303")", R"("CapitalWords"="1")"},
                    true,
                    {.scheme = "icao-9303", .capitalWords = false, .context = {}}},
        ChoicesCase{"ContextRulesOfWrongType",
                    {R"("ContextRules"=dword:00000001)", R"("CapitalWords"=dword:00000001)"},
                    true,
                    {.scheme = "default", .capitalWords = true, .context = {}}},
        // A failure among the first 79 values ends their load, not that of these.
        ChoicesCase{"AfterAnUnreadableReplacement",
                    {R"("letter3"=dword:00000001)", R"("Scheme"="iso-9")"},
                    false,
                    {.scheme = "iso-9", .capitalWords = false, .context = {}}}),
    [](const testing::TestParamInfo<ChoicesCase>& tested) {
        return std::string(tested.param.name);
    });

TEST_F(SettingsStoreTest, ASecondSaveLeavesNothingOfTheFirst) {
    ASSERT_TRUE(SaveSettings(PlainWindowSettings(EverythingChanged()), UnusualRules(), path_));
    ASSERT_TRUE(SaveSettings(PlainWindowSettings(), defaults_, path_));
    const QString freshPath = dir_.filePath(QStringLiteral("fresh.reg"));
    ASSERT_TRUE(SaveSettings(PlainWindowSettings(), defaults_, freshPath));
    EXPECT_EQ(ReadWholeFile(path_), ReadWholeFile(freshPath));
}

TEST_F(SettingsStoreTest, ASaveReplacesADamagedFileWhole) {
    ASSERT_TRUE(WriteWholeFile(path_, QByteArray("\x00\xff\"letter0\"=\"X\"\n", 17)));
    ASSERT_TRUE(SaveSettings(PlainWindowSettings(), defaults_, path_));

    QSettings::SettingsMap values;
    ASSERT_TRUE(ParseRegistryExport(ReadWholeFile(path_), values));
    QStringList expectedNames = StoredValueNamesInWritingOrder();
    expectedNames << "SaveFormat"
                  << "LiveRecode";
    expectedNames.sort();
    EXPECT_EQ(values.keys(), expectedNames);
    PlainWindowSettings window;
    RuleTable active;
    EXPECT_TRUE(LoadSettings(window, active, defaults_, path_));
}

TEST_F(SettingsStoreTest, ASaveFailsWhenTheFolderCannotBeMade) {
    const QString blocker = dir_.filePath(QStringLiteral("blocker"));
    ASSERT_TRUE(WriteWholeFile(blocker, "not a folder"));
    const QString path = blocker + QStringLiteral("/Velmorin.reg");
    EXPECT_FALSE(SaveSettings(PlainWindowSettings(), defaults_, path));
    EXPECT_EQ(ReadWholeFile(blocker), "not a folder");
}

// Other tools' values just under their limit leave room for the program's own 79: what loads
// can be saved again, and saved again after that.
TEST_F(SettingsStoreTest, AFileFullOfOtherValuesLoadsAndCanBeSavedAgain) {
    const QByteArray foreignLine =
        "\"Other\"=\"" + QByteArray(kMaxOtherValuesBytes - 1024, 'o') + "\"\n";
    ASSERT_TRUE(WriteWholeFile(path_, StoredFile({}) + foreignLine));
    PlainWindowSettings window;
    RuleTable active;
    ASSERT_TRUE(LoadSettings(window, active, defaults_, path_));
    window.record.fontName = QStringLiteral("Courier New");
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(SaveSettings(window, active, path_)) << "round " << round;
        QSettings::SettingsMap values;
        ASSERT_TRUE(ParseRegistryExport(ReadWholeFile(path_), values));
        EXPECT_EQ(values.value("FontName"), QVariant(QStringLiteral("Courier New")));
        EXPECT_EQ(values.value("Other").toString().size(), kMaxOtherValuesBytes - 1024);
        PlainWindowSettings reloaded;
        ASSERT_TRUE(LoadSettings(reloaded, active, defaults_, path_));
        EXPECT_EQ(reloaded.record.fontName, QStringLiteral("Courier New"));
    }
}

TEST_F(SettingsStoreTest, OtherValuesPastTheirLimitMakeTheFileDamaged) {
    const QByteArray foreignLine = "\"Other\"=\"" + QByteArray(kMaxOtherValuesBytes, 'o') + "\"\n";
    ASSERT_TRUE(WriteWholeFile(path_, StoredFile({R"("FontName"="Arial")"}) + foreignLine));
    PlainWindowSettings window;
    RuleTable active;
    EXPECT_FALSE(LoadSettings(window, active, defaults_, path_));
    ExpectUntouchedWindow(window);
}

// File systems allow names of up to 255 bytes; this one leaves just the room for the lock
// file's ".lock".
TEST_F(SettingsStoreTest, AFileWithANameNearTheLimitCanBeReplaced) {
    const QString path = dir_.filePath(QString(123, u'н') + QStringLiteral(".reg"));
    ASSERT_EQ(QFileInfo(path).fileName().toUtf8().size(), 250);
    ASSERT_TRUE(SaveSettings(PlainWindowSettings(), defaults_, path));
    PlainWindowSettings window(EverythingChanged());
    ASSERT_TRUE(SaveSettings(window, UnusualRules(), path));
    PlainWindowSettings reloaded;
    RuleTable active;
    ASSERT_TRUE(LoadSettings(reloaded, active, defaults_, path));
    EXPECT_EQ(reloaded.record.fontName, window.record.fontName);
    EXPECT_TRUE(SameRules(UnusualRules(), active));
}

// A save killed between writing its new file and the rename leaves that file behind; the
// window's next start removes it, and nothing else.
TEST_F(SettingsStoreTest, TheNextStartRemovesWhatAKilledSaveLeft) {
    ASSERT_TRUE(SaveSettings(PlainWindowSettings(), defaults_, path_));
    const QStringList leftovers = {QStringLiteral(".Velmorin.reg~k1ll3d.tmp"),
                                   QStringLiteral(".Velmorin.reg~000000.tmp")};
    const QStringList kept = {QStringLiteral("Velmorin.reg"), QStringLiteral("Velmorin.reg.bak"),
                              QStringLiteral(".Velmorin.reg~notes.tmp")};
    for (const QString& name : leftovers + kept.mid(1))
        ASSERT_TRUE(WriteWholeFile(dir_.filePath(name), "half a file"));

    // Loading only reads: the batch program loads while a window may be saving.
    PlainWindowSettings window;
    RuleTable active;
    EXPECT_TRUE(LoadSettings(window, active, defaults_, path_));
    QStringList entries = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden);
    entries.sort();
    QStringList everything = leftovers + kept;
    everything.sort();
    EXPECT_EQ(entries, everything);

    RemoveSettingsLeftovers(path_);
    entries = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden);
    entries.sort();
    QStringList expected = kept;
    expected.sort();
    EXPECT_EQ(entries, expected);
}

// Restores a path's permissions when the test ends, so that the temporary folder can go.
class PermissionsRestorer {
public:
    explicit PermissionsRestorer(QString path)
        : path_(std::move(path)), saved_(QFile::permissions(path_)) {}
    ~PermissionsRestorer() { QFile::setPermissions(path_, saved_); }
    PermissionsRestorer(const PermissionsRestorer&) = delete;
    PermissionsRestorer& operator=(const PermissionsRestorer&) = delete;

private:
    QString path_;
    QFile::Permissions saved_;
};

constexpr QFile::Permissions kReadAndList =
    QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup;

TEST_F(SettingsStoreTest, AFailedSaveLeavesTheOldFileAsItWas) {
    ASSERT_TRUE(SaveSettings(PlainWindowSettings(EverythingChanged()), UnusualRules(), path_));
    const QByteArray before = ReadWholeFile(path_);
    const PermissionsRestorer restorer(dir_.path());
    ASSERT_TRUE(QFile::setPermissions(dir_.path(), kReadAndList));
    QFile probe(dir_.filePath(QStringLiteral("probe")));
    if (probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        GTEST_SKIP() << "folder permissions do not stop this user (root): run unprivileged";
    }

    EXPECT_FALSE(SaveSettings(PlainWindowSettings(), defaults_, path_));
    EXPECT_EQ(ReadWholeFile(path_), before);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Velmorin.reg")});

    // Nothing of the failed save lingers in this process either.
    PlainWindowSettings window;
    RuleTable active;
    EXPECT_TRUE(LoadSettings(window, active, defaults_, path_));
    EXPECT_TRUE(SameRules(UnusualRules(), active));
    EXPECT_EQ(window.record.fontName, QStringLiteral("Courier New"));
}

TEST_F(SettingsStoreTest, ASaveThatFillsTheDiskLeavesTheOldFileAsItWas) {
#ifdef Q_OS_UNIX
    ASSERT_TRUE(SaveSettings(PlainWindowSettings(EverythingChanged()), UnusualRules(), path_));
    const QByteArray before = ReadWholeFile(path_);
    ASSERT_GT(before.size(), 1024);
    bool saved = true;
    {
        // Stands in for a full disk: no file of this process may grow past 1 KiB.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit previous{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
        rlimit limit = previous;
        limit.rlim_cur = 1024;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        saved = SaveSettings(PlainWindowSettings(), defaults_, path_);
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadWholeFile(path_), before);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Velmorin.reg")});
#else
    GTEST_SKIP() << "needs a per-process file size limit";
#endif
}

TEST_F(SettingsStoreTest, AFileTheUserMayOnlyReadCountsAsNoSettings) {
    ASSERT_TRUE(SaveSettings(PlainWindowSettings(EverythingChanged()), UnusualRules(), path_));
    const QByteArray before = ReadWholeFile(path_);
    const PermissionsRestorer restorer(path_);
    ASSERT_TRUE(QFile::setPermissions(path_, QFile::ReadOwner | QFile::ReadGroup));
    if (QFileInfo(path_).isWritable())
        GTEST_SKIP() << "file permissions do not stop this user (root): run unprivileged";

    PlainWindowSettings window;
    RuleTable active;
    EXPECT_TRUE(LoadSettings(window, active, defaults_, path_));
    EXPECT_TRUE(SameRules(defaults_, active));
    ExpectUntouchedWindow(window);
    EXPECT_FALSE(SaveSettings(window, active, path_));
    EXPECT_EQ(ReadWholeFile(path_), before);
}

TEST_F(SettingsStoreTest, TheDefaultFileLivesInTheUserConfigurationFolder) {
    const QByteArray savedConfigHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.path()));
    const QString expected = dir_.filePath(QStringLiteral("Velmorin.reg"));
    EXPECT_EQ(DefaultSettingsPath(), expected);
    EXPECT_TRUE(SaveSettings(PlainWindowSettings(), defaults_));
    EXPECT_TRUE(QFileInfo(expected).isFile());
    qputenv("XDG_CONFIG_HOME", savedConfigHome);
}

struct FolderCase {
    const char* fileName;
    const char* folder;
};

class FolderPartTest : public testing::TestWithParam<FolderCase> {};

TEST_P(FolderPartTest, KeepsEverythingUpToTheLastSeparator) {
    EXPECT_EQ(FolderPart(QString::fromUtf8(GetParam().fileName)),
              QString::fromUtf8(GetParam().folder));
}

INSTANTIATE_TEST_SUITE_P(Names, FolderPartTest,
                         testing::Values(FolderCase{"C:\\Texts\\a.txt", "C:\\Texts\\"},
                                         FolderCase{"", ""}, FolderCase{"a.txt", ""},
                                         FolderCase{"C:a.txt", "C:"},
                                         FolderCase{"C:/Texts/a.txt", "C:/Texts/"},
                                         FolderCase{"/home/user/a.txt", "/home/user/"},
                                         FolderCase{"\\\\server\\share\\a", "\\\\server\\share\\"},
                                         FolderCase{"Texts\\", "Texts\\"}));

} // namespace
} // namespace miravesk
