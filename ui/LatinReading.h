#pragma once

#include "miravesk/ContextRules.h"
#include "miravesk/ReverseRecoder.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QPlainTextEdit;

namespace miravesk {

class KnownPaneText;
class LongWork;

// The dictionaries that choose among the readings of a word, loaded at the first need and kept
// for the life of the process.
ReverseDictionaries LatinReadingDictionaries();

// What the "Из латиницы" command needs beside the window: a reverse recoder kept while the rules
// stay the same, so that the words it has read are remembered from one run to the next.
class LatinReading {
public:
    struct Result {
        QString text;
        std::vector<GuessedWord> guesses;
        bool withoutDictionary = false;  // no Russian dictionary is installed
        bool holdsItsLineBreaks = false; // HoldsItsLineBreaks of the text
    };

    // The pane's text read back by these rules, context rules included, by the lines Recode
    // takes (see PaneLinesUnder). The dictionaries are loaded and the text read on a worker
    // thread, the bar going up to toPercent; nothing once the user has cancelled. Words read
    // before a cancel stay remembered: they read the same next time.
    std::optional<Result> ReadUnder(LongWork& work, const QPlainTextEdit& pane,
                                    const KnownPaneText& known, const RecodingRules& rules,
                                    int toPercent);

private:
    // The recoder for these rules, the dictionaries loaded first where they are not yet.
    ReverseRecoder& RecoderFor(const RecodingRules& rules);

    std::optional<RecodingRules> rules_;
    std::unique_ptr<ReverseRecoder> recoder_;
};

} // namespace miravesk
