#pragma once

// The main window's designed sizes and fixed texts, shared by its layout and its handlers.

#include <QString>

namespace miravesk::form1 {

inline constexpr int kDesignedPaneHeight = 115;
inline constexpr int kClientWidth = 411;
inline constexpr int kToolBarHeight = 26;
inline constexpr int kStatusBarHeight = 16;
inline constexpr int kPaneBorder = 3;
inline constexpr int kDesignedFontPoints = 8;
inline constexpr int kFontNameMaxLength = 31;
inline const QString kFormFontName = QStringLiteral("MS Sans Serif");

inline const QString kMemo1HintPrefix =
    QStringLiteral("Исходный русский текст|Исходный русский текст, символов: ");
inline const QString kMemo2HintPrefix =
    QStringLiteral("Перекодированный текст|Перекодированный текст, символов: ");

} // namespace miravesk::form1
