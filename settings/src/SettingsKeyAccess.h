#pragma once

#include <QSettings>
#include <QString>

#include <memory>

namespace miravesk {

// The one place that knows where the settings key lives: the Windows registry for a path under
// HKEY_CURRENT_USER on Windows, a settings file everywhere else.

// The key exists and may be both read and written; a key the user may only read counts as absent.
bool SettingsKeyExists(const QString& path);

// Access to the key, created on the first write when absent.
std::unique_ptr<QSettings> OpenSettingsKey(const QString& path);

// A save can be expected to succeed: the key can be written and, for a settings file, its folder
// takes the new file that replaces it.
bool CanReplaceKey(const QSettings& key);

// The key's stored form holds no readable values at all (a damaged or empty settings file).
bool IsDamagedKey(const QSettings& key);

} // namespace miravesk
