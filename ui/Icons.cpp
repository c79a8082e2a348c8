#include "Icons.h"

#include <QPixmap>

#include <array>

namespace miravesk {

namespace {

constexpr std::array kToolbarSizes{16, 32};
constexpr std::array kWindowSizes{16, 32, 48};

// The name of the picture's SVG file in ui/pictures, without its extension.
QString FileNameOf(ToolbarPicture picture) {
    switch (picture) {
    case ToolbarPicture::Open:
        return QStringLiteral("open");
    case ToolbarPicture::Save:
        return QStringLiteral("save");
    case ToolbarPicture::Recode:
        return QStringLiteral("recode");
    case ToolbarPicture::Clear:
        return QStringLiteral("clear");
    case ToolbarPicture::CopyResult:
        return QStringLiteral("copy-result");
    case ToolbarPicture::Font:
        return QStringLiteral("font");
    case ToolbarPicture::About:
        return QStringLiteral("about");
    case ToolbarPicture::HelpTopics:
        return QStringLiteral("help");
    case ToolbarPicture::Exit:
        return QStringLiteral("exit");
    }
    return {};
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

// The picture as the build rendered it from its SVG file at `size` pixels.
QImage Rendered(const QString& name, int size) {
    return QImage(QStringLiteral(":/pictures/%1-%2.png").arg(name).arg(size));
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
        const QImage image = Rendered(FileNameOf(picture), size);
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
        icon.addPixmap(QPixmap::fromImage(Rendered(QStringLiteral("miravesk"), size)));
    }
    return icon;
}

} // namespace miravesk
