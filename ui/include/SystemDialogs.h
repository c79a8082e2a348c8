#pragma once

#include "PaneFont.h"
#include "miravesk/Encodings.h"
#include "miravesk/TextFiles.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QWidget;

namespace miravesk {

// A file chosen in the open dialog, with the encoding chosen for it (none: detect it).
struct OpenChoice {
    OpenChoice(QString chosenPath, std::optional<Encoding> chosenEncoding = std::nullopt)
        : path(std::move(chosenPath)), encoding(chosenEncoding) {}
    QString path;
    std::optional<Encoding> encoding;
};

// A file chosen in the save dialog, with the format chosen for it.
struct SaveChoice {
    SaveChoice(QString chosenPath, SaveFormat chosenFormat = DefaultSaveFormat)
        : path(std::move(chosenPath)), format(chosenFormat) {}
    QString path;
    SaveFormat format;
};

// The modal system dialogs the main window runs. Each returns nothing when the user cancels.
// Tests replace them, as a modal system dialog would wait for a user.
struct SystemDialogs {
    // Given the name last confirmed in the dialog during this run; returns the chosen file.
    std::function<std::optional<OpenChoice>(QWidget* parent, const QString& lastName)> openFile;
    // Also given the format to offer first.
    std::function<std::optional<SaveChoice>(QWidget* parent, const QString& lastName,
                                            SaveFormat format)>
        saveFile;
    std::function<std::optional<PaneFontChoice>(QWidget* parent, const PaneFontChoice& current)>
        chooseFont;
};

SystemDialogs StandardDialogs();

// What the open dialog offers for the encoding: detection first, then every encoding by name;
// and what its save dialog offers for the format. Object names of the two choices in the dialogs.
inline constexpr const char* kEncodingChoiceName = "EncodingChoice";
inline constexpr const char* kSaveFormatChoiceName = "SaveFormatChoice";
inline const QString kDetectEncodingCaption = QStringLiteral("Автоопределение");

// The application's title as error boxes show it: the executable's name without extension,
// first letter upper case, the rest lower case.
QString ApplicationTitle();

// The standard error box: a modal OK box with an error icon and the application's title.
void ShowErrorBox(QWidget* parent, const QString& message);

} // namespace miravesk
