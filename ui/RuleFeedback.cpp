#include "RuleFeedback.h"

#include "miravesk/Encodings.h"
#include "miravesk/Recoder.h"
#include "miravesk/RuleChecks.h"

#include <QStringEncoder>

namespace miravesk {
namespace {

QString LetterOf(SlotIndex slot) {
    return QString(QChar(UnicodeLetterOfSlot(slot)));
}

QString Quoted(const QString& text) {
    return u'«' + text + u'»';
}

QString TextOf(const RuleTable& table, SlotIndex slot) {
    return QString::fromStdU16String(GetRuleText(table, slot));
}

// "А", "А и Б", "А, Б и В".
QString LetterList(const std::vector<SlotIndex>& letterSlots) {
    QString list;
    for (std::size_t i = 0; i < letterSlots.size(); ++i) {
        if (i > 0)
            list += i + 1 == letterSlots.size() ? QStringLiteral(" и ") : QStringLiteral(", ");
        list += LetterOf(letterSlots[i]);
    }
    return list;
}

bool FitsWindows1251(const QString& text) {
    QStringEncoder encoder = MakeEncoder(Encoding::Windows1251);
    // encode() converts only when its result is taken.
    const QByteArray encoded = encoder.encode(text);
    return encoder.isValid() && !encoder.hasError();
}

} // namespace

QStringList RuleWarnings(const RuleTable& table) {
    QStringList warnings;
    for (const SharedReplacement& shared : FindSharedReplacements(table)) {
        warnings << QStringLiteral("%1: одна и та же замена %2 — их не различить.")
                        .arg(LetterList(shared.letters),
                             Quoted(QString::fromStdU16String(shared.text)));
    }
    for (const ComposedReplacement& composed : FindComposedReplacements(table)) {
        QStringList letters;
        QStringList texts;
        for (const SlotIndex slot : composed.sequence) {
            letters << LetterOf(slot);
            texts << Quoted(TextOf(table, slot));
        }
        warnings << QStringLiteral("%1 %2 = %3 (%4): %1 не отличить от %5.")
                        .arg(LetterOf(composed.slot), Quoted(TextOf(table, composed.slot)),
                             letters.join(QStringLiteral(" + ")), texts.join(QStringLiteral(" + ")),
                             letters.join(QString()));
    }
    const std::vector<SlotIndex> empty = FindEmptyReplacements(table);
    if (!empty.empty()) {
        warnings << QStringLiteral("Пустая замена у %1 %2: из текста %3.")
                        .arg(empty.size() == 1 ? QStringLiteral("буквы") : QStringLiteral("букв"),
                             LetterList(empty),
                             empty.size() == 1 ? QStringLiteral("она пропадёт")
                                               : QStringLiteral("они пропадут"));
    }
    std::vector<SlotIndex> beyond1251;
    for (SlotIndex slot = 0; slot < kSlotCount; ++slot) {
        if (!FitsWindows1251(TextOf(table, slot)))
            beyond1251.push_back(slot);
    }
    if (!beyond1251.empty()) {
        warnings << QStringLiteral("В заменах %1 есть символы, которых нет в Windows-1251: "
                                   "результат будет сохранён в UTF-8.")
                        .arg(LetterList(beyond1251));
    }
    return warnings;
}

QString PreviewSample() {
    return QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю.");
}

QString PreviewRecode(const QString& sample, const RuleTable& table, bool capitalWords) {
    return QString::fromStdU16String(
        RecodeLine(sample.toStdU16String(), table, RecodeOptions{.capitalWords = capitalWords}));
}

} // namespace miravesk
