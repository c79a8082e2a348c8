#pragma once

#include <QStringView>

namespace miravesk {

// How well a decoded text fits Russian: the sum, over its non-ASCII and control characters, of
// the log-likelihood of each (letters by their frequency in Russian text, a capital inside a
// lower-case word and symbols costing much more). A wrong single-byte reading of Russian text
// scores far lower than the right one, and more so the longer the text.
struct LetterScore {
    double total = 0;
    qsizetype counted = 0; // characters that took part

    double perCharacter() const {
        return counted == 0 ? 0.0 : total / static_cast<double>(counted);
    }
};

LetterScore ScoreAsRussian(QStringView text);

} // namespace miravesk
