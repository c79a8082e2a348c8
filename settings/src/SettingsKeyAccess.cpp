#include "SettingsKeyAccess.h"

#include "miravesk/AtomicFile.h"
#include "miravesk/FileSystemCalls.h"
#include "miravesk/RegistryExport.h"
#include "miravesk/SettingsStore.h"
#include "miravesk/SettingsValueNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

namespace miravesk {
namespace {

// Closing the window waits at most this long for another program's save to end.
constexpr int kLockWaitMs = 2000;

#ifdef Q_OS_WIN
bool IsRegistryPath(const QString& path) {
    return path.startsWith(QString(kSettingsRootName) + QLatin1Char('\\'), Qt::CaseInsensitive);
}

bool RegistryKeyExists(const QString& path) {
    const qsizetype split = path.lastIndexOf(u'\\');
    const QSettings parent(path.left(split), QSettings::NativeFormat);
    // isWritable() opens the key for writing, so ask only once it is known to exist.
    return parent.childGroups().contains(path.mid(split + 1), Qt::CaseInsensitive) &&
           QSettings(path, QSettings::NativeFormat).isWritable();
}

QSettings::SettingsMap AllValues(const QSettings& key) {
    QSettings::SettingsMap values;
    for (const QString& name : key.childKeys())
        values.insert(name, key.value(name));
    return values;
}

StoredKey ReadRegistryKey(const QString& path) {
    if (!RegistryKeyExists(path))
        return {};
    // The native registry format keeps REG_DWORD and REG_SZ; other types come back as Qt
    // converts them, which the reading rules then refuse.
    const QSettings key(path, QSettings::NativeFormat);
    if (key.status() != QSettings::NoError)
        return {};
    return {KeyState::Read, AllValues(key)};
}

bool UpdateRegistryKey(const QString& path,
                       const std::function<void(QSettings::SettingsMap&)>& update) {
    QSettings key(path, QSettings::NativeFormat);
    if (key.status() != QSettings::NoError || !key.isWritable())
        return false;
    QSettings::SettingsMap values = AllValues(key);
    update(values);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        key.setValue(it.key(), it.value());
    key.sync();
    return key.status() == QSettings::NoError;
}
#endif

// Named after the file a save replaces, so that saves through two links to one file exclude each
// other.
QString LockPath(const QString& path) {
    return AtomicFile::ReplacedPath(path) + QStringLiteral(".lock");
}

// QLockFile reads a lock it finds to judge whether it is stale, which would block on a FIFO, and
// its wait without end loops for ever on a folder. It removes a stale lock under a second lock,
// `.rmlock`, judged the same way. So anything but a regular file in either place, and any wait
// longer than `waitMs`, gives the lock up.
bool TryLock(QLockFile& lock, const QString& lockPath, int waitMs) {
    for (const QString& path : {lockPath, lockPath + QStringLiteral(".rmlock")}) {
        if (KindOfPath(path, LinkHandling::DoNotFollow) == PathKind::Other)
            return false;
    }
    return lock.tryLock(waitMs);
}

StoredKey ReadSettingsFile(const QString& path) {
    switch (KindOfPath(path)) {
    case PathKind::Missing:
        return {};
    case PathKind::Other:
        return {KeyState::Unusable, {}};
    case PathKind::RegularFile:
        break;
    }
    // A file the user may only read is kept as it is, so it counts as absent.
    const QFileInfo info(path);
    QFile file(path);
    if (!info.isReadable() || !info.isWritable() || !OpenRegularFileForReading(file))
        return {KeyState::Unusable, {}};
    // Reading one byte past the limit is enough to tell an oversized file.
    const QByteArray bytes = file.read(kMaxRegistryExportBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return {KeyState::Unusable, {}};
    StoredKey key{KeyState::Read, {}};
    if (!ParseRegistryExport(bytes, key.values) || !LeavesRoomToSave(key.values))
        return {KeyState::Damaged, {}};
    return key;
}

bool WriteSettingsFile(const QString& path, const QSettings::SettingsMap& values) {
    if (!LeavesRoomToSave(values))
        return false;
    const std::optional<QByteArray> bytes = WriteRegistryExport(values);
    AtomicFile file(path);
    return bytes && file.Open() && file.Write(*bytes) && file.Commit();
}

bool UpdateSettingsFile(const QString& path,
                        const std::function<void(QSettings::SettingsMap&)>& update) {
    if (KindOfPath(path) == PathKind::Other)
        return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QLockFile lock(LockPath(path));
    if (!TryLock(lock, LockPath(path), kLockWaitMs))
        return false;
    StoredKey key = ReadSettingsFile(path);
    if (key.state == KeyState::Unusable)
        return false;
    update(key.values);
    return WriteSettingsFile(path, key.values);
}

} // namespace

QString DefaultSettingsPath() {
#ifdef Q_OS_WIN
    return QString(kSettingsKeyPath);
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' +
           kSettingsKeyName + QStringLiteral(".reg");
#endif
}

StoredKey ReadSettingsKey(const QString& path) {
#ifdef Q_OS_WIN
    if (IsRegistryPath(path))
        return ReadRegistryKey(path);
#endif
    return ReadSettingsFile(path);
}

bool UpdateSettingsKey(const QString& path,
                       const std::function<void(QSettings::SettingsMap&)>& update) {
#ifdef Q_OS_WIN
    if (IsRegistryPath(path))
        return UpdateRegistryKey(path, update);
#endif
    return UpdateSettingsFile(path, update);
}

void RemoveSettingsLeftovers(const QString& path) {
#ifdef Q_OS_WIN
    if (IsRegistryPath(path))
        return;
#endif
    if (!QFileInfo(path).absoluteDir().exists())
        return;
    QLockFile lock(LockPath(path));
    if (TryLock(lock, LockPath(path), 0))
        AtomicFile::RemoveLeftovers(path);
}

} // namespace miravesk
