#include "miravesk/TextFiles.h"

namespace miravesk {

LoadedText LoadTextFile(const QString&) {
    return {};
}

QString DecodeTextFile(const QByteArray&) {
    return {};
}

QByteArray EncodeTextFile(const QString&) {
    return {};
}

std::optional<QString> SaveTextFile(const QString&, const QString&) {
    return std::nullopt;
}

} // namespace miravesk
