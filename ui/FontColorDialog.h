#pragma once

#include "PaneFont.h"

#include "miravesk/WindowSettings.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QFontDialog;

namespace miravesk {

// The panes' font dialog: face, size and style with the effects (strike-out, underline) from
// Qt's font chooser, plus the colour, which Qt's chooser lacks.
class FontColorDialog : public QDialog {
    Q_OBJECT

public:
    explicit FontColorDialog(const PaneFontChoice& initial, QWidget* parent = nullptr);

    PaneFontChoice Choice() const;
    void SetChoice(const PaneFontChoice& choice);

private:
    void SelectColor(std::int32_t stored);
    void OnColorActivated(int index);

    QFontDialog* fontChooser_;
    QComboBox* colorBox_;
    int customIndex_ = -1;
    std::int32_t color_ = kWindowTextColor;
};

// Runs the dialog modally; nothing when the user cancels.
std::optional<PaneFontChoice> ChoosePaneFont(QWidget* parent, const PaneFontChoice& initial);

} // namespace miravesk
