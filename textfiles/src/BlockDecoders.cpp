#include "BlockDecoders.h"

#include "miravesk/Utf.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace miravesk {
namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080;
constexpr char16_t kReplacement = u'\uFFFD';

// Counts what a decoder replaced in one block.
class Replacements {
public:
    explicit Replacements(const char16_t* out) : out_(out) {}

    char16_t* Replace(char16_t* at, std::size_t bytes) {
        if (!first_)
            first_ = static_cast<std::size_t>(at - out_);
        count_ += static_cast<qint64>(bytes);
        *at++ = kReplacement;
        return at;
    }
    BlockDecoder::Result Done(char16_t* end) const { return {end, count_, first_}; }

private:
    const char16_t* out_;
    qint64 count_ = 0;
    std::optional<std::size_t> first_;
};

// UTF-8, the common case, has a decoder of its own that is several times faster than the
// general converters on Cyrillic text.
class Utf8Decoder final : public BlockDecoder {
public:
    explicit Utf8Decoder(bool atStart) : atStart_(atStart) {}

    std::size_t RequiredSpace(qsizetype size) const override {
        return static_cast<std::size_t>(size) + sizeof pending_;
    }

    Result Decode(QByteArrayView bytes, bool atEnd, char16_t* out) override {
        if (pendingSize_ > 0) {
            joined_.assign(pending_, pending_ + pendingSize_);
            joined_.append(bytes.data(), static_cast<std::size_t>(bytes.size()));
            bytes = QByteArrayView(joined_.data(), static_cast<qsizetype>(joined_.size()));
            pendingSize_ = 0;
        }
        const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
        const auto* const end = in + bytes.size();
        Replacements replaced(out);
        if (atStart_) {
            static constexpr unsigned char kByteOrderMark[] = {0xEF, 0xBB, 0xBF};
            const auto available = std::min<std::size_t>(3, static_cast<std::size_t>(end - in));
            if (std::equal(in, in + available, kByteOrderMark)) {
                if (available < 3 && !atEnd)
                    return Hold(in, end, out, replaced);
                in += available == 3 ? 3 : 0;
            }
            atStart_ = false;
        }
        char16_t* o = out;
        while (in != end) {
            const unsigned lead = *in;
            if (lead < 0x80) {
                std::uint64_t word;
                if (end - in >= 8 &&
                    (std::memcpy(&word, in, sizeof word), (word & kHighBits) == 0)) {
                    for (int k = 0; k < 8; ++k)
                        o[k] = in[k];
                    in += 8;
                    o += 8;
                } else {
                    *o++ = static_cast<char16_t>(lead);
                    ++in;
                }
                continue;
            }
            // Two-byte characters, Cyrillic among them, take the short way.
            if (lead >= 0xC2 && lead <= 0xDF && end - in >= 2 && (in[1] & 0xC0) == 0x80) {
                *o++ = static_cast<char16_t>(((lead & 0x1Fu) << 6) | (in[1] & 0x3Fu));
                in += 2;
                continue;
            }
            const Utf8Character character = ReadUtf8Character(in, end);
            if (character.kind == Utf8Character::Kind::Valid) {
                o = WriteUtf16(o, character.codePoint);
            } else if (character.kind == Utf8Character::Kind::Cut && !atEnd) {
                return Hold(in, end, o, replaced);
            } else {
                o = replaced.Replace(o, character.length);
            }
            in += character.length;
        }
        return replaced.Done(o);
    }

    std::optional<QByteArray> ReleaseUtf8() override {
        if (atStart_)
            return std::nullopt;
        QByteArray held(pending_, pendingSize_);
        pendingSize_ = 0;
        return held;
    }

private:
    // Keeps the bytes of a cut character for the next block.
    Result Hold(const unsigned char* from, const unsigned char* end, char16_t* o,
                const Replacements& replaced) {
        pendingSize_ = static_cast<int>(end - from);
        if (pendingSize_ > 0) // an empty block may come with no buffer at all
            std::memcpy(pending_, from, static_cast<std::size_t>(pendingSize_));
        return replaced.Done(o);
    }

    char pending_[4] = {};
    int pendingSize_ = 0;
    bool atStart_;
    std::string joined_;
};

class Utf16Decoder final : public BlockDecoder {
public:
    Utf16Decoder(bool bigEndian, bool atStart) : bigEndian_(bigEndian), atStart_(atStart) {}

    std::size_t RequiredSpace(qsizetype size) const override {
        return static_cast<std::size_t>(size) / 2 + 4;
    }

    Result Decode(QByteArrayView bytes, bool atEnd, char16_t* out) override {
        Replacements replaced(out);
        char16_t* o = out;
        const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
        const auto* const end = in + bytes.size();
        while (in != end) {
            if (!hasOddByte_) {
                oddByte_ = *in++;
                hasOddByte_ = true;
                continue;
            }
            hasOddByte_ = false;
            const unsigned char second = *in++;
            const auto unit = static_cast<char16_t>(bigEndian_ ? (oddByte_ << 8) | second
                                                               : (second << 8) | oddByte_);
            if (atStart_) {
                atStart_ = false;
                if (unit == u'\uFEFF')
                    continue;
            }
            o = Take(unit, o, replaced);
        }
        if (atEnd) {
            if (heldHigh_) {
                heldHigh_ = false;
                o = replaced.Replace(o, 2);
            }
            if (hasOddByte_) {
                hasOddByte_ = false;
                o = replaced.Replace(o, 1);
            }
        }
        return replaced.Done(o);
    }

private:
    // A high surrogate waits for its low half, which may come with the next block.
    char16_t* Take(char16_t unit, char16_t* o, Replacements& replaced) {
        if (heldHigh_) {
            heldHigh_ = false;
            if (IsLowSurrogate(unit)) {
                *o++ = highUnit_;
                *o++ = unit;
                return o;
            }
            o = replaced.Replace(o, 2);
        }
        if (IsHighSurrogate(unit)) {
            heldHigh_ = true;
            highUnit_ = unit;
        } else if (IsLowSurrogate(unit)) {
            o = replaced.Replace(o, 2);
        } else {
            *o++ = unit;
        }
        return o;
    }

    bool bigEndian_;
    bool atStart_;
    bool hasOddByte_ = false;
    unsigned char oddByte_ = 0;
    bool heldHigh_ = false;
    char16_t highUnit_ = 0;
};

using ByteTable = std::array<char16_t, 256>;

// Every byte of a single-byte encoding stands for one character, so one table lookup decodes it.
// The tables come from Qt's converters (ICU), once.
const ByteTable& TableOf(Encoding encoding) {
    static const auto tables = [] {
        std::array<ByteTable, SupportedEncodingCount> all{};
        for (const Encoding each : SupportedEncodings()) {
            if (IsUnicodeEncoding(each))
                continue;
            QStringDecoder decoder = MakeDecoder(each);
            ByteTable& table = all[static_cast<std::size_t>(each)];
            for (int byte = 0; byte < 256; ++byte) {
                const char value = static_cast<char>(byte);
                const QString text = decoder.decode(QByteArrayView(&value, 1));
                table[static_cast<std::size_t>(byte)] =
                    text.size() == 1 ? text.front().unicode() : kReplacement;
            }
        }
        return all;
    }();
    return tables[static_cast<std::size_t>(encoding)];
}

class SingleByteDecoder final : public BlockDecoder {
public:
    explicit SingleByteDecoder(Encoding encoding) : table_(TableOf(encoding)) {}

    std::size_t RequiredSpace(qsizetype size) const override {
        return static_cast<std::size_t>(size);
    }

    Result Decode(QByteArrayView bytes, bool, char16_t* out) override {
        char16_t* o = out;
        for (const char byte : bytes)
            *o++ = table_[static_cast<unsigned char>(byte)];
        return {o, 0, std::nullopt};
    }

private:
    const ByteTable& table_;
};

} // namespace

std::unique_ptr<BlockDecoder> MakeBlockDecoder(Encoding encoding, bool atStart) {
    switch (encoding) {
    case Encoding::Utf8:
        return std::make_unique<Utf8Decoder>(atStart);
    case Encoding::Utf16LE:
        return std::make_unique<Utf16Decoder>(false, atStart);
    case Encoding::Utf16BE:
        return std::make_unique<Utf16Decoder>(true, atStart);
    default:
        return std::make_unique<SingleByteDecoder>(encoding);
    }
}

} // namespace miravesk
