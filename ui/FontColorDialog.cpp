#include "FontColorDialog.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include <array>

namespace miravesk {
namespace {

struct NamedColor {
    const char* name;
    std::int32_t stored;
};

// The system's window-text colour first, then the sixteen basic colours (0x00BBGGRR).
constexpr std::array<NamedColor, 17> kColors{{
    {"Цвет текста окна", kWindowTextColor},
    {"Чёрный", 0x000000},
    {"Тёмно-красный", 0x000080},
    {"Зелёный", 0x008000},
    {"Оливковый", 0x008080},
    {"Тёмно-синий", 0x800000},
    {"Фиолетовый", 0x800080},
    {"Сине-зелёный", 0x808000},
    {"Серый", 0x808080},
    {"Серебристый", 0xC0C0C0},
    {"Красный", 0x0000FF},
    {"Салатовый", 0x00FF00},
    {"Жёлтый", 0x00FFFF},
    {"Синий", 0xFF0000},
    {"Розовый", 0xFF00FF},
    {"Голубой", 0xFFFF00},
    {"Белый", 0xFFFFFF},
}};

constexpr int kStoredRole = Qt::UserRole;

QIcon Swatch(const QColor& color) {
    QPixmap pixmap(16, 12);
    pixmap.fill(color);
    return QIcon(pixmap);
}

} // namespace

FontColorDialog::FontColorDialog(const PaneFontChoice& initial, QWidget* parent)
    : QDialog(parent), fontChooser_(new QFontDialog(this)), colorBox_(new QComboBox(this)) {
    setWindowTitle(QStringLiteral("Шрифт"));
    fontChooser_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    fontChooser_->setWindowFlags(Qt::Widget);

    for (const NamedColor& color : kColors) {
        colorBox_->addItem(Swatch(ColorFromStored(color.stored, palette())),
                           QString::fromUtf8(color.name), color.stored);
    }
    customIndex_ = colorBox_->count();
    colorBox_->addItem(QStringLiteral("Другой..."));
    connect(colorBox_, &QComboBox::activated, this, &FontColorDialog::OnColorActivated);

    auto* colorRow = new QFormLayout;
    colorRow->addRow(QStringLiteral("&Цвет:"), colorBox_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fontChooser_);
    layout->addLayout(colorRow);
    layout->addWidget(buttons);
    SetChoice(initial);
}

PaneFontChoice FontColorDialog::Choice() const {
    return {fontChooser_->currentFont(), color_};
}

void FontColorDialog::SetChoice(const PaneFontChoice& choice) {
    fontChooser_->setCurrentFont(choice.font);
    SelectColor(choice.color);
}

void FontColorDialog::SelectColor(std::int32_t stored) {
    int index = colorBox_->findData(stored, kStoredRole);
    if (index < 0) {
        // A colour of its own goes in just above "Other...".
        colorBox_->insertItem(customIndex_, Swatch(ColorFromStored(stored, palette())),
                              ColorFromStored(stored, palette()).name(), stored);
        index = customIndex_++;
    }
    colorBox_->setCurrentIndex(index);
    color_ = stored;
}

void FontColorDialog::OnColorActivated(int index) {
    if (index != customIndex_) {
        color_ = colorBox_->itemData(index, kStoredRole).toInt();
        return;
    }
    const QColor chosen =
        QColorDialog::getColor(ColorFromStored(color_, palette()), this, windowTitle());
    SelectColor(chosen.isValid() ? StoredFromColor(chosen) : color_);
}

std::optional<PaneFontChoice> ChoosePaneFont(QWidget* parent, const PaneFontChoice& initial) {
    FontColorDialog dialog(initial, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Choice();
}

} // namespace miravesk
