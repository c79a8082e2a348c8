#pragma once

#include "miravesk/Encodings.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

namespace miravesk::batch {

// Decodes an input block by block; bytes of a character cut at a block's end wait for the next.
class BlockDecoder {
public:
    virtual ~BlockDecoder() = default;

    // Room to leave at `out` for decoding `size` more bytes.
    virtual std::size_t RequiredSpace(qsizetype size) const = 0;

    struct Result {
        char16_t* end = nullptr; // end of what was written
        // Set when the bytes are not valid in the encoding: the first unit written after the
        // last good character (the rest of the block is dropped).
        std::optional<std::size_t> invalidAt;
    };
    // `atEnd`: no bytes follow, so a cut character is an error too.
    virtual Result Decode(QByteArrayView bytes, bool atEnd, char16_t* out) = 0;
};

// Encodes recoded text block by block.
class BlockEncoder {
public:
    virtual ~BlockEncoder() = default;

    // Appends the bytes of `text` to `out`; on a character the encoding cannot hold, returns
    // its index in `text`, and what `out` holds is then of no use.
    virtual std::optional<std::size_t> Encode(std::u16string_view text, QByteArray& out) = 0;
};

// UTF-8, the common case, gets a codec of its own that is several times faster than the general
// one on Cyrillic text; the others use the program's shared converters.
std::unique_ptr<BlockDecoder> MakeBlockDecoder(Encoding encoding);
std::unique_ptr<BlockEncoder> MakeBlockEncoder(Encoding encoding);

} // namespace miravesk::batch
