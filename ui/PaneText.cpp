#include "PaneText.h"

#include "miravesk/Recoder.h"

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <string_view>

namespace miravesk {

std::int64_t PaneTextLength(const QPlainTextEdit& pane) {
    const QTextDocument* document = pane.document();
    // characterCount includes one separator per block, the last block's included.
    const std::int64_t characters = document->characterCount() - 1;
    const std::int64_t breaks = document->blockCount() - 1;
    return characters + breaks;
}

QString PaneText(const QPlainTextEdit& pane) {
    QString text = pane.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

std::vector<LineSpan> PaneLineSpans(const QPlainTextEdit& pane) {
    const QTextDocument* document = pane.document();
    std::vector<LineSpan> lines;
    lines.reserve(static_cast<std::size_t>(document->blockCount()));
    const bool rows = pane.lineWrapMode() != QPlainTextEdit::NoWrap;
    auto* layout = qobject_cast<QPlainTextDocumentLayout*>(document->documentLayout());
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const qsizetype blockStart = block.position();
        if (!rows || !layout) {
            lines.push_back({blockStart, block.length() - 1});
            continue;
        }
        // The pane lays out only what it shows; lay out the rest at the same width now.
        layout->ensureBlockLayout(block);
        const QTextLayout* textLayout = block.layout();
        const int rowCount = textLayout->lineCount();
        if (rowCount == 0) {
            lines.push_back({blockStart, block.length() - 1});
            continue;
        }
        for (int row = 0; row < rowCount; ++row) {
            const QTextLine line = textLayout->lineAt(row);
            lines.push_back({blockStart + line.textStart(), line.textLength()});
        }
    }
    if (!lines.empty() && lines.back().length == 0)
        lines.pop_back();
    return lines;
}

QString RecodeLinesOf(const QString& raw, const std::vector<LineSpan>& lines,
                      const Recoder& recoder) {
    std::size_t room = 0;
    for (const LineSpan& line : lines)
        room += recoder.BufferSizeFor(static_cast<std::size_t>(line.length)) + 1;
    QString result;
    result.resize(static_cast<qsizetype>(room));
    auto* const begin = reinterpret_cast<char16_t*>(result.data());
    const auto* const source = reinterpret_cast<const char16_t*>(raw.constData());
    char16_t* out = begin;
    for (const LineSpan& line : lines) {
        const std::u16string_view text(source + line.start, static_cast<std::size_t>(line.length));
        out = recoder.RecodeInto(text, out);
        *out++ = u'\n';
    }
    result.resize(out - begin);
    return result;
}

} // namespace miravesk
