#pragma once

#include <QIcon>
#include <QImage>

namespace miravesk {

// Toolbar pictures, in toolbar order.
enum class ToolbarPicture { Open, Save, Recode, Clear, CopyResult, Font, About, HelpTopics, Exit };

// The desktop theme's icon where it has one, else a picture of our own; the icon carries a
// greyed form for its disabled state.
QIcon MakeToolbarIcon(ToolbarPicture picture);

QIcon MakeWindowIcon();

// Our own picture at 16 and 32 pixels, whatever the desktop theme offers. The pictures of the
// commands that can be disabled (Open to About) carry an embossed grey form for that state.
QIcon MakeOwnToolbarIcon(ToolbarPicture picture);

// The embossed grey form of a picture: its dark strokes in the shadow grey, over a white copy
// one pixel down and right; everything else transparent.
QImage MakeDisabledForm(const QImage& picture);

} // namespace miravesk
