// Renders an SVG picture as a square PNG of any size (the toolbar pictures and the window icon
// of ui/pictures), and draws the About dialog's pictures:
//   about-picture.jpg  108 x 122 colour picture: a page on which a Cyrillic letter becomes Latin;
//   about-banner.png   259 x 47 title banner with a 256-colour table on a white background. It is
//                      drawn only in the colours of its table, without smoothing, so that the
//                      dialog can recolour the four button shades (white, silver, gray, black).
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSvgRenderer>

#include <cstdio>
#include <string_view>

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kSilver = 0xFFC0C0C0;
constexpr QRgb kGray = 0xFF808080;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kNavy = 0xFF1F3F8F;
constexpr QRgb kCrimson = 0xFFB0202A;
constexpr QRgb kGold = 0xFFE0B030;

QImage DrawPicture() {
    QImage picture(108, 122, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, 122);
    sky.setColorAt(0.0, QColor(40, 70, 150));
    sky.setColorAt(0.6, QColor(120, 170, 220));
    sky.setColorAt(1.0, QColor(235, 200, 140));
    painter.fillRect(picture.rect(), sky);

    QRadialGradient glow(QPointF(86, 22), 26);
    glow.setColorAt(0.0, QColor(255, 240, 180, 230));
    glow.setColorAt(1.0, QColor(255, 240, 180, 0));
    painter.setBrush(glow);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(86, 22), 26, 26);

    // A sheet of paper, slightly turned, with a folded corner.
    painter.save();
    painter.translate(54, 68);
    painter.rotate(-6);
    QPainterPath sheet;
    sheet.moveTo(-34, -44);
    sheet.lineTo(22, -44);
    sheet.lineTo(34, -32);
    sheet.lineTo(34, 44);
    sheet.lineTo(-34, 44);
    sheet.closeSubpath();
    painter.setBrush(QColor(0, 0, 0, 60));
    painter.drawPath(sheet.translated(3, 3));
    QLinearGradient paper(-34, -44, 34, 44);
    paper.setColorAt(0.0, QColor(255, 252, 240));
    paper.setColorAt(1.0, QColor(236, 228, 205));
    painter.setBrush(paper);
    painter.setPen(QPen(QColor(150, 130, 100), 1));
    painter.drawPath(sheet);
    QPainterPath fold;
    fold.moveTo(22, -44);
    fold.lineTo(22, -32);
    fold.lineTo(34, -32);
    fold.closeSubpath();
    painter.setBrush(QColor(215, 205, 180));
    painter.drawPath(fold);

    QFont letters(QStringLiteral("DejaVu Serif"));
    letters.setBold(true);
    letters.setPixelSize(34);
    painter.setFont(letters);
    painter.setPen(QColor(kCrimson));
    painter.drawText(QRectF(-34, -44, 68, 44), Qt::AlignCenter, QStringLiteral("Ж"));
    painter.setPen(QPen(QColor(90, 90, 90), 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(0, -4), QPointF(0, 8));
    painter.drawLine(QPointF(-5, 3), QPointF(0, 9));
    painter.drawLine(QPointF(5, 3), QPointF(0, 9));
    letters.setPixelSize(28);
    painter.setFont(letters);
    painter.setPen(QColor(kNavy));
    painter.drawText(QRectF(-34, 10, 68, 34), Qt::AlignCenter, QStringLiteral("Zh"));
    painter.restore();

    // A quill resting across the page.
    QPainterPath quill;
    quill.moveTo(14, 112);
    quill.cubicTo(40, 92, 70, 60, 100, 40);
    quill.cubicTo(84, 66, 56, 92, 18, 112);
    quill.closeSubpath();
    painter.setBrush(QColor(250, 250, 250, 235));
    painter.setPen(QPen(QColor(120, 120, 130), 1));
    painter.drawPath(quill);
    painter.setPen(QPen(QColor(60, 60, 70), 1.5));
    painter.drawLine(QPointF(10, 116), QPointF(60, 80));
    painter.end();
    return picture;
}

QList<QRgb> BannerColourTable() {
    QList<QRgb> table{kWhite, kSilver, kGray, kBlack, kNavy, kCrimson, kGold};
    const int levels[] = {0, 51, 102, 153, 204, 255};
    for (int red : levels) {
        for (int green : levels) {
            for (int blue : levels) {
                const QRgb colour = qRgb(red, green, blue);
                if (!table.contains(colour)) {
                    table.append(colour);
                }
            }
        }
    }
    for (int grey = 4; grey < 256 && table.size() < 256; grey += 4) {
        const QRgb colour = qRgb(grey, grey, grey);
        if (!table.contains(colour)) {
            table.append(colour);
        }
    }
    return table;
}

void DrawEmbossedText(QPainter& painter, const QFont& font, QPoint origin, const QString& text) {
    painter.setFont(font);
    painter.setPen(QColor(kWhite));
    painter.drawText(origin + QPoint(-1, -1), text);
    painter.setPen(QColor(kGray));
    painter.drawText(origin + QPoint(1, 1), text);
    painter.drawText(origin + QPoint(2, 2), text);
    painter.setPen(QColor(kNavy));
    painter.drawText(origin, text);
}

QImage DrawBanner() {
    QImage drawing(259, 47, QImage::Format_RGB32);
    drawing.fill(kWhite);
    QPainter painter(&drawing);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);

    QFont title(QStringLiteral("DejaVu Serif"));
    title.setBold(true);
    title.setPixelSize(30);
    title.setStyleStrategy(QFont::NoAntialias);
    DrawEmbossedText(painter, title, QPoint(6, 30), QStringLiteral("Miravesk"));

    // Three small squares in the accent colours, and the subtitle underneath.
    const QRgb accents[] = {kCrimson, kGold, kNavy};
    for (int i = 0; i < 3; ++i) {
        painter.fillRect(QRect(186 + 22 * i, 10, 16, 16), QColor(kBlack));
        painter.fillRect(QRect(187 + 22 * i, 11, 14, 14), QColor(accents[i]));
        painter.fillRect(QRect(187 + 22 * i, 11, 14, 1), QColor(kWhite));
        painter.fillRect(QRect(187 + 22 * i, 11, 1, 14), QColor(kWhite));
    }
    QFont subtitle(QStringLiteral("DejaVu Sans"));
    subtitle.setPixelSize(10);
    subtitle.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(subtitle);
    painter.setPen(QColor(kBlack));
    painter.drawText(QRect(6, 34, 250, 12), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("кириллица  \u2192  latinica"));
    painter.fillRect(QRect(150, 39, 103, 1), QColor(kGray));
    painter.fillRect(QRect(150, 40, 103, 1), QColor(kWhite));
    painter.fillRect(QRect(150, 41, 103, 2), QColor(kSilver));
    painter.end();

    const QList<QRgb> table = BannerColourTable();
    QHash<QRgb, int> indexOf;
    for (int i = 0; i < table.size(); ++i) {
        indexOf.insert(table[i], i);
    }
    QImage banner(drawing.size(), QImage::Format_Indexed8);
    banner.setColorTable(table);
    for (int y = 0; y < drawing.height(); ++y) {
        for (int x = 0; x < drawing.width(); ++x) {
            const QRgb colour = drawing.pixel(x, y) | 0xFF000000;
            if (!indexOf.contains(colour)) {
                std::fprintf(stderr, "banner colour %08x at %d,%d is not in the table\n", colour, x,
                             y);
                return {};
            }
            banner.setPixel(x, y, static_cast<uint>(indexOf.value(colour)));
        }
    }
    return banner;
}

bool RenderSvg(const QString& svgPath, int size, const QString& pngPath) {
    QSvgRenderer renderer(svgPath);
    if (!renderer.isValid())
        return false;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    return image.save(pngPath, "PNG");
}

constexpr char kUsage[] = "usage: picturegen --svg PICTURE.svg SIZE OUTPUT.png\n"
                          "       picturegen OUTPUT_FOLDER   (the About dialog's pictures)\n";

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 5 && std::string_view(argv[1]) == "--svg") {
        bool isNumber = false;
        const int size = QString::fromLocal8Bit(argv[3]).toInt(&isNumber);
        if (!isNumber || size < 1 || size > 4096) {
            std::fprintf(stderr, "%s", kUsage);
            return 2;
        }
        if (!RenderSvg(QString::fromLocal8Bit(argv[2]), size, QString::fromLocal8Bit(argv[4]))) {
            std::fprintf(stderr, "picturegen: could not render %s to %s\n", argv[2], argv[4]);
            return 1;
        }
        return 0;
    }
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QImage banner = DrawBanner();
    if (banner.isNull() || !DrawPicture().save(folder.filePath("about-picture.jpg"), "JPG", 90) ||
        !banner.save(folder.filePath("about-banner.png"), "PNG")) {
        std::fprintf(stderr, "could not write the pictures\n");
        return 1;
    }
    return 0;
}
