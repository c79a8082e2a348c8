#include "options.h"

#include "DialogFont.h"
#include "Unit1.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace miravesk {

TOptionsForm* OptionsForm = nullptr;

namespace {

constexpr int kReplacementRow = 0;
constexpr int kColumnWidth = 30;
constexpr int kRowHeight = 20;

// Writes every keystroke of the in-place editor into its cell at once, so that OK takes the text of
// a cell that is still being edited.
class CommitAsYouTypeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* lineEdit = qobject_cast<QLineEdit*>(editor)) {
            auto* self = const_cast<CommitAsYouTypeDelegate*>(this);
            connect(lineEdit, &QLineEdit::textEdited, self,
                    [self, lineEdit] { emit self->commitData(lineEdit); });
        }
        return editor;
    }

    // Tab leaves the grid even from an open editor; the toolkit would move on to the next cell.
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QWidget*>(object);
        auto* grid = qobject_cast<QWidget*>(parent());
        if (editor && grid && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool plainTab = (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
                                  !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
            if (plainTab) {
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                QKeyEvent forwarded(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
                QCoreApplication::sendEvent(grid, &forwarded);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }
};

QPushButton* MakeButton(const QString& caption, QWidget* parent, int left) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(left, 113, 85, 25);
    return button;
}

} // namespace

TOptionsForm::TOptionsForm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("OptionsForm"));
    setWindowTitle(QStringLiteral("Правила перекодировки"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(353, 145);
    setFont(DialogFont(11));

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(8, 8, 337, 97);

    Label1 =
        new QLabel(QStringLiteral("Укажите для каждой русской буквы латинский эквивалент:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(24, 17);
    Label1->adjustSize();

    StringGrid1 = new QTableWidget(1, kSlotCount, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setAccessibleName(Label1->text());
    StringGrid1->setGeometry(20, 33, 314, 61);
    StringGrid1->setItemDelegate(new CommitAsYouTypeDelegate(StringGrid1));
    StringGrid1->verticalHeader()->hide();
    QHeaderView* letters = StringGrid1->horizontalHeader();
    letters->setMinimumSectionSize(0);
    letters->setDefaultSectionSize(kColumnWidth);
    letters->setSectionResizeMode(QHeaderView::Fixed);
    letters->setSectionsMovable(false);
    letters->setSectionsClickable(false);
    letters->setHighlightSections(false);
    letters->setFixedHeight(kRowHeight);
    QHeaderView* rows = StringGrid1->verticalHeader();
    rows->setMinimumSectionSize(0);
    rows->setDefaultSectionSize(kRowHeight);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->setShowGrid(true);
    StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    StringGrid1->setTabKeyNavigation(false);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    for (SlotIndex slot = 0; slot < kSlotCount; ++slot) {
        StringGrid1->setHorizontalHeaderItem(slot, new QTableWidgetItem());
        StringGrid1->setItem(kReplacementRow, slot, new QTableWidgetItem());
    }
    StringGrid1->setCurrentCell(kReplacementRow, 0);

    OKBtn = MakeButton(QStringLiteral("OK"), this, 43);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = MakeButton(QStringLiteral("Отмена"), this, 134);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    DefaultBtn1 = MakeButton(QStringLiteral("По &умолчанию"), this, 225);
    DefaultBtn1->setObjectName(QStringLiteral("DefaultBtn1"));

    setTabOrder(StringGrid1, OKBtn);
    setTabOrder(OKBtn, CancelBtn);
    setTabOrder(CancelBtn, DefaultBtn1);
    StringGrid1->setFocus();

    connect(OKBtn, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(DefaultBtn1, &QPushButton::clicked, this, [this] { DefaultBtn1Click(); });
}

TOptionsForm::~TOptionsForm() {
    if (OptionsForm == this) {
        OptionsForm = nullptr;
    }
}

void TOptionsForm::showEvent(QShowEvent* event) {
    // Runs before the dialog appears, so the first frame already shows the accepted rules.
    FormShow();
    QDialog::showEvent(event);
}

void TOptionsForm::FormShow() {
    FillLetterRow();
    SetReplacementRow(ActiveRules);
}

void TOptionsForm::OKBtnClick() {
    for (SlotIndex slot = 0; slot < kSlotCount; ++slot) {
        SetRuleText(ActiveRules, slot,
                    StringGrid1->item(kReplacementRow, slot)->text().toStdU16String());
    }
}

void TOptionsForm::DefaultBtn1Click() {
    FillDefaultRow();
}

void TOptionsForm::FillLetterRow() {
    for (SlotIndex slot = 0; slot < kSlotCount; ++slot) {
        StringGrid1->horizontalHeaderItem(slot)->setText(QString(QChar(UnicodeLetterOfSlot(slot))));
    }
}

void TOptionsForm::FillDefaultRow() {
    SetReplacementRow(DefaultRules);
}

void TOptionsForm::SetReplacementRow(const RuleTable& rules) {
    for (SlotIndex slot = 0; slot < kSlotCount; ++slot) {
        StringGrid1->item(kReplacementRow, slot)
            ->setText(QString::fromStdU16String(GetRuleText(rules, slot)));
    }
}

void FillLetterRow() {
    if (OptionsForm) {
        OptionsForm->FillLetterRow();
    }
}

void FillDefaultRow() {
    if (OptionsForm) {
        OptionsForm->FillDefaultRow();
    }
}

} // namespace miravesk
