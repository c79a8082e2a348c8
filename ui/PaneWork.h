#pragma once

#include "miravesk/Recoder.h"
#include "miravesk/TextFiles.h"
#include "miravesk/WholeText.h"

#include <QObject>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

class QPlainTextEdit;

namespace miravesk {

class LongWork;

// The long parts of the window's commands, done under a LongWork: each fills the progress bar
// up to `toPercent` and gives nothing once the user has cancelled, having changed nothing. Text
// goes into and out of a pane in slices, between which the event loop turns.

// The text the window itself last put into a pane, as PaneText gives it, kept for as long as the
// pane's text stays unchanged: the long commands take it instead of copying the pane's text out.
class KnownPaneText : public QObject {
public:
    explicit KnownPaneText(QPlainTextEdit& pane);

    // The pane now holds `text`, put in whole; nothing is kept when the pane holds it with other
    // line breaks (see HoldsItsLineBreaks).
    void Remember(const QString& text, bool holdsItsLineBreaks);
    // The pane's text, when known.
    const std::optional<QString>& Text() const { return text_; }

private:
    std::optional<QString> text_;
};

// A text put into a pane reads back unchanged from it (PaneText): it has no line break but '\n'
// (the pane turns CR, CR LF, U+2029 and the frame marks U+FDD0 and U+FDD1 into its own breaks).
bool HoldsItsLineBreaks(QStringView text);

// The pane's text as PaneText gives it: the known text, or else copied out of the pane in slices,
// its line breaks changed on a worker thread.
std::optional<QString> PaneTextUnder(LongWork& work, const QPlainTextEdit& pane,
                                     const KnownPaneText& known, int fromPercent, int toPercent);

struct LoadedFile {
    LoadedText loaded;
    bool unchanged = false;          // the text is the one the pane holds
    bool holdsItsLineBreaks = false; // HoldsItsLineBreaks of the text
};

// LoadTextFile on a worker thread; the pane's text is copied out only when it may be the same.
std::optional<LoadedFile> LoadTextFileUnder(LongWork& work, const QString& path,
                                            std::optional<Encoding> encoding,
                                            const QPlainTextEdit& pane, const KnownPaneText& known,
                                            int toPercent);

// ReplacePaneText in slices, as one edit step that Undo in the pane takes back whole. Cancelled,
// it takes back what it did: the pane's text, its undo and redo steps, its modified flag, the
// caret and the scrolling are as they were. Where the pane had steps to redo, which a cancel
// could not bring back, the step is the command's final one and cannot be cancelled.
bool ReplacePaneTextUnder(LongWork& work, QPlainTextEdit& pane, const QString& text,
                          int fromPercent, int toPercent);

// QPlainTextEdit::setPlainText in slices, leaving nothing to undo: a final step, which cannot be
// cancelled.
void SetPaneTextUnder(LongWork& work, QPlainTextEdit& pane, const QString& text, int fromPercent);

// A pane's text and the lines Recode takes of it: with word wrap on the rows the pane shows, with
// it off its hard lines.
struct PaneLines {
    QString text;                              // as PaneText gives it
    std::optional<std::vector<LineSpan>> rows; // a wrapped pane's rows, spans of text
    int percent = 0;                           // where the bar stands once they are found

    // The lines: the rows, or else the hard lines found now (a worker's job on a long text).
    std::vector<LineSpan> TakeLines();
};

// The pane's text as PaneTextUnder gives it, the bar going up to copiedPercent, then a wrapped
// pane's rows found in slices on the window's thread, up to rowsPercent.
std::optional<PaneLines> PaneLinesUnder(LongWork& work, const QPlainTextEdit& pane,
                                        const KnownPaneText& known, int copiedPercent,
                                        int rowsPercent);

struct RecodedPane {
    QString text;
    qsizetype leftovers = 0;         // CountLeftovers of the text
    bool holdsItsLineBreaks = false; // HoldsItsLineBreaks of the text
};

// RecodePaneText: a wrapped pane's rows are found in slices on the window's thread, the
// recoding is done on a worker thread.
std::optional<RecodedPane> RecodePaneTextUnder(LongWork& work, const QPlainTextEdit& pane,
                                               const KnownPaneText& known, const Recoder& recoder,
                                               int toPercent);

struct SaveOutcome {
    bool cancelled = false;       // the file was left as it was
    std::optional<QString> error; // as SaveTextFile gives it
};

// SaveTextFile of a pane's text on a worker thread, the bar going from fromPercent. A cancel
// that comes after the new file has taken the old one's place is too late: the save counts as
// done.
SaveOutcome SaveTextFileUnder(LongWork& work, const QString& path, const QString& paneText,
                              SaveFormat format, int fromPercent);

// What the pane's own copy puts on the clipboard for the pane's text: no-break spaces become
// spaces, line separators (U+2028) line breaks.
QString ClipboardText(QString paneText);

} // namespace miravesk
