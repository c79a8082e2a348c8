#pragma once

#include <QString>

#include <cstdint>
#include <vector>

class QPlainTextEdit;

namespace miravesk {

class Recoder;

// The length of a pane's text as the user's files and counts see it: every line break counts as
// two characters (CR and LF). Cheap for texts of any size.
std::int64_t PaneTextLength(const QPlainTextEdit& pane);

// The pane's text with '\n' between lines, exactly as typed (no-break spaces kept).
QString PaneText(const QPlainTextEdit& pane);

// One line of a pane, as a span of the pane's raw text (QTextDocument::toRawText).
struct LineSpan {
    qsizetype start = 0;
    qsizetype length = 0;
};

// The pane's lines: with word wrap on, the rows the pane shows at its present width and font;
// with it off, the hard lines. An empty last line is left out, so an empty pane has none.
std::vector<LineSpan> PaneLineSpans(const QPlainTextEdit& pane);

// Recodes each line of `raw` given by `lines` and ends every result line with '\n'.
QString RecodeLinesOf(const QString& raw, const std::vector<LineSpan>& lines,
                      const Recoder& recoder);

} // namespace miravesk
