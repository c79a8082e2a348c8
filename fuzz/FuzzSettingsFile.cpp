// The settings file: its reader and writer on their own, and the store's load and save rules on
// a file holding the input.

#include "FuzzCheck.h"
#include "miravesk/PlainWindowSettings.h"
#include "miravesk/RegistryExport.h"
#include "miravesk/RuleTable.h"
#include "miravesk/SettingsStore.h"
#include "miravesk/SettingsValueNames.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

using miravesk::kSlotCount;
using miravesk::SlotIndex;

void CheckWriterRoundTrip(const QSettings::SettingsMap& parsed) {
    // Whatever the reader takes, the writer can write back, so that one odd value never stops
    // the settings from being saved again.
    const std::optional<QByteArray> written = miravesk::WriteRegistryExport(parsed);
    FUZZ_CHECK(written.has_value());
    QSettings::SettingsMap reread;
    FUZZ_CHECK(miravesk::ParseRegistryExport(*written, reread));
    FUZZ_CHECK(reread == parsed);
    FUZZ_CHECK(miravesk::WriteRegistryExport(reread) == written);
}

// Every save syncs the file to disk; in memory that costs nothing, on a disk it would slow the
// fuzzer down a hundredfold.
QString ScratchFolderTemplate() {
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    const QString base =
        memory.isDir() && memory.isWritable() ? memory.filePath() : QDir::tempPath();
    return base + QStringLiteral("/miravesk-fuzz-XXXXXX");
}

const QTemporaryDir& ScratchFolder() {
    static const QTemporaryDir folder(ScratchFolderTemplate());
    FUZZ_CHECK(folder.isValid());
    return folder;
}

// A new name for every input, so that no input meets the file, lock file or temporary files of
// the one before. Nothing is cached between inputs: the store reads the file itself on every
// load and saves it through the program's atomic writer, with no QSettings object in between.
QString FreshSettingsPath() {
    static std::uint64_t count = 0;
    return ScratchFolder().filePath(QStringLiteral("settings-%1.reg").arg(++count));
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QSettings::SettingsMap ParseFile(const QString& path) {
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    QSettings::SettingsMap map;
    FUZZ_CHECK(miravesk::ParseRegistryExport(file.readAll(), map));
    return map;
}

void CheckStoreRoundTrip(const QByteArray& bytes,
                         const std::optional<QSettings::SettingsMap>& parsed) {
    const QString path = FreshSettingsPath();
    FUZZ_CHECK(WriteFile(path, bytes));

    const miravesk::RuleTable defaults = miravesk::MakeDefaultRules();
    miravesk::PlainWindowSettings window;
    miravesk::RuleTable active;
    const bool loaded = miravesk::LoadSettings(window, active, defaults, path);
    if (!parsed) {
        // A damaged file changes nothing.
        FUZZ_CHECK(!loaded);
        FUZZ_CHECK(active == defaults);
        FUZZ_CHECK(window.record == miravesk::WindowSettingsRecord{});
    }
    // A replacement differs from its default only when the file holds one for it.
    for (SlotIndex slot = 0; slot < kSlotCount; ++slot) {
        const std::size_t at = static_cast<std::size_t>(slot);
        if (active.texts[at] != defaults.texts[at])
            FUZZ_CHECK(parsed && parsed->contains(miravesk::LetterValueName(slot)));
    }

    // Saving what was loaded works, keeps the values of other names and reads back the same.
    // (A damaged file is replaced whole; the unit tests show that, and skipping it here keeps
    // the fuzzer fast on the many inputs that do not parse.)
    if (!parsed) {
        QFile::remove(path);
        return;
    }
    FUZZ_CHECK(miravesk::SaveSettings(window, active, path));
    const QSettings::SettingsMap saved = ParseFile(path);
    for (const QString& name : miravesk::StoredValueNamesInWritingOrder())
        FUZZ_CHECK(saved.contains(name));
    for (auto it = parsed->cbegin(); it != parsed->cend(); ++it) {
        if (!miravesk::StoredValueNamesInWritingOrder().contains(it.key()))
            FUZZ_CHECK(saved.value(it.key()) == it.value());
    }
    miravesk::PlainWindowSettings reloadedWindow;
    miravesk::RuleTable reloaded;
    FUZZ_CHECK(miravesk::LoadSettings(reloadedWindow, reloaded, defaults, path));
    FUZZ_CHECK(reloaded == active);
    FUZZ_CHECK(reloadedWindow.record == window.record);
    QFile::remove(path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QSettings::SettingsMap map;
    std::optional<QSettings::SettingsMap> parsed;
    if (miravesk::ParseRegistryExport(bytes, map)) {
        CheckWriterRoundTrip(map);
        parsed = map;
    } else {
        FUZZ_CHECK(map.isEmpty());
    }
    CheckStoreRoundTrip(bytes, parsed);
    return 0;
}
