#include "Messages.h"

#include <QLocale>
#include <QStringList>
#include <QTranslator>

namespace miravesk::batch {
namespace {

// The commonest file errors as Qt and the C library word them (Qt under the context QIODevice,
// which its own translations use), for the reasons that reach the user as they are.
[[maybe_unused]] constexpr const char* kSystemFileErrors[] = {
    QT_TRANSLATE_NOOP("QIODevice", "No such file or directory"),
    QT_TRANSLATE_NOOP("QIODevice", "Permission denied"),
    QT_TRANSLATE_NOOP("QIODevice", "Too many open files"),
    QT_TRANSLATE_NOOP("QIODevice", "No space left on device"),
    QT_TRANSLATE_NOOP("QIODevice", "file to open is a directory"),
    QT_TRANSLATE_NOOP("QIODevice", "Is a directory"),
    QT_TRANSLATE_NOOP("QIODevice", "Input/output error"),
    QT_TRANSLATE_NOOP("QIODevice", "Broken pipe"),
};

QTranslator& Translator() {
    static QTranslator translator;
    return translator;
}

bool IsCLocale(const QString& locale) {
    return locale == u"C" || locale == u"POSIX" || locale.startsWith(u"C.");
}

// The user's languages, first choice first, as the C library's message catalogues take them:
// LANGUAGE (unless the locale is C), then LC_ALL, LC_MESSAGES or LANG. Where none is set (as on
// Windows), the system's languages.
QStringList UserLanguages() {
    QString locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = qEnvironmentVariable(name);
        if (!locale.isEmpty())
            break;
    }
    const QString languages = qEnvironmentVariable("LANGUAGE");
    if (locale.isEmpty() && languages.isEmpty())
        return QLocale::system().uiLanguages();
    if (locale.isEmpty() || IsCLocale(locale))
        return {};
    QStringList list = languages.split(u':', Qt::SkipEmptyParts);
    list.append(locale);
    return list;
}

bool RussianWanted() {
    for (const QString& language : UserLanguages()) {
        if (language.startsWith(u"ru"))
            return true;
        if (language.startsWith(u"en") || IsCLocale(language))
            return false;
    }
    return false;
}

} // namespace

void ChooseMessageLanguage() {
    if (RussianWanted())
        (void)Translator().load(QStringLiteral(":/i18n/miravesk-recode_ru.qm"));
}

QString translate(const char* context, const char* sourceText) {
    const QString translated = Translator().translate(context, sourceText);
    return translated.isEmpty() ? QString::fromUtf8(sourceText) : translated;
}

QString TranslateSystemText(const QString& text) {
    const QString translated = Translator().translate("QIODevice", text.toUtf8().constData());
    return translated.isEmpty() ? text : translated;
}

} // namespace miravesk::batch
