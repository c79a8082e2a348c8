#include "Rules.h"

#include "miravesk/PlainWindowSettings.h"
#include "miravesk/SettingsStore.h"

#include <QFile>
#include <QStringDecoder>

namespace miravesk::batch {

std::vector<SchemeName> SchemeNames() {
    return {{QStringLiteral("default"), QStringLiteral("Built-in scheme")}};
}

std::optional<RuleTable> SchemeRules(const QString& shortName) {
    if (shortName == QLatin1StringView("default"))
        return MakeDefaultRules();
    return std::nullopt;
}

std::optional<RuleTable> ReadRulesFile(const QString& path, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (!bytes.isValidUtf8()) {
        error = QStringLiteral("not valid UTF-8");
        return std::nullopt;
    }
    RuleTable table = MakeDefaultRules();
    const QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    for (qsizetype index = 0; index < lines.size(); ++index) {
        QString line = lines[index];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(u'#'))
            continue;
        const std::optional<SlotIndex> slot =
            line.size() >= 2 && line[1] == u'=' ? SlotOfUnicode(line[0].unicode()) : std::nullopt;
        const QString text = line.mid(2);
        if (!slot || text.toUcs4().size() > qsizetype{kRuleMaxChars}) {
            error = QStringLiteral("line %1: not a letter and its replacement").arg(index + 1);
            return std::nullopt;
        }
        SetRuleText(table, *slot,
                    std::u16string_view(QStringView(text).utf16(), std::size_t(text.size())));
    }
    return table;
}

RuleTable SavedRules() {
    PlainWindowSettings window;
    RuleTable active;
    LoadSettings(window, active, MakeDefaultRules());
    return active;
}

} // namespace miravesk::batch
