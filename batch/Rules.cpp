#include "Rules.h"

#include "miravesk/PlainWindowSettings.h"
#include "miravesk/SchemeFile.h"
#include "miravesk/Schemes.h"
#include "miravesk/SettingsStore.h"

#include <QFile>

#include <variant>

namespace miravesk::batch {

std::optional<RuleTable> SchemeRules(const QString& shortName) {
    const QByteArray name = shortName.toUtf8();
    const Scheme* const scheme =
        FindScheme(std::string_view(name.constData(), std::size_t(name.size())));
    if (!scheme)
        return std::nullopt;
    return MakeSchemeRules(*scheme);
}

std::optional<RuleTable> ReadRulesFile(const QString& path, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return std::nullopt;
    }
    const SchemeFileResult result =
        ParseSchemeFile(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (const auto* fault = std::get_if<SchemeFileError>(&result)) {
        error = QString::fromStdString(fault->message);
        return std::nullopt;
    }
    return std::get<RuleTable>(result);
}

SavedChoice SavedRules() {
    PlainWindowSettings window;
    SavedChoice saved;
    RuleChoices choices;
    LoadSettings(window, saved.rules, MakeDefaultRules(), choices);
    saved.capitalWords = choices.capitalWords;
    return saved;
}

} // namespace miravesk::batch
