#include "PaneWork.h"

#include "Leftovers.h"
#include "LongWork.h"
#include "PaneText.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <span>

namespace miravesk {
namespace {

// Slices of a few milliseconds each: characters put into a pane, taken out of it or copied. A
// slice put in is copied first, small enough for the allocator to take from memory it holds.
constexpr qsizetype kInsertSlice = 48 * 1024;
constexpr int kRemoveSlice = 128 * 1024;
constexpr int kReadSlice = 256 * 1024;

int Between(int from, int to, qint64 done, qint64 total) {
    return total > 0 ? from + static_cast<int>((to - from) * done / total) : to;
}

// The end of the slice of `text` that starts at `from`: after the first line break at least
// kInsertSlice characters on, so that no slice splits a CR LF or a surrogate pair, and a slice
// put at the end of a pane always starts a line of its own; the text's end when no break follows.
qsizetype SliceEnd(const QString& text, qsizetype from) {
    if (text.size() - from <= kInsertSlice)
        return text.size();
    for (qsizetype at = from + kInsertSlice; at < text.size(); ++at) {
        const char16_t unit = text[at].unicode();
        if (unit == u'\n' || unit == QChar::ParagraphSeparator)
            return at + 1;
    }
    return text.size();
}

} // namespace

KnownPaneText::KnownPaneText(QPlainTextEdit& pane) : QObject(&pane) {
    connect(pane.document(), &QTextDocument::contentsChange, this, [this] { text_.reset(); });
}

void KnownPaneText::Remember(const QString& text, bool holdsItsLineBreaks) {
    if (holdsItsLineBreaks)
        text_ = text;
    else
        text_.reset();
}

bool HoldsItsLineBreaks(QStringView text) {
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        const char16_t unit = c.unicode();
        return unit == u'\r' || unit == QChar::ParagraphSeparator || unit == 0xFDD0 ||
               unit == 0xFDD1;
    });
}

std::optional<QString> PaneTextUnder(LongWork& work, const QPlainTextEdit& pane,
                                     const KnownPaneText& known, int fromPercent, int toPercent) {
    if (known.Text())
        return *known.Text();
    const QTextDocument& document = *pane.document();
    const int length = document.characterCount() - 1;
    QString raw;
    raw.reserve(length);
    QTextCursor slice(pane.document());
    const int copiedPercent = (fromPercent + toPercent) / 2;
    for (int at = 0; at < length; at += kReadSlice) {
        slice.setPosition(at);
        slice.setPosition(std::min(length, at + kReadSlice), QTextCursor::KeepAnchor);
        raw += slice.selectedText();
        if (!work.Step(Between(fromPercent, copiedPercent, at, length)))
            return std::nullopt;
    }
    if (!work.RunInWorker([&](WorkProgress&) { raw = WithLineFeeds(std::move(raw)); },
                          copiedPercent, toPercent))
        return std::nullopt;
    return raw;
}

std::optional<LoadedFile> LoadTextFileUnder(LongWork& work, const QString& path,
                                            std::optional<Encoding> encoding,
                                            const QPlainTextEdit& pane, const KnownPaneText& known,
                                            int toPercent) {
    LoadedFile file;
    const int readPercent = toPercent * 4 / 5;
    if (!work.RunInWorker(
            [&](WorkProgress&) {
                file.loaded = LoadTextFile(path, encoding);
                file.holdsItsLineBreaks = HoldsItsLineBreaks(file.loaded.text);
            },
            0, readPercent))
        return std::nullopt;
    // A text of another length is another text: the pane holds each line break as one character.
    if (!file.loaded.ok() || pane.document()->characterCount() - 1 != file.loaded.text.size())
        return work.Step(toPercent) ? std::optional(std::move(file)) : std::nullopt;
    const std::optional<QString> paneText =
        PaneTextUnder(work, pane, known, readPercent, (readPercent + toPercent) / 2);
    if (!paneText ||
        !work.RunInWorker([&](WorkProgress&) { file.unchanged = file.loaded.text == *paneText; },
                          (readPercent + toPercent) / 2, toPercent))
        return std::nullopt;
    return file;
}

bool ReplacePaneTextUnder(LongWork& work, QPlainTextEdit& pane, const QString& text,
                          int fromPercent, int toPercent) {
    QTextDocument& document = *pane.document();
    // Starting an edit step drops the steps to redo.
    if (document.isRedoAvailable())
        work.Finish();
    const QTextCursor caret = pane.textCursor();
    const int caretAnchor = caret.anchor();
    const int caretPosition = caret.position();
    // Where a wrapped pane has not laid its lines out, the scroll bar counts each as one row:
    // the line at the top is what comes back.
    const int topLine = pane.cursorForPosition(QPoint(0, 0)).blockNumber();
    const int scrolledAcross = pane.horizontalScrollBar()->value();

    QTextCursor cursor(&document);
    bool changed = false;
    // Every slice joins the step of the first, so that Undo takes back all of them at once.
    const auto edit = [&](const auto& change) {
        if (changed)
            cursor.joinPreviousEditBlock();
        else
            cursor.beginEditBlock();
        change();
        cursor.endEditBlock();
        changed = true;
    };
    const auto cancel = [&] {
        if (changed) {
            document.undo();
            document.clearUndoRedoStacks(QTextDocument::RedoStack);
        }
        QTextCursor restored(&document);
        restored.setPosition(caretAnchor);
        restored.setPosition(caretPosition, QTextCursor::KeepAnchor);
        pane.setTextCursor(restored);
        pane.verticalScrollBar()->setValue(document.findBlockByNumber(topLine).firstLineNumber());
        pane.horizontalScrollBar()->setValue(scrolledAcross);
        return false;
    };

    // The old text goes slice by slice from its end, then the new one comes in.
    const qint64 oldLength = document.characterCount() - 1;
    const qint64 total = oldLength + text.size();
    const int removedPercent = Between(fromPercent, toPercent, oldLength, total);
    while (document.characterCount() > 1) {
        edit([&] {
            cursor.movePosition(QTextCursor::End);
            cursor.setPosition(std::max(0, cursor.position() - kRemoveSlice),
                               QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        });
        const qint64 removed = oldLength - (document.characterCount() - 1);
        if (!work.Step(Between(fromPercent, removedPercent, removed, oldLength)))
            return cancel();
    }
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype end = SliceEnd(text, at);
        edit([&] {
            cursor.movePosition(QTextCursor::End);
            cursor.insertText(text.sliced(at, end - at));
        });
        at = end;
        if (at < text.size() && !work.Step(Between(removedPercent, toPercent, at, text.size())))
            return cancel();
    }
    pane.moveCursor(QTextCursor::Start);
    return true;
}

void SetPaneTextUnder(LongWork& work, QPlainTextEdit& pane, const QString& text, int fromPercent) {
    QTextDocument& document = *pane.document();
    // The pane keeps no undo steps, as setPlainText leaves it: dropped at once, the removal of
    // the old text below records none, which would only be freed again in one long call.
    const bool undoable = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    // Emptying a pane of many megabytes at once holds the window for a while: a long old text
    // goes slice by slice from its end first.
    QTextCursor cursor(&document);
    while (document.characterCount() > kRemoveSlice) {
        cursor.movePosition(QTextCursor::End);
        cursor.setPosition(cursor.position() - kRemoveSlice, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        work.Step(fromPercent);
    }
    qsizetype end = SliceEnd(text, 0);
    pane.setPlainText(end == text.size() ? text : text.first(end));
    // The rest goes in as setPlainText puts its text: unmodified.
    cursor.movePosition(QTextCursor::End);
    for (qsizetype at = end; at < text.size(); at = end) {
        work.Step(Between(fromPercent, 100, at, text.size()));
        end = SliceEnd(text, at);
        cursor.insertText(text.sliced(at, end - at));
    }
    document.setUndoRedoEnabled(undoable);
    document.setModified(false);
}

std::vector<LineSpan> PaneLines::TakeLines() {
    if (rows)
        return std::move(*rows);
    return HardLineSpans(
        std::u16string_view(QStringView(text).utf16(), static_cast<std::size_t>(text.size())));
}

std::optional<PaneLines> PaneLinesUnder(LongWork& work, const QPlainTextEdit& pane,
                                        const KnownPaneText& known, int copiedPercent,
                                        int rowsPercent) {
    PaneLines lines;
    lines.percent = known.Text() ? 0 : copiedPercent;
    std::optional<QString> text = PaneTextUnder(work, pane, known, 0, lines.percent);
    if (!text)
        return std::nullopt;
    lines.text = std::move(*text);
    if (pane.lineWrapMode() == QPlainTextEdit::NoWrap)
        return lines;
    // The rows are spans of the raw text, whose line breaks are one character each too.
    const int from = lines.percent;
    lines.rows = PaneRowSpans(pane, [&](int permille) {
        return work.Step(from + (rowsPercent - from) * permille / 1000);
    });
    if (!lines.rows)
        return std::nullopt;
    lines.percent = rowsPercent;
    return lines;
}

std::optional<RecodedPane> RecodePaneTextUnder(LongWork& work, const QPlainTextEdit& pane,
                                               const KnownPaneText& known, const Recoder& recoder,
                                               int toPercent) {
    // Laying out the rows is most of a wrapped pane's work.
    std::optional<PaneLines> pieces =
        PaneLinesUnder(work, pane, known, toPercent / 7, toPercent * 3 / 4);
    if (!pieces)
        return std::nullopt;
    RecodedPane recoded;
    const bool done = work.RunInWorker(
        [&](WorkProgress& progress) {
            const std::u16string_view units(QStringView(pieces->text).utf16(),
                                            static_cast<std::size_t>(pieces->text.size()));
            const std::vector<LineSpan> lines = pieces->TakeLines();
            // Parts of whole lines recode and join as the whole text does.
            constexpr std::size_t kPartLines = 16 * 1024;
            for (std::size_t at = 0; at < lines.size(); at += kPartLines) {
                if (progress.Cancelled())
                    return;
                progress.Report(static_cast<std::int64_t>(at),
                                static_cast<std::int64_t>(lines.size()));
                const std::span<const LineSpan> part =
                    std::span(lines).subspan(at, std::min(kPartLines, lines.size() - at));
                const std::u16string result = RecodeLineSpans(units, part, recoder);
                recoded.text.append(
                    QStringView(result.data(), static_cast<qsizetype>(result.size())));
            }
            recoded.leftovers = CountLeftovers(recoded.text);
            recoded.holdsItsLineBreaks = HoldsItsLineBreaks(recoded.text);
        },
        pieces->percent, toPercent);
    if (!done)
        return std::nullopt;
    return recoded;
}

SaveOutcome SaveTextFileUnder(LongWork& work, const QString& path, const QString& paneText,
                              SaveFormat format, int fromPercent) {
    const int encodedPercent = fromPercent + (100 - fromPercent) * 2 / 5;
    QByteArray bytes;
    if (!work.RunInWorker(
            [&](WorkProgress&) { bytes = EncodeTextFile(WithLineFeeds(paneText), format); },
            fromPercent, encodedPercent))
        return {true, std::nullopt};
    std::optional<QString> error = QString(); // given up unless the job says otherwise
    work.RunInWorker(
        [&](WorkProgress& progress) {
            error = WriteTextFileBytes(path, bytes, [&](qint64 written, qint64 total) {
                progress.Report(written, total);
                return !progress.Cancelled();
            });
        },
        encodedPercent, 100);
    if (error && error->isEmpty())
        return {true, std::nullopt};
    return {false, error};
}

QString ClipboardText(QString paneText) {
    paneText.replace(QChar::Nbsp, QLatin1Char(' '));
    paneText.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return paneText;
}

} // namespace miravesk
