#pragma once

#include <QIcon>

namespace miravesk {

// Toolbar pictures, in toolbar order.
enum class ToolbarPicture { Open, Save, Recode, Clear, CopyResult, Font, About, HelpTopics, Exit };

// The desktop theme's icon where it has one, else a picture of our own; the icon carries a
// greyed form for its disabled state.
QIcon MakeToolbarIcon(ToolbarPicture picture);

QIcon MakeWindowIcon();

} // namespace miravesk
