#pragma once

class QPlainTextEdit;

namespace miravesk {

// Keeps a pane responsive while its caret is in a very long line.
//
// Qt drops a line's shaping data each time it has drawn the line and lays the whole line out
// again for the next drawing or caret position; with word wrap off it also draws every character
// of the line, however little of it shows. For a line of millions of characters each caret blink
// then costs a large part of a second. So the caret's line keeps its layout data (memory in
// proportion to that line alone), and the caret stays lit instead of blinking while it is there.
void KeepLongLinesResponsive(QPlainTextEdit& pane);

// Lines longer than this count as very long.
inline constexpr int kLongLineCharacters = 10000;

} // namespace miravesk
