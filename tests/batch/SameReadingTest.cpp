// The window's Open, --detect and the batch program's recoding read the same bytes the same way:
// the same text and the same encoding name, over inputs that are awkward for a reader.
#include "BatchProcess.h"
#include "ForeignTexts.h"

#include "miravesk/Recoder.h"
#include "miravesk/TextFiles.h"
#include "miravesk/WholeText.h"

#include <QBuffer>
#include <QImage>
#include <QStringEncoder>

namespace miravesk::testing_support {
namespace {

const QString kRussian =
    QStringLiteral("Старый мельник жил у реки, и каждое утро он открывал ставни навстречу солнцу. "
                   "Ёлки шумели за мостом; \"Щи да каша - пища наша\", - говорил он внукам.\n");

QByteArray Encoded(const QString& text, const char* encoding, bool byteOrderMark = false) {
    QStringEncoder encoder(encoding, byteOrderMark ? QStringConverter::Flag::WriteBom
                                                   : QStringConverter::Flag::Default);
    return encoder.encode(text);
}

// A picture with enough detail that its compressed data look like noise.
QByteArray Png() {
    QImage image(96, 96, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x ^ y) * 3 % 256));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// A gzip member around zlib's deflate data (qCompress adds a length and a zlib header).
QByteArray Gzip(const QByteArray& data) {
    const QByteArray zlib = qCompress(data, 9);
    return QByteArray("\x1F\x8B\x08\x00\x00\x00\x00\x00\x02\x03", 10) +
           zlib.mid(6, zlib.size() - 10) + QByteArray(8, '\0');
}

QByteArray Executable() {
    QFile file(QStringLiteral(MIRAVESK_RECODE_PROGRAM));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.read(256 * 1024);
}

struct AwkwardInput {
    QString name;
    QByteArray bytes;
    bool notRussian = false; // the window warns, the batch program leaves it alone
    std::optional<Encoding> encoding = std::nullopt;
};

QList<AwkwardInput> AwkwardInputs() {
    QList<AwkwardInput> inputs;
    for (const qsizetype edge : {qsizetype{64} * 1024, qsizetype{256} * 1024}) {
        for (const qsizetype shift : {-1, 0, 1}) {
            for (const char* tail : {"UTF-8", "windows-1251", "KOI8-R"}) {
                inputs.append({QStringLiteral("ascii %1 + %2").arg(edge + shift).arg(tail),
                               QByteArray(edge + shift, 'a') + '\n' + Encoded(kRussian, tail)});
            }
        }
    }
    inputs.append({"mark-like bytes after ascii",
                   QByteArray(256 * 1024, 'a') +
                       Encoded(QStringLiteral("яюблоко и груша\n"), "windows-1251")});
    inputs.append(
        {"utf-8 mark after ascii", QByteArray(1000, 'a') + Encoded(kRussian, "UTF-8", true)});
    QByteArray lone = Encoded(QStringLiteral("Жук "), "UTF-16LE", true);
    lone.append("\x00\xD8", 2).append(Encoded(QStringLiteral(" ёж\r\n"), "UTF-16LE"));
    inputs.append({"lone surrogate", lone});
    inputs.append({"png", Png(), true});
    inputs.append({"gzip", Gzip(kRussian.toUtf8().repeated(50) + Png()), true});
    inputs.append({"executable", Executable(), true});
    const QByteArray utf8 = kRussian.toUtf8().repeated(100);
    inputs.append({"nearly valid utf-8", utf8 + "\xFF" + utf8, false, Encoding::Utf8});
    inputs.append({"cp866 capitals",
                   Encoded(QStringLiteral("ВСЁ ХОРОШО. СЪЕЗД № 5 ОТКРЫЛСЯ В МОСКВЕ. ЁЛКИ, ЁЖИКИ И "
                                          "МЁД.\r\nПРИКАЗ № 12 ОТ 3 МАЯ: ВСЕМ ЯВИТЬСЯ.\r\n"),
                           "IBM866"),
                   false, Encoding::Cp866});
    for (const ForeignText& foreign : ForeignTexts())
        inputs.append({QString::fromLatin1(foreign.name), ForeignBytes(foreign), true});
    return inputs;
}

// What a text comes to in the window after Recode: up to the first NUL, line breaks as '\n'.
QString AsThePaneHoldsIt(QString text) {
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

using SameReadingTest = BatchProgramTest;

TEST_F(SameReadingTest, WindowDetectionAndBatchRecodingAgree) {
    const Recoder recoder(MakeDefaultRules());
    for (const AwkwardInput& input : AwkwardInputs()) {
        const std::string name = input.name.toStdString();
        const QString path = WriteFile(QStringLiteral("input.bin"), input.bytes);
        const LoadedText window = LoadTextFile(path);
        ASSERT_TRUE(window.ok()) << name;
        const QString windowRecoded = QString::fromStdU16String(RecodeWholeText(
            std::u16string_view(QStringView(window.text).utf16(), std::size_t(window.text.size())),
            recoder));
        const QByteArray encodingName = EncodingName(window.encoding).toUtf8();
        EXPECT_EQ(window.plausible, !input.notRussian) << name;
        if (input.encoding) {
            EXPECT_EQ(EncodingName(window.encoding), EncodingName(*input.encoding)) << name;
        }

        const BatchRun detect = Run({"--detect", "input.bin"});
        EXPECT_EQ(detect.out, "input.bin: " + encodingName + "\n") << name;

        const BatchRun batch = Run({"input.bin"});
        if (!window.plausible) {
            EXPECT_EQ(batch.exitCode, 1) << name;
            EXPECT_TRUE(batch.err.contains("does not look like Russian text in " + encodingName))
                << name << ": " << batch.err.constData();
            EXPECT_TRUE(batch.out.isEmpty()) << name;
            continue;
        }
        EXPECT_EQ(batch.exitCode, window.replacedBytes > 0 ? 1 : 0)
            << name << ": " << batch.err.constData();
        EXPECT_EQ(batch.err.contains("not valid"), window.replacedBytes > 0) << name;
        EXPECT_TRUE(AsThePaneHoldsIt(QString::fromUtf8(batch.out)) == windowRecoded) << name;
    }
}

} // namespace
} // namespace miravesk::testing_support
