#include "LatinReading.h"

#include "LongWork.h"
#include "PaneWork.h"

#include "miravesk/SpellingDictionaries.h"

#include <memory>
#include <string>
#include <string_view>

namespace miravesk {
namespace {

// How much of a line is read between two looks at the user's cancel: a long line goes in pieces
// that end between words, which read back as the whole line does.
constexpr std::size_t kPieceUnits = 16 * 1024;

// ReverseLineSpans with the progress reported and a cancel looked at after every line and piece;
// false once cancelled.
bool ReadLines(std::u16string_view text, const std::vector<LineSpan>& lines,
               ReverseRecoder& recoder, std::u16string& out, std::vector<GuessedWord>& guesses,
               WorkProgress& progress) {
    out.reserve(text.size() + text.size() / 8);
    const auto total = static_cast<std::int64_t>(text.size());
    for (const LineSpan& line : lines) {
        std::u16string_view rest = text.substr(line.start, line.length);
        while (rest.size() > kPieceUnits) {
            const std::size_t cut = recoder.LastWordBreak(rest.substr(0, kPieceUnits));
            if (cut == 0)
                break; // a single word that long is read whole
            recoder.AppendLine(rest.substr(0, cut), out, &guesses);
            rest.remove_prefix(cut);
            if (progress.Cancelled())
                return false;
            progress.Report(rest.data() - text.data(), total);
        }
        recoder.AppendLine(rest, out, &guesses);
        out.push_back(u'\n');
        if (progress.Cancelled())
            return false;
        progress.Report(static_cast<std::int64_t>(line.start + line.length), total);
    }
    return true;
}

} // namespace

ReverseDictionaries LatinReadingDictionaries() {
    static const std::unique_ptr<SpellingDictionary> russian = LoadSpellingDictionary("ru_RU");
    static const std::unique_ptr<SpellingDictionary> english = LoadSpellingDictionary("en_US");
    return {russian.get(), english.get()};
}

ReverseRecoder& LatinReading::RecoderFor(const RecodingRules& rules) {
    if (!recoder_ || rules_ != rules) {
        recoder_ = std::make_unique<ReverseRecoder>(rules, LatinReadingDictionaries());
        rules_ = rules;
    }
    return *recoder_;
}

std::optional<LatinReading::Result>
LatinReading::ReadUnder(LongWork& work, const QPlainTextEdit& pane, const KnownPaneText& known,
                        const RecodingRules& rules, int toPercent) {
    // Reading back is most of the work, even where a wrapped pane's rows are laid out first.
    std::optional<PaneLines> pieces =
        PaneLinesUnder(work, pane, known, toPercent / 20, toPercent * 2 / 5);
    if (!pieces)
        return std::nullopt;
    Result result;
    const bool done = work.RunInWorker(
        [&](WorkProgress& progress) {
            ReverseRecoder& recoder = RecoderFor(rules);
            const std::u16string_view units(QStringView(pieces->text).utf16(),
                                            static_cast<std::size_t>(pieces->text.size()));
            std::u16string read;
            if (!ReadLines(units, pieces->TakeLines(), recoder, read, result.guesses, progress))
                return;
            result.text = QString::fromStdU16String(read);
            result.holdsItsLineBreaks = HoldsItsLineBreaks(result.text);
            result.withoutDictionary = LatinReadingDictionaries().russian == nullptr;
        },
        pieces->percent, toPercent);
    if (!done)
        return std::nullopt;
    return result;
}

} // namespace miravesk
