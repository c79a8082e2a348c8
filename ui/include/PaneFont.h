#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

#include <cstdint>

namespace miravesk {

// Stored colours: plain colours are 0x00BBGGRR; a set top bit names a system colour by the index
// in the low byte, which takes its value from the palette.
QColor ColorFromStored(std::int32_t stored, const QPalette& palette);
std::int32_t StoredFromColor(const QColor& color);

// What the font dialog chooses: the panes' whole font and its colour in the stored form.
struct PaneFontChoice {
    QFont font;
    std::int32_t color = 0;
};

} // namespace miravesk
