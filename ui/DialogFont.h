#pragma once

#include <QFont>
#include <QStringList>

namespace miravesk {

// The dialogs are laid out in fixed pixels for MS Sans Serif. Where that face is missing, the
// fallbacks listed here have about its width, so the texts still fit their places.
inline QFont DialogFont(int pixelSize) {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arial"), QStringLiteral("DejaVu Sans Condensed")});
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace miravesk
