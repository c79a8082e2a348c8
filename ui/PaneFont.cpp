#include "PaneFont.h"

namespace miravesk {

namespace {

constexpr std::uint32_t kSystemColorBit = 0x80000000u;

QPalette::ColorRole RoleOfSystemColor(std::uint32_t index) {
    switch (index) {
    case 5: // window background
        return QPalette::Base;
    case 13:
        return QPalette::Highlight;
    case 14:
        return QPalette::HighlightedText;
    case 15: // button face
        return QPalette::Button;
    case 18:
        return QPalette::ButtonText;
    case 23:
        return QPalette::ToolTipText;
    case 24:
        return QPalette::ToolTipBase;
    default: // window text and anything we have no role for
        return QPalette::Text;
    }
}

} // namespace

QColor ColorFromStored(std::int32_t stored, const QPalette& palette) {
    const auto bits = static_cast<std::uint32_t>(stored);
    if (bits & kSystemColorBit)
        return palette.color(QPalette::Active, RoleOfSystemColor(bits & 0xFFu));
    return QColor(static_cast<int>(bits & 0xFFu), static_cast<int>((bits >> 8) & 0xFFu),
                  static_cast<int>((bits >> 16) & 0xFFu));
}

std::int32_t StoredFromColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    const auto bits = static_cast<std::uint32_t>(rgb.red()) |
                      (static_cast<std::uint32_t>(rgb.green()) << 8) |
                      (static_cast<std::uint32_t>(rgb.blue()) << 16);
    return static_cast<std::int32_t>(bits);
}

} // namespace miravesk
