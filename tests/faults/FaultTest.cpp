// Saves and loads that fail on a real file system, run through the program's own code in a
// separate driver process: without write permission, onto read-only files, with the disk full,
// and with two program instances saving their settings at the same moment.

#include "FaultFixture.h"
#include "SettingsVariants.h"
#include "miravesk/PlainWindowSettings.h"
#include "miravesk/RegistryExport.h"
#include "miravesk/SettingsStore.h"
#include "miravesk/SettingsValueNames.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSettings>

#include <array>

namespace miravesk::faults {
namespace {

QString NativeAbsolute(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// A file the user saved earlier, in a folder of its own.
struct SaveFailureCase {
    const char* name;
    bool unprivileged;               // runs as an ordinary user
    QFileDevice::Permissions folder; // of the folder holding the file
    QFileDevice::Permissions file;   // of the earlier file
    qint64 fileSizeLimit;            // 0 for none
    const char* message;             // before the path, when the message names one
    bool namesPath;
};

void PrintTo(const SaveFailureCase& c, std::ostream* os) {
    *os << c.name;
}

const SaveFailureCase kSaveFailures[] = {
    {"FolderWithoutWritePermission", true, kFolderReadOnly, kOwnerWrites, 0, "Cannot create file ",
     true},
    {"ReadOnlyFile", true, kFolderOwnerWrites, kReadOnly, 0, "Cannot create file ", true},
    {"DiskFullMidWrite", false, kFolderOwnerWrites, kOwnerWrites, 512, "Stream write error", false},
};

class SaveFailureTest : public FaultTest, public testing::WithParamInterface<SaveFailureCase> {
protected:
    void SetUp() override {
        FaultTest::SetUp();
        if (GetParam().unprivileged)
            SKIP_UNLESS_UNPRIVILEGED_DRIVER_RUNS();
        folder_ = PathOf(u"folder"_qs);
        ASSERT_TRUE(QDir(folder_).mkpath(u"."_qs));
    }

    // Puts the earlier file in place and then takes the rights away.
    void PlaceEarlierFile(const QString& path, const QByteArray& bytes) {
        WriteBytes(path, bytes);
        Restrict(path, GetParam().file);
        Restrict(folder_, GetParam().folder);
    }

    DriverOutcome RunCase(QStringList args) const {
        if (GetParam().fileSizeLimit > 0)
            args = QStringList{u"--file-size-limit"_qs, QString::number(GetParam().fileSizeLimit)} +
                   args;
        return GetParam().unprivileged ? RunUnprivileged(args) : RunDriver(args);
    }

    QString folder_;
};

TEST_P(SaveFailureTest, TextSaveReportsAndKeepsEarlierFile) {
    const QString path = folder_ + u"/result.txt"_qs;
    const QByteArray earlier = "Schuka i jozh\r\nthe user's earlier result\r\n";
    PlaceEarlierFile(path, earlier);

    // Far more than the size limit, so the write stops short in the middle.
    const DriverOutcome outcome = RunCase({u"save-text"_qs, path, u"Щука\n"_qs, u"20000"_qs});

    QString expected = QString::fromLatin1(GetParam().message);
    if (GetParam().namesPath)
        expected += NativeAbsolute(path);
    EXPECT_EQ(outcome.output, expected);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(ReadBytes(path), earlier);
    EXPECT_EQ(Entries(folder_), QStringList{u"result.txt"_qs}) << "no partial file is left";
}

TEST_P(SaveFailureTest, SettingsSaveFailsAndKeepsEarlierFile) {
    const QString path = folder_ + u"/Velmorin.reg"_qs;
    const QString earlierPath = PathOf(u"earlier.reg"_qs);
    ASSERT_TRUE(
        SaveSettings(PlainWindowSettings(SettingsVariant('a')), RulesVariant('a'), earlierPath));
    const QByteArray earlier = ReadBytes(earlierPath);
    ASSERT_GT(earlier.size(), 1000);
    PlaceEarlierFile(path, earlier);

    // A size limit below the file's size: the new file cannot be written whole.
    const DriverOutcome outcome = RunCase({u"save-settings"_qs, path, u"b"_qs});

    EXPECT_EQ(outcome.output, u"failed"_qs);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(ReadBytes(path), earlier);
    EXPECT_EQ(Entries(folder_), QStringList{u"Velmorin.reg"_qs}) << "no partial file is left";
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveFailureTest, testing::ValuesIn(kSaveFailures),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(FaultTest, ReadOnlySettingsFileGivesDefaultsAndIsNotOverwritten) {
    SKIP_UNLESS_UNPRIVILEGED_DRIVER_RUNS();
    // The folder is the user's own, so only the file's permission stops a replacing rename.
    const QString folder = PathOf(u"config"_qs);
    ASSERT_TRUE(QDir(folder).mkpath(u"."_qs));
    const QString path = folder + u"/Velmorin.reg"_qs;
    ASSERT_TRUE(SaveSettings(PlainWindowSettings(SettingsVariant('a')), RulesVariant('a'), path));
    const QByteArray stored = ReadBytes(path);
    Restrict(path, kReadOnly);
    Restrict(folder, kFolderOwnerWrites);

    EXPECT_EQ(RunUnprivileged({u"load-settings"_qs, path}).output, u"true defaults"_qs);

    const DriverOutcome save = RunUnprivileged({u"save-settings"_qs, path, u"b"_qs});
    EXPECT_EQ(save.output, u"failed"_qs);
    EXPECT_EQ(ReadBytes(path), stored);
    EXPECT_EQ(Entries(folder), QStringList{u"Velmorin.reg"_qs});
}

QSettings::SettingsMap ParsedFile(const QString& path) {
    QSettings::SettingsMap map;
    ParseRegistryExport(ReadBytes(path), map);
    return map;
}

TEST_F(FaultTest, TwoInstancesClosingTogetherLeaveOneWholeFile) {
    std::array<QSettings::SettingsMap, 2> variants;
    for (const char name : {'a', 'b'}) {
        const QString path = PathOf(QStringLiteral("variant-%1.reg").arg(QChar::fromLatin1(name)));
        ASSERT_TRUE(
            SaveSettings(PlainWindowSettings(SettingsVariant(name)), RulesVariant(name), path));
        variants[name == 'a' ? 0 : 1] = ParsedFile(path);
        ASSERT_EQ(variants[name == 'a' ? 0 : 1].size(),
                  kStoredValueCount + 2); // with SaveFormat and LiveRecode
    }
    ASSERT_NE(variants[0], variants[1]);

    const QString path = PathOf(u"Velmorin.reg"_qs);
    const auto holdsOneVariant = [&] {
        const QSettings::SettingsMap stored = ParsedFile(path);
        return stored == variants[0] || stored == variants[1];
    };
    constexpr int kRounds = 12;
    constexpr auto kSavesPerInstance = "5";
    for (int round = 0; round < kRounds; ++round) {
        std::array<QProcess, 2> instances;
        for (std::size_t i = 0; i < instances.size(); ++i) {
            instances[i].setProcessChannelMode(QProcess::ForwardedErrorChannel);
            instances[i].start(QStringLiteral(MIRAVESK_FAULT_DRIVER),
                               {u"save-settings"_qs, path, i == 0 ? u"a"_qs : u"b"_qs,
                                QString::fromLatin1(kSavesPerInstance)});
        }
        // Whenever the file is there while they save, it is whole.
        int checks = 0;
        while (instances[0].state() != QProcess::NotRunning ||
               instances[1].state() != QProcess::NotRunning) {
            if (QFileInfo::exists(path)) {
                ASSERT_TRUE(holdsOneVariant()) << "round " << round << ", check " << checks;
                ++checks;
            }
            for (QProcess& instance : instances)
                instance.waitForFinished(1);
        }
        for (QProcess& instance : instances) {
            EXPECT_EQ(instance.exitCode(), 0);
            EXPECT_EQ(QString::fromUtf8(instance.readAllStandardOutput()).trimmed(), u"ok"_qs);
        }
        ASSERT_TRUE(holdsOneVariant()) << "round " << round;
    }
    EXPECT_EQ(Entries(dir_.path()),
              (QStringList{u"Velmorin.reg"_qs, u"variant-a.reg"_qs, u"variant-b.reg"_qs}));
}

} // namespace
} // namespace miravesk::faults
