#pragma once

#include <QStringView>

namespace miravesk {

// How well a decoded text fits Russian: the sum, over its non-ASCII and control characters, of
// the log-likelihood of each (letters by their frequency in Russian text, a capital inside a
// lower-case word and symbols costing much more). A wrong single-byte reading of Russian text
// scores far lower than the right one, and more so the longer the text.
//
// Beside it, for each two Russian letters in a row (in any case, ё as е; not in an abbreviation
// in capitals), the log-likelihood of the second after the first in Russian text: a text in another
// language read as Cyrillic (Greek in ISO-8859-7 as KOI8-R, say) may have letters about as frequent
// as Russian's, but its pairs are ones Russian seldom has.
struct LetterScore {
    double total = 0;
    qsizetype counted = 0; // characters that took part
    double pairTotal = 0;
    qsizetype letterPairs = 0;

    double perCharacter() const {
        return counted == 0 ? 0.0 : total / static_cast<double>(counted);
    }
    double perPair() const {
        return letterPairs == 0 ? 0.0 : pairTotal / static_cast<double>(letterPairs);
    }
};

LetterScore ScoreAsRussian(QStringView text);

} // namespace miravesk
