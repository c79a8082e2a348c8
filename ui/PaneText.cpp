#include "PaneText.h"

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace miravesk {
namespace {

std::u16string_view UnitsOf(const QString& text) {
    return {QStringView(text).utf16(), static_cast<std::size_t>(text.size())};
}

} // namespace

std::int64_t PaneTextLength(const QPlainTextEdit& pane) {
    const QTextDocument* document = pane.document();
    // characterCount includes one separator per block, the last block's included.
    const std::int64_t characters = document->characterCount() - 1;
    const std::int64_t breaks = document->blockCount() - 1;
    return characters + breaks;
}

QString PaneText(const QPlainTextEdit& pane) {
    return WithLineFeeds(pane.document()->toRawText());
}

QString WithLineFeeds(QString raw) {
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return raw;
}

void ReplacePaneText(QPlainTextEdit& pane, const QString& text) {
    QTextCursor cursor(pane.document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    cursor.endEditBlock();
    pane.moveCursor(QTextCursor::Start);
}

std::vector<LineSpan> PaneRowSpans(const QPlainTextEdit& pane) {
    return *PaneRowSpans(pane, [](int) { return true; });
}

std::optional<std::vector<LineSpan>>
PaneRowSpans(const QPlainTextEdit& pane, const std::function<bool(int permille)>& keepGoing) {
    // How much is laid out between two questions: a few milliseconds' work.
    constexpr int kSliceCharacters = 32 * 1024;
    const QTextDocument* document = pane.document();
    std::vector<LineSpan> rows;
    rows.reserve(static_cast<std::size_t>(document->blockCount()));
    auto* layout = qobject_cast<QPlainTextDocumentLayout*>(document->documentLayout());
    // Each block laid out that grows the document tells the pane, which then measures its
    // scroll bars again: a tenth of the work. The pane hears of the new size once a slice.
    std::optional<QSignalBlocker> quiet;
    QSizeF toldSize = layout ? layout->documentSize() : QSizeF();
    const auto tellSize = [&] {
        quiet.reset();
        if (layout && layout->documentSize() != toldSize) {
            toldSize = layout->documentSize();
            emit layout->documentSizeChanged(toldSize);
        }
    };
    const auto total = std::max<qint64>(1, document->characterCount());
    const auto width = [&] { return pane.viewport()->width(); };
    int startWidth = width();
    int sliced = 0;
    std::size_t blockStart = 0; // the block's position, counted on rather than looked up
    for (QTextBlock block = document->begin(); block.isValid();
         blockStart += static_cast<std::size_t>(block.length()), block = block.next()) {
        if (sliced >= kSliceCharacters) {
            sliced = 0;
            tellSize();
            if (!keepGoing(static_cast<int>(static_cast<qint64>(blockStart) * 1000 / total)))
                return std::nullopt;
            if (width() != startWidth) {
                startWidth = width();
                rows.clear();
                block = document->begin();
                blockStart = 0;
            }
        }
        if (!quiet)
            quiet.emplace(layout);
        sliced += block.length();
        const QTextLayout* textLayout = nullptr;
        if (layout) {
            // The pane lays out only what it shows; lay out the rest at the same width now.
            layout->ensureBlockLayout(block);
            textLayout = block.layout();
        }
        const int rowCount = textLayout ? textLayout->lineCount() : 0;
        if (rowCount == 0) {
            rows.push_back({blockStart, static_cast<std::size_t>(block.length() - 1)});
            continue;
        }
        for (int row = 0; row < rowCount; ++row) {
            const QTextLine line = textLayout->lineAt(row);
            rows.push_back({blockStart + static_cast<std::size_t>(line.textStart()),
                            static_cast<std::size_t>(line.textLength())});
        }
    }
    tellSize();
    if (!rows.empty() && rows.back().length == 0)
        rows.pop_back();
    if (!keepGoing(1000))
        return std::nullopt;
    return rows;
}

namespace {

// The lines that Recode takes, with word wrap on the rows the pane shows, with it off its hard
// lines, handed to `transform` with the text they are spans of.
template <typename Transform>
QString TransformPaneLines(const QPlainTextEdit& pane, Transform transform) {
    const bool wrapped = pane.lineWrapMode() != QPlainTextEdit::NoWrap;
    const QString text = wrapped ? pane.document()->toRawText() : PaneText(pane);
    const std::vector<LineSpan> lines = wrapped ? PaneRowSpans(pane) : HardLineSpans(UnitsOf(text));
    return QString::fromStdU16String(transform(UnitsOf(text), lines));
}

} // namespace

QString RecodePaneText(const QPlainTextEdit& pane, const Recoder& recoder) {
    return TransformPaneLines(pane,
                              [&](std::u16string_view text, const std::vector<LineSpan>& lines) {
                                  return RecodeLineSpans(text, lines, recoder);
                              });
}

QString ReversePaneText(const QPlainTextEdit& pane, ReverseRecoder& recoder,
                        std::vector<GuessedWord>& guesses) {
    return TransformPaneLines(pane,
                              [&](std::u16string_view text, const std::vector<LineSpan>& lines) {
                                  return ReverseLineSpans(text, lines, recoder, &guesses);
                              });
}

} // namespace miravesk
