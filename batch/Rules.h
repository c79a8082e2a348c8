#pragma once

#include "miravesk/RuleTable.h"

#include <QString>

#include <optional>
#include <vector>

namespace miravesk::batch {

struct SchemeName {
    QString shortName;
    QString displayName;
};

// The schemes --scheme accepts, in the order --list-schemes shows them.
std::vector<SchemeName> SchemeNames();

std::optional<RuleTable> SchemeRules(const QString& shortName);

// Reads a scheme file as the rules dialog saves it; on failure `error` says why (with the line).
std::optional<RuleTable> ReadRulesFile(const QString& path, QString& error);

// The user's saved rules, read as the window reads them at start; the settings file is only
// read. Without a settings file, the built-in scheme.
RuleTable SavedRules();

} // namespace miravesk::batch
