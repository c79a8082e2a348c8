#include "SettingsKeyAccess.h"

#include "miravesk/RegistryExport.h"

#include <QFileInfo>
#include <QTemporaryFile>

#ifdef Q_OS_WIN
#include "miravesk/SettingsValueNames.h"
#endif

namespace miravesk {

#ifdef Q_OS_WIN
namespace {

bool IsRegistryPath(const QString& path) {
    return path.startsWith(QString(kSettingsRootName) + QLatin1Char('\\'), Qt::CaseInsensitive);
}

} // namespace
#endif

bool SettingsKeyExists(const QString& path) {
#ifdef Q_OS_WIN
    if (IsRegistryPath(path)) {
        const qsizetype split = path.lastIndexOf(u'\\');
        const QSettings parent(path.left(split), QSettings::NativeFormat);
        // isWritable() opens the key for writing, so ask only once it is known to exist.
        return parent.childGroups().contains(path.mid(split + 1), Qt::CaseInsensitive) &&
               QSettings(path, QSettings::NativeFormat).isWritable();
    }
#endif
    const QFileInfo info(path);
    return info.isFile() && info.isReadable() && info.isWritable();
}

std::unique_ptr<QSettings> OpenSettingsKey(const QString& path) {
#ifdef Q_OS_WIN
    // The native registry format keeps REG_DWORD and REG_SZ; other types come back as Qt
    // converts them, which the reading rules then refuse.
    if (IsRegistryPath(path))
        return std::make_unique<QSettings>(path, QSettings::NativeFormat);
#endif
    return std::make_unique<QSettings>(path, RegistryExportFormat());
}

bool CanReplaceKey(const QSettings& key) {
    if (!key.isWritable())
        return false;
    if (key.format() == QSettings::NativeFormat)
        return true;
    // A writable file in a folder that takes no new files still cannot be replaced, since the new
    // file and the lock file are made beside it.
    QTemporaryFile probe(QFileInfo(key.fileName()).absolutePath() +
                         QStringLiteral("/.Velmorin-XXXXXX"));
    return probe.open();
}

bool IsDamagedKey(const QSettings& key) {
    if (key.format() == QSettings::NativeFormat)
        return false;
    // QSettings hands an empty file to no reader; it lacks even the header, so it is damaged too.
    return key.contains(DamagedFileMarker()) || QFileInfo(key.fileName()).size() == 0;
}

} // namespace miravesk
