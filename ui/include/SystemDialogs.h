#pragma once

#include "PaneFont.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace miravesk {

// The modal system dialogs the main window runs. Each returns nothing when the user cancels.
// Tests replace them, as a modal system dialog would wait for a user.
struct SystemDialogs {
    // Given the name last confirmed in the dialog during this run; returns the chosen file.
    std::function<std::optional<QString>(QWidget* parent, const QString& lastName)> openFile;
    std::function<std::optional<QString>(QWidget* parent, const QString& lastName)> saveFile;
    std::function<std::optional<PaneFontChoice>(QWidget* parent, const PaneFontChoice& current)>
        chooseFont;
};

SystemDialogs StandardDialogs();

// The application's title as error boxes show it: the executable's name without extension,
// first letter upper case, the rest lower case.
QString ApplicationTitle();

// The standard error box: a modal OK box with an error icon and the application's title.
void ShowErrorBox(QWidget* parent, const QString& message);

} // namespace miravesk
