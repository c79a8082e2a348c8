#pragma once

#include "miravesk/PlainWindowSettings.h"
#include "miravesk/RegistryExport.h"
#include "miravesk/RuleTable.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <span>
#include <string>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* os) {
    *os << "bytes(" << bytes.toHex(' ').toStdString() << ')';
}

inline void PrintTo(const QVariant& value, std::ostream* os) {
    if (value.typeId() == QMetaType::Int) {
        *os << "int(" << value.toInt() << ')';
    } else if (value.typeId() == QMetaType::QString) {
        *os << "text(" << value.toString().toUtf8().toHex(' ').toStdString() << ')';
    } else if (value.metaType() == QMetaType::fromType<miravesk::RegistryValue>()) {
        const auto stored = value.value<miravesk::RegistryValue>();
        *os << "hex(" << stored.type << "):" << stored.data.toHex(',').toStdString();
    } else {
        *os << "QVariant(" << value.typeName() << ')';
    }
}

inline void PrintTo(const QSettings::SettingsMap& map, std::ostream* os) {
    *os << '{';
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        *os << "\n  " << it.key().toStdString() << ": ";
        PrintTo(it.value(), os);
    }
    *os << "\n}";
}

namespace miravesk {

inline void PrintTo(const WindowSettingsRecord& record, std::ostream* os) {
    *os << "{toolBar " << record.toolBar << ", statusBar " << record.statusBar << ", showHint "
        << record.showHint << ", wordWrap " << record.wordWrap << ", font \""
        << record.fontName.toStdString() << "\" " << record.fontSize << "pt colour "
        << record.fontColor << " style b" << record.fontStyle.bold << " i"
        << record.fontStyle.italic << " u" << record.fontStyle.underline << " s"
        << record.fontStyle.strikeOut << '}';
}

inline QString RuleQString(const RuleTable& table, SlotIndex slot) {
    return QString::fromStdU16String(GetRuleText(table, slot));
}

// Names every slot in which the two tables differ.
inline testing::AssertionResult SameRules(const RuleTable& expected, const RuleTable& actual) {
    std::string differences;
    for (SlotIndex slot = 0; slot < kSlotCount; ++slot) {
        if (GetRuleText(expected, slot) != GetRuleText(actual, slot)) {
            differences += "\n  slot " + std::to_string(slot) + ": expected \"" +
                           RuleQString(expected, slot).toStdString() + "\", got \"" +
                           RuleQString(actual, slot).toStdString() + '"';
        }
    }
    if (differences.empty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "rule tables differ:" << differences;
}

inline QByteArray ReadWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline bool WriteWholeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// Names each case of a parameterised test after its `name` member.
struct CaseName {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& tested) const {
        return std::string(tested.param.name);
    }
};

// A settings file holding the given value lines, one a line.
inline QByteArray StoredFile(std::span<const char* const> valueLines) {
    QByteArray file = "Miravesk Registry Export Version 1\n\n[HKEY_CURRENT_USER\\Velmorin]\n";
    for (const char* line : valueLines)
        file.append(line).append('\n');
    return file;
}
inline QByteArray StoredFile(std::initializer_list<const char*> valueLines) {
    return StoredFile(std::span<const char* const>(valueLines.begin(), valueLines.size()));
}

} // namespace miravesk
