#pragma once

#include "miravesk/RuleTable.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QTableWidget;

namespace miravesk {

// The recoding rules dialog: one instance, owned by the main window, reused at every showing.
// The grid's header row carries the letters; its single row of cells carries the replacements,
// column c belonging to rule slot c.
class TOptionsForm : public QDialog {
    Q_OBJECT

public:
    explicit TOptionsForm(QWidget* owner);
    ~TOptionsForm() override;

    // Writes the 66 letters into the header row.
    void FillLetterRow();
    // Writes the built-in scheme into the replacement row; the accepted rules stay as they are.
    void FillDefaultRow();

    QFrame* Bevel1 = nullptr;
    QLabel* Label1 = nullptr;
    QTableWidget* StringGrid1 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* DefaultBtn1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void OKBtnClick();
    void DefaultBtn1Click();
    void SetReplacementRow(const RuleTable& rules);
};

// The dialog once the first Recoding rules command has made it; empty again once its owner has
// destroyed it.
extern TOptionsForm* OptionsForm;

// Act on the dialog held in OptionsForm, if there is one.
void FillLetterRow();
void FillDefaultRow();

} // namespace miravesk
