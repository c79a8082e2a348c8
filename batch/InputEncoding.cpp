#include "InputEncoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace miravesk::batch {
namespace {

// How many bytes at the end of `bytes` belong to a UTF-8 sequence that is still incomplete.
qsizetype CutSequenceLength(QByteArrayView bytes) {
    for (qsizetype back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((byte & 0xC0) != 0x80) {
            const qsizetype needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            return needed > back ? back : 0;
        }
    }
    return 0;
}

} // namespace

QByteArray DetectEncoding(QByteArrayView sample, bool atEnd) {
    const QByteArrayView whole = atEnd ? sample : sample.chopped(CutSequenceLength(sample));
    return whole.isValidUtf8() ? QByteArrayLiteral("UTF-8") : QByteArrayLiteral("windows-1251");
}

bool IsKnownEncoding(const QByteArray& name) {
    return QStringDecoder(name.constData()).isValid() && QStringEncoder(name.constData()).isValid();
}

} // namespace miravesk::batch
