#include "Icons.h"

#include <QPixmap>
#include <QTest>

#include <set>

using namespace miravesk;

namespace {

constexpr int kPictureCount = 9;

ToolbarPicture PictureAt(int index) {
    return static_cast<ToolbarPicture>(index);
}

int OpaquePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        }
    }
    return count;
}

} // namespace

class IconsTest : public QObject {
    Q_OBJECT

private slots:
    void picturesFillTheirSizesAndDifferFromOneAnother_data() {
        QTest::addColumn<int>("size");
        QTest::newRow("16") << 16;
        QTest::newRow("32") << 32;
    }

    void picturesFillTheirSizesAndDifferFromOneAnother() {
        QFETCH(int, size);
        std::set<QByteArray> seen;
        for (int index = 0; index < kPictureCount; ++index) {
            const QImage image = MakeOwnToolbarIcon(PictureAt(index))
                                     .pixmap(size, size)
                                     .toImage()
                                     .convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(image.size(), QSize(size, size));
            const int opaque = OpaquePixels(image);
            QVERIFY2(opaque > size * size / 5, qPrintable(QString::number(index)));
            QVERIFY2(opaque < size * size, qPrintable(QString::number(index))); // has a shape
            const QByteArray pixels(reinterpret_cast<const char*>(image.constBits()),
                                    image.sizeInBytes());
            QVERIFY2(seen.insert(pixels).second, qPrintable(QString::number(index)));
        }
    }

    // Open to About can be disabled and bring their own grey form; Help and Exit never are.
    void onlyTheFirstSevenCarryADisabledForm() {
        for (int index = 0; index < kPictureCount; ++index) {
            const QIcon icon = MakeOwnToolbarIcon(PictureAt(index));
            const bool carries = !icon.availableSizes(QIcon::Disabled).isEmpty();
            QCOMPARE(carries, index < 7);
            if (!carries) {
                continue;
            }
            const QImage disabled = icon.pixmap(16, 16, QIcon::Disabled).toImage();
            QCOMPARE(
                disabled,
                MakeDisabledForm(icon.pixmap(16, 16).toImage()).convertToFormat(disabled.format()));
        }
    }

    void disabledFormIsGreyEmbossedAndDropsLightAreas() {
        QImage picture(4, 4, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        picture.setPixel(1, 1, qRgb(200, 20, 20));   // dark red stroke
        picture.setPixel(2, 1, qRgb(255, 230, 120)); // light yellow fill
        picture.setPixel(1, 2, qRgba(0, 0, 0, 40));  // faint edge of a smoothed line

        const QImage form = MakeDisabledForm(picture);

        QCOMPARE(form.pixel(1, 1), qRgb(128, 128, 128));
        QCOMPARE(form.pixel(2, 2), qRgb(255, 255, 255)); // the highlight below and right
        QCOMPARE(qAlpha(form.pixel(2, 1)), 0);
        QCOMPARE(qAlpha(form.pixel(1, 2)), 0);
        QCOMPARE(OpaquePixels(form), 2);
    }

    void toolbarIconsExistWithOrWithoutATheme() {
        for (int index = 0; index < kPictureCount; ++index) {
            const QIcon icon = MakeToolbarIcon(PictureAt(index));
            QVERIFY(!icon.isNull());
            QVERIFY(!icon.pixmap(16, 16).isNull());
        }
    }

    void windowIconComesInThreeSizes() {
        const QIcon icon = MakeWindowIcon();
        QCOMPARE(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}}));
        const QImage large = icon.pixmap(48, 48).toImage();
        QCOMPARE(qAlpha(large.pixel(24, 1)), 255); // a filled tile, not a bare glyph
    }
};

QTEST_MAIN(IconsTest)
#include "IconsTest.moc"
