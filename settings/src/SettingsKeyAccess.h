#pragma once

#include <QSettings>
#include <QString>

#include <functional>

namespace miravesk {

// The one place that knows where the settings key lives: the Windows registry for a path under
// HKEY_CURRENT_USER on Windows, a settings file everywhere else. Every part of the settings store
// that differs between systems is in SettingsKeyAccess.cpp, the default path included.

enum class KeyState {
    Absent,   // nothing stored yet
    Unusable, // not to be touched: read-only, unreadable, or not a regular file
    Damaged,  // its stored form holds no readable values at all
    Read,
};

struct StoredKey {
    KeyState state = KeyState::Absent;
    QSettings::SettingsMap values;
};

// Reads every value of the key. Never blocks on a FIFO or a device at the settings path.
StoredKey ReadSettingsKey(const QString& path);

// Hands the stored values to `update` (none when the key is absent or damaged) and writes what it
// leaves as the key's new content in one go. The settings file stays locked meanwhile, so two
// programs saving at once leave the values of one of them; when the lock cannot be had within a
// few seconds the save is given up. False when nothing was written; an unusable key never is.
bool UpdateSettingsKey(const QString& path,
                       const std::function<void(QSettings::SettingsMap&)>& update);

} // namespace miravesk
