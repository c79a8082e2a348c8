#include "BlockCodecs.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace miravesk::batch {
namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080;

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

class Utf8Decoder final : public BlockDecoder {
public:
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
        if (atStart_) {
            static constexpr unsigned char kByteOrderMark[] = {0xEF, 0xBB, 0xBF};
            const auto available = std::min<std::size_t>(3, static_cast<std::size_t>(end - in));
            if (std::equal(in, in + available, kByteOrderMark)) {
                if (available < 3 && !atEnd)
                    return Hold(in, end, out);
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
            // The second byte's range excludes overlong forms, surrogates and values past
            // U+10FFFF.
            std::ptrdiff_t length = 0;
            unsigned low = 0x80;
            unsigned high = 0xBF;
            if (lead >= 0xC2 && lead <= 0xDF) {
                length = 2;
            } else if (lead >= 0xE0 && lead <= 0xEF) {
                length = 3;
                low = lead == 0xE0 ? 0xA0 : 0x80;
                high = lead == 0xED ? 0x9F : 0xBF;
            } else if (lead >= 0xF0 && lead <= 0xF4) {
                length = 4;
                low = lead == 0xF0 ? 0x90 : 0x80;
                high = lead == 0xF4 ? 0x8F : 0xBF;
            } else {
                return Invalid(out, o);
            }
            const std::ptrdiff_t available = std::min(length, end - in);
            bool valid = available < 2 || (in[1] >= low && in[1] <= high);
            for (std::ptrdiff_t k = 2; k < available; ++k)
                valid = valid && (in[k] & 0xC0) == 0x80;
            if (!valid)
                return Invalid(out, o);
            if (available < length) {
                if (atEnd)
                    return Invalid(out, o);
                return Hold(in, end, o);
            }
            std::uint32_t point = lead & (0x7Fu >> length);
            for (std::ptrdiff_t k = 1; k < length; ++k)
                point = (point << 6) | (in[k] & 0x3Fu);
            if (point >= 0x10000) {
                point -= 0x10000;
                *o++ = static_cast<char16_t>(0xD800 + (point >> 10));
                *o++ = static_cast<char16_t>(0xDC00 + (point & 0x3FF));
            } else {
                *o++ = static_cast<char16_t>(point);
            }
            in += length;
        }
        return Result{o, std::nullopt};
    }

private:
    // Keeps the bytes of a cut character for the next block.
    Result Hold(const unsigned char* from, const unsigned char* end, char16_t* o) {
        pendingSize_ = static_cast<int>(end - from);
        if (pendingSize_ > 0) // an empty block may come with no buffer at all
            std::memcpy(pending_, from, static_cast<std::size_t>(pendingSize_));
        return Result{o, std::nullopt};
    }
    static Result Invalid(char16_t* out, char16_t* o) {
        return Result{o, static_cast<std::size_t>(o - out)};
    }

    char pending_[4] = {};
    int pendingSize_ = 0;
    bool atStart_ = true;
    std::string joined_;
};

class Utf8Encoder final : public BlockEncoder {
public:
    std::optional<std::size_t> Encode(std::u16string_view text, QByteArray& out) override {
        const qsizetype start = out.size();
        out.resize(start + 3 * static_cast<qsizetype>(text.size()));
        auto* o = reinterpret_cast<unsigned char*>(out.data() + start);
        const char16_t* in = text.data();
        const char16_t* const end = in + text.size();
        while (in != end) {
            if (end - in >= 4 && (in[0] | in[1] | in[2] | in[3]) < 0x80) {
                for (int k = 0; k < 4; ++k)
                    o[k] = static_cast<unsigned char>(in[k]);
                in += 4;
                o += 4;
                continue;
            }
            const char16_t unit = *in;
            if (unit < 0x80) {
                *o++ = static_cast<unsigned char>(unit);
            } else if (unit < 0x800) {
                *o++ = static_cast<unsigned char>(0xC0 | (unit >> 6));
                *o++ = static_cast<unsigned char>(0x80 | (unit & 0x3F));
            } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
                if (!IsHighSurrogate(unit) || end - in < 2 || !IsLowSurrogate(in[1]))
                    return static_cast<std::size_t>(in - text.data());
                const std::uint32_t point =
                    0x10000 + ((std::uint32_t{unit} - 0xD800) << 10) + (in[1] - 0xDC00u);
                *o++ = static_cast<unsigned char>(0xF0 | (point >> 18));
                *o++ = static_cast<unsigned char>(0x80 | ((point >> 12) & 0x3F));
                *o++ = static_cast<unsigned char>(0x80 | ((point >> 6) & 0x3F));
                *o++ = static_cast<unsigned char>(0x80 | (point & 0x3F));
                ++in;
            } else {
                *o++ = static_cast<unsigned char>(0xE0 | (unit >> 12));
                *o++ = static_cast<unsigned char>(0x80 | ((unit >> 6) & 0x3F));
                *o++ = static_cast<unsigned char>(0x80 | (unit & 0x3F));
            }
            ++in;
        }
        out.resize(reinterpret_cast<char*>(o) - out.data());
        return std::nullopt;
    }
};

// Qt's converters (ICU behind them) for every other encoding.
class QtDecoder final : public BlockDecoder {
public:
    explicit QtDecoder(Encoding encoding) : decoder_(MakeDecoder(encoding)) {}

    std::size_t RequiredSpace(qsizetype size) const override {
        return static_cast<std::size_t>(decoder_.requiredSpace(size));
    }

    Result Decode(QByteArrayView bytes, bool atEnd, char16_t* out) override {
        auto* const end = reinterpret_cast<char16_t*>(
            decoder_.appendToBuffer(reinterpret_cast<QChar*>(out), bytes));
        if (decoder_.hasError()) {
            // The decoder marks what it could not read with U+FFFD.
            return Result{end, static_cast<std::size_t>(std::find(out, end, u'\uFFFD') - out)};
        }
        if (atEnd && decoder_.HoldsCutCharacter())
            return Result{end, static_cast<std::size_t>(end - out)};
        return Result{end, std::nullopt};
    }

private:
    // Qt's decoders keep the bytes of a character cut at the end of a block in their state.
    class Decoder : public QStringDecoder {
    public:
        explicit Decoder(QStringDecoder&& decoder) : QStringDecoder(std::move(decoder)) {}
        bool HoldsCutCharacter() const { return state.remainingChars != 0; }
    };
    Decoder decoder_;
};

class QtEncoder final : public BlockEncoder {
public:
    explicit QtEncoder(Encoding encoding) : encoding_(encoding), encoder_(MakeEncoder(encoding)) {}

    std::optional<std::size_t> Encode(std::u16string_view text, QByteArray& out) override {
        const QStringView view(text.data(), static_cast<qsizetype>(text.size()));
        const qsizetype start = out.size();
        out.resize(start + encoder_.requiredSpace(view.size()));
        char* const end = encoder_.appendToBuffer(out.data() + start, view);
        out.resize(end - out.data());
        if (!encoder_.hasError())
            return std::nullopt;
        return FirstUnencodable(text);
    }

private:
    // Encodes one character at a time until the encoder fails; only done once, on failure.
    std::size_t FirstUnencodable(std::u16string_view text) const {
        QStringEncoder probe = MakeEncoder(encoding_);
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t width = IsHighSurrogate(text[at]) && at + 1 < text.size() ? 2 : 1;
            const QByteArray encoded = // encode() is lazy until converted
                probe.encode(QStringView(text.data() + at, static_cast<qsizetype>(width)));
            if (probe.hasError())
                break;
            at += width;
        }
        return at;
    }

    Encoding encoding_;
    QStringEncoder encoder_;
};

} // namespace

std::unique_ptr<BlockDecoder> MakeBlockDecoder(Encoding encoding) {
    if (encoding == Encoding::Utf8)
        return std::make_unique<Utf8Decoder>();
    return std::make_unique<QtDecoder>(encoding);
}

std::unique_ptr<BlockEncoder> MakeBlockEncoder(Encoding encoding) {
    if (encoding == Encoding::Utf8)
        return std::make_unique<Utf8Encoder>();
    return std::make_unique<QtEncoder>(encoding);
}

} // namespace miravesk::batch
