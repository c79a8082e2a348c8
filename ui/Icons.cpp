#include "Icons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>
#include <cmath>

namespace miravesk {

namespace {

// The pictures are drawn on a 16 x 16 grid and scaled to the size asked for.
constexpr int kGrid = 16;
constexpr std::array kToolbarSizes{16, 32};
constexpr std::array kWindowSizes{16, 32, 48};

const QColor kOutline(64, 64, 64);
const QColor kRed(200, 24, 40);
const QColor kNavy(28, 52, 120);

QPen Pen(const QColor& colour, qreal width = 1.0) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A sheet with its top-right corner folded; left, top, width and height in grid units.
void DrawPage(QPainter& painter, QRectF sheet) {
    const qreal fold = 3.5;
    QPainterPath outline;
    outline.moveTo(sheet.topLeft());
    outline.lineTo(sheet.right() - fold, sheet.top());
    outline.lineTo(sheet.right(), sheet.top() + fold);
    outline.lineTo(sheet.bottomRight());
    outline.lineTo(sheet.bottomLeft());
    outline.closeSubpath();
    painter.setPen(Pen(kOutline));
    painter.setBrush(Qt::white);
    painter.drawPath(outline);
    QPainterPath corner;
    corner.moveTo(sheet.right() - fold, sheet.top());
    corner.lineTo(sheet.right() - fold, sheet.top() + fold);
    corner.lineTo(sheet.right(), sheet.top() + fold);
    painter.setBrush(QColor(210, 210, 210));
    painter.drawPath(corner);
}

void DrawOpenFolder(QPainter& painter) {
    QPainterPath back;
    back.moveTo(1.5, 13.5);
    back.lineTo(1.5, 3.5);
    back.lineTo(5.5, 3.5);
    back.lineTo(6.5, 4.5);
    back.lineTo(12.5, 4.5);
    back.lineTo(12.5, 7.5);
    painter.setPen(Pen(QColor(120, 86, 0)));
    painter.setBrush(QColor(220, 170, 40));
    painter.drawPath(back);
    QPainterPath front;
    front.moveTo(1.5, 13.5);
    front.lineTo(4.5, 7.5);
    front.lineTo(14.5, 7.5);
    front.lineTo(11.5, 13.5);
    front.closeSubpath();
    painter.setBrush(QColor(250, 210, 90));
    painter.drawPath(front);
}

void DrawDiskette(QPainter& painter) {
    QPainterPath body;
    body.moveTo(1.5, 1.5);
    body.lineTo(13.5, 1.5);
    body.lineTo(14.5, 2.5);
    body.lineTo(14.5, 14.5);
    body.lineTo(1.5, 14.5);
    body.closeSubpath();
    painter.setPen(Pen(QColor(20, 30, 70)));
    painter.setBrush(QColor(50, 80, 160));
    painter.drawPath(body);
    painter.setBrush(QColor(200, 205, 215)); // shutter
    painter.drawRect(QRectF(4.5, 1.5, 7, 4));
    painter.setBrush(kNavy);
    painter.drawRect(QRectF(9.0, 2.5, 1.5, 2));
    painter.setBrush(Qt::white); // label
    painter.drawRect(QRectF(3.5, 8.5, 9, 6));
    painter.setPen(Pen(QColor(150, 150, 170)));
    painter.drawLine(QPointF(5, 11), QPointF(11, 11));
}

void DrawLetterP(QPainter& painter) {
    QPainterPath letter;
    letter.moveTo(5, 14);
    letter.lineTo(5, 2.5);
    letter.lineTo(9, 2.5);
    letter.cubicTo(13.2, 2.5, 13.2, 9, 9, 9);
    letter.lineTo(5, 9);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(110, 0, 10), 3.4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawPath(letter);
    painter.setPen(QPen(kRed, 2.2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawPath(letter);
}

void DrawBurst(QPainter& painter, QPointF centre, qreal outer, qreal inner) {
    QPolygonF star;
    for (int point = 0; point < 16; ++point) {
        const qreal radius = point % 2 == 0 ? outer : inner;
        const qreal angle = point * 3.14159265358979 / 8;
        star << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    painter.setPen(Pen(QColor(200, 90, 0), 0.8));
    painter.setBrush(QColor(255, 220, 40));
    painter.drawPolygon(star);
}

void DrawBlankPageWithBurst(QPainter& painter) {
    DrawPage(painter, QRectF(4.5, 1.5, 10, 13));
    DrawBurst(painter, QPointF(4.5, 5), 4.2, 2.0);
}

void DrawPageWithArrow(QPainter& painter) {
    DrawPage(painter, QRectF(1.5, 1.5, 9, 12));
    painter.setPen(Pen(QColor(160, 160, 160)));
    for (qreal y = 5.5; y < 12; y += 2) {
        painter.drawLine(QPointF(3.5, y), QPointF(7.5, y));
    }
    QPolygonF arrow{{6.5, 10.5}, {10.5, 10.5}, {10.5, 8},  {15, 12},
                    {10.5, 16},  {10.5, 13.5}, {6.5, 13.5}};
    painter.setPen(Pen(QColor(110, 0, 10), 0.8));
    painter.setBrush(kRed);
    painter.drawPolygon(arrow.translated(0, -1));
}

void DrawLetterA(QPainter& painter) {
    QPainterPath letter;
    letter.moveTo(2.5, 14);
    letter.lineTo(8, 2);
    letter.lineTo(13.5, 14);
    letter.moveTo(4.8, 9.8);
    letter.lineTo(11.2, 9.8);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kNavy, 2.2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPath(letter);
    painter.setPen(Pen(kNavy, 1.2)); // feet
    painter.drawLine(QPointF(1, 14), QPointF(5, 14));
    painter.drawLine(QPointF(11, 14), QPointF(15, 14));
}

// A question mark whose dot sits at the bottom of a box of the given height.
void DrawQuestionMark(QPainter& painter, QPointF top, qreal height, const QColor& colour,
                      qreal width) {
    const qreal unit = height / 10;
    QPainterPath hook;
    hook.moveTo(top + QPointF(-2.5 * unit, 2.2 * unit));
    hook.cubicTo(top + QPointF(-2.5 * unit, -0.6 * unit), top + QPointF(2.8 * unit, -0.6 * unit),
                 top + QPointF(2.6 * unit, 2.4 * unit));
    hook.cubicTo(top + QPointF(2.4 * unit, 4.4 * unit), top + QPointF(0, 4.4 * unit),
                 top + QPointF(0, 6.6 * unit));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    painter.drawPath(hook);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(top + QPointF(0, 9 * unit), width * 0.65, width * 0.65);
}

void DrawQuestionInCircle(QPainter& painter) {
    painter.setPen(Pen(QColor(150, 100, 0)));
    painter.setBrush(QColor(255, 215, 40));
    painter.drawEllipse(QPointF(8, 8), 6.8, 6.8);
    DrawQuestionMark(painter, QPointF(8, 3.2), 10, kNavy, 1.9);
}

void DrawBookWithQuestion(QPainter& painter) {
    painter.setPen(Pen(QColor(20, 40, 90)));
    painter.setBrush(Qt::white); // pages seen from the side
    painter.drawRect(QRectF(3.5, 2.5, 11, 12));
    painter.setBrush(QColor(40, 90, 180));
    painter.drawRect(QRectF(2.5, 1.5, 10, 12));
    painter.setBrush(QColor(20, 50, 120)); // spine
    painter.drawRect(QRectF(2.5, 1.5, 2, 12));
    DrawQuestionMark(painter, QPointF(8.6, 3.6), 8.2, Qt::white, 1.6);
}

void DrawDoorWithArrow(QPainter& painter) {
    painter.setPen(Pen(QColor(70, 40, 10)));
    painter.setBrush(QColor(235, 225, 205)); // the doorway
    painter.drawRect(QRectF(1.5, 1.5, 8, 13));
    QPolygonF door{{1.5, 1.5}, {6.5, 3}, {6.5, 15.5}, {1.5, 14.5}};
    painter.setBrush(QColor(160, 100, 40));
    painter.drawPolygon(door);
    painter.setBrush(QColor(250, 220, 120));
    painter.drawEllipse(QPointF(5.3, 9), 0.6, 0.6);
    QPolygonF arrow{{7.5, 6.5}, {11, 6.5}, {11, 4.2}, {15, 8}, {11, 11.8}, {11, 9.5}, {7.5, 9.5}};
    painter.setPen(Pen(QColor(0, 90, 20), 0.8));
    painter.setBrush(QColor(40, 170, 60));
    painter.drawPolygon(arrow);
}

// A Cyrillic Л becoming a Latin L: the window's picture.
void DrawWindowPicture(QPainter& painter) {
    QLinearGradient tile(0, 0, 0, kGrid);
    tile.setColorAt(0, QColor(60, 110, 200));
    tile.setColorAt(1, QColor(20, 50, 130));
    painter.setPen(Pen(QColor(10, 30, 80), 0.8));
    painter.setBrush(tile);
    painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);

    QPainterPath cyrillic; // Л
    cyrillic.moveTo(1.8, 12.6);
    cyrillic.cubicTo(3.8, 12.6, 4.0, 9.5, 4.2, 3.2);
    cyrillic.lineTo(7.6, 3.2);
    cyrillic.lineTo(7.6, 13);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPath(cyrillic);

    QPainterPath latin; // L
    latin.moveTo(10.2, 3);
    latin.lineTo(10.2, 12.4);
    latin.lineTo(14.4, 12.4);
    painter.setPen(QPen(QColor(255, 215, 60), 1.6, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPath(latin);
}

using Drawing = void (*)(QPainter&);

Drawing DrawingOf(ToolbarPicture picture) {
    switch (picture) {
    case ToolbarPicture::Open:
        return DrawOpenFolder;
    case ToolbarPicture::Save:
        return DrawDiskette;
    case ToolbarPicture::Recode:
        return DrawLetterP;
    case ToolbarPicture::Clear:
        return DrawBlankPageWithBurst;
    case ToolbarPicture::CopyResult:
        return DrawPageWithArrow;
    case ToolbarPicture::Font:
        return DrawLetterA;
    case ToolbarPicture::About:
        return DrawQuestionInCircle;
    case ToolbarPicture::HelpTopics:
        return DrawBookWithQuestion;
    case ToolbarPicture::Exit:
        return DrawDoorWithArrow;
    }
    return DrawOpenFolder;
}

QString ThemeNameOf(ToolbarPicture picture) {
    switch (picture) {
    case ToolbarPicture::Open:
        return QStringLiteral("document-open");
    case ToolbarPicture::Save:
        return QStringLiteral("document-save");
    case ToolbarPicture::Recode:
        return QStringLiteral("system-run");
    case ToolbarPicture::Clear:
        return QStringLiteral("edit-clear");
    case ToolbarPicture::CopyResult:
        return QStringLiteral("edit-copy");
    case ToolbarPicture::Font:
        return QStringLiteral("preferences-desktop-font");
    case ToolbarPicture::About:
        return QStringLiteral("help-about");
    case ToolbarPicture::HelpTopics:
        return QStringLiteral("help-contents");
    case ToolbarPicture::Exit:
        return QStringLiteral("application-exit");
    }
    return {};
}

// Help and Exit are never disabled, so their pictures need no grey form.
bool CanBeDisabled(ToolbarPicture picture) {
    return picture != ToolbarPicture::HelpTopics && picture != ToolbarPicture::Exit;
}

QImage Render(Drawing draw, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(qreal(size) / kGrid, qreal(size) / kGrid);
    draw(painter);
    painter.end();
    return image;
}

} // namespace

QImage MakeDisabledForm(const QImage& picture) {
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    QImage form(source.size(), QImage::Format_ARGB32);
    form.fill(Qt::transparent);
    const QRgb highlight = qRgb(255, 255, 255);
    const QRgb shadow = qRgb(128, 128, 128);
    auto isDark = [&source](int x, int y) {
        const QRgb pixel = source.pixel(x, y);
        return qAlpha(pixel) >= 128 && qGray(pixel) < 160;
    };
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            if (isDark(x, y)) {
                form.setPixel(x, y, shadow);
            } else if (x > 0 && y > 0 && isDark(x - 1, y - 1)) {
                form.setPixel(x, y, highlight);
            }
        }
    }
    return form;
}

QIcon MakeOwnToolbarIcon(ToolbarPicture picture) {
    QIcon icon;
    for (int size : kToolbarSizes) {
        const QImage image = Render(DrawingOf(picture), size);
        icon.addPixmap(QPixmap::fromImage(image), QIcon::Normal);
        if (CanBeDisabled(picture)) {
            icon.addPixmap(QPixmap::fromImage(MakeDisabledForm(image)), QIcon::Disabled);
        }
    }
    return icon;
}

QIcon MakeToolbarIcon(ToolbarPicture picture) {
    return QIcon::fromTheme(ThemeNameOf(picture), MakeOwnToolbarIcon(picture));
}

QIcon MakeWindowIcon() {
    QIcon icon;
    for (int size : kWindowSizes) {
        icon.addPixmap(QPixmap::fromImage(Render(DrawWindowPicture, size)));
    }
    return icon;
}

} // namespace miravesk
