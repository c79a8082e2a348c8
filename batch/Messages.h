#pragma once

#include <QString>

namespace miravesk::batch {

// Chooses the language of the messages, once, before the first one: Russian when the user's
// language is Russian, otherwise English, the texts as the source writes them.
void ChooseMessageLanguage();

// A text in the chosen language. Every text is written as translate("miravesk-recode", "English
// text"), or with the context "miravesk-recode --help" for the help, so that lupdate finds it; the
// program runs without a QCoreApplication, which QCoreApplication::translate would need.
QString translate(const char* context, const char* sourceText);

// A file error as Qt or the C library words it ("No such file or directory") in the chosen
// language; one it does not know stays as it is.
QString TranslateSystemText(const QString& text);

} // namespace miravesk::batch
