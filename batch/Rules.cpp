#include "Rules.h"

#include "Messages.h"

#include "miravesk/PlainWindowSettings.h"
#include "miravesk/SchemeFileReading.h"
#include "miravesk/Schemes.h"
#include "miravesk/SettingsStore.h"

namespace miravesk::batch {
namespace {

QString FromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

// A fault of a scheme file in the messages' language; the window words it in Russian itself.
QString SchemeFileFaultText(const SchemeFileError& error) {
    const QString subject = FromUtf8(error.subject);
    QString what;
    switch (error.fault) {
    case SchemeFileFault::NotUtf8:
        what = translate("miravesk-recode", "the text is not UTF-8; save the file in UTF-8");
        break;
    case SchemeFileFault::NotLetterLine:
        what = translate("miravesk-recode",
                         "expected a line of the form \"letter=replacement\", such as \"Щ=Shch\"");
        break;
    case SchemeFileFault::NotRussianLetter:
        what = translate("miravesk-recode",
                         "\"%1\" is not a Russian letter; left of \"=\" stands one letter from А "
                         "to Я (or а to я)")
                   .arg(subject);
        break;
    case SchemeFileFault::LetterGivenTwice:
        what = translate("miravesk-recode", "the letter \"%1\" is already given on line %2")
                   .arg(subject)
                   .arg(error.earlierLine);
        break;
    case SchemeFileFault::CarriageReturn:
        what = translate("miravesk-recode",
                         "the replacement of the letter \"%1\" holds a carriage return (CR); a "
                         "replacement must fit on one line")
                   .arg(subject);
        break;
    case SchemeFileFault::ReplacementTooLong:
        what = translate("miravesk-recode",
                         "the replacement of the letter \"%1\" is longer than five characters: "
                         "\"%2\"")
                   .arg(subject, FromUtf8(error.text));
        break;
    case SchemeFileFault::RuleTextTooLong:
        what = translate("miravesk-recode",
                         "the replacement in the rule \"%1\" is longer than five characters: "
                         "\"%2\"")
                   .arg(subject, FromUtf8(error.text));
        break;
    case SchemeFileFault::EndingNotTwoLetters:
        what = translate("miravesk-recode",
                         "the ending \"%1\" is not two Russian letters; a rule is written as "
                         "\"е после аеиоуэюяъь, в начале слова=ye\", \"ь перед аоу=y\", "
                         "\"й в конце слова=i\" or \"-ий=y\"")
                   .arg(subject);
        break;
    case SchemeFileFault::RuleNotRussianLetter:
        what = translate("miravesk-recode", "\"%1\" in the rule \"%2\" is not a Russian letter")
                   .arg(FromUtf8(error.text), subject);
        break;
    case SchemeFileFault::UnknownRule:
        what = translate("miravesk-recode",
                         "the rule \"%1\" is not understood; a rule is written as \"е после "
                         "аеиоуэюяъь, в начале слова=ye\", \"ь перед аоу=y\", \"й в конце "
                         "слова=i\" or \"-ий=y\"")
                   .arg(subject);
        break;
    case SchemeFileFault::RuleLooksBothWays:
        what = translate("miravesk-recode",
                         "the rule \"%1\" looks both at the letter before and at the letter "
                         "after; a rule looks at one of them only")
                   .arg(subject);
        break;
    }
    return translate("miravesk-recode", "line %1: %2").arg(QString::number(error.line), what);
}

} // namespace

std::optional<RecodingRules> SchemeRules(const QString& shortName) {
    const QByteArray name = shortName.toUtf8();
    const Scheme* const scheme =
        FindScheme(std::string_view(name.constData(), std::size_t(name.size())));
    if (!scheme)
        return std::nullopt;
    return MakeSchemeRecodingRules(*scheme);
}

std::optional<RecodingRules> ReadRulesFile(const QString& path, QString& error) {
    SchemeFileRead read = ReadSchemeFile(path);
    switch (read.outcome) {
    case SchemeFileRead::Outcome::Loaded:
        return read.rules;
    case SchemeFileRead::Outcome::Missing:
        error = translate("miravesk-recode", "No such file or directory");
        break;
    case SchemeFileRead::Outcome::NotRegularFile:
        error = translate("miravesk-recode", "not a regular file");
        break;
    case SchemeFileRead::Outcome::CannotOpen:
        error = translate("miravesk-recode", "cannot be opened for reading");
        break;
    case SchemeFileRead::Outcome::TooLarge:
        error = translate("miravesk-recode", "not a scheme file: larger than 64 KiB");
        break;
    case SchemeFileRead::Outcome::CannotRead:
        error = translate("miravesk-recode", "read error");
        break;
    case SchemeFileRead::Outcome::Faulty:
        error = SchemeFileFaultText(read.fault);
        break;
    }
    return std::nullopt;
}

SavedChoice SavedRules() {
    PlainWindowSettings window;
    SavedChoice saved;
    RuleChoices choices;
    LoadSettings(window, saved.rules, MakeDefaultRules(), choices);
    saved.capitalWords = choices.capitalWords;
    saved.context = std::move(choices.context);
    return saved;
}

} // namespace miravesk::batch
