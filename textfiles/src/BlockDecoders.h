#pragma once

#include "miravesk/Encodings.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <cstddef>
#include <memory>
#include <optional>

namespace miravesk {

// Decodes an input block by block. Bytes that are not valid in the encoding (and, in UTF-16,
// halves of surrogate pairs that stand alone) become one U+FFFD for each maximal run that could
// have begun a character, and are counted; bytes of a character cut at a block's end wait for
// the next block.
class BlockDecoder {
public:
    virtual ~BlockDecoder() = default;

    // Room to leave at `out` for decoding `size` more bytes.
    virtual std::size_t RequiredSpace(qsizetype size) const = 0;

    struct Result {
        char16_t* end = nullptr; // end of what was written
        qint64 replacedBytes = 0;
        std::optional<std::size_t> firstReplacement; // index of the first U+FFFD written for them
    };
    // `atEnd`: no bytes follow, so a cut character is replaced too.
    virtual Result Decode(QByteArrayView bytes, bool atEnd, char16_t* out) = 0;

    // A UTF-8 decoder past the input's first bytes stops and hands back the bytes of a character
    // cut at the end of the last block; nothing from any other decoder, or while a byte-order
    // mark may still be cut.
    virtual std::optional<QByteArray> ReleaseUtf8() { return std::nullopt; }
};

// `atStart`: the first block is the start of the input, where a byte-order mark is dropped.
std::unique_ptr<BlockDecoder> MakeBlockDecoder(Encoding encoding, bool atStart);

} // namespace miravesk
