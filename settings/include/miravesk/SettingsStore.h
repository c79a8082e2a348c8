#pragma once

#include "miravesk/RuleTable.h"
#include "miravesk/WindowSettings.h"

#include <QString>

namespace miravesk {

// The per-user settings file (on Windows the registry key HKEY_CURRENT_USER\Velmorin).
QString DefaultSettingsPath();

// Fills `active` from the stored settings (or from `defaults` when nothing is stored) and applies
// the stored view and font settings to `window`. Never throws; false when a failure ended it.
bool LoadSettings(WindowSettings& window, RuleTable& active, const RuleTable& defaults,
                  const QString& path = DefaultSettingsPath());

// Writes all 79 values. Never throws; false when nothing was written (the old file stays whole).
bool SaveSettings(const WindowSettings& window, const RuleTable& active,
                  const QString& path = DefaultSettingsPath());

} // namespace miravesk
