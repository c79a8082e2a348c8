#pragma once

// UTF-16 surrogate pairs and strict UTF-8, for every part of the program that reads or writes
// Unicode text by hand (scheme files, the settings file, text files). Strict UTF-8 refuses
// overlong forms, surrogates and values past U+10FFFF, as the Unicode standard asks.
// Header-only, so that the hot loops of the text decoders can inline it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace miravesk {

constexpr bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
constexpr bool IsSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

constexpr char32_t JoinSurrogates(char16_t high, char16_t low) {
    return 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) +
           (static_cast<char32_t>(low) - 0xDC00);
}

// One character of a UTF-16 text: a pair's two units, or one unit (a lone surrogate is taken as
// it stands; `lone` says so).
struct Utf16Character {
    char32_t codePoint;
    std::size_t units;
    bool lone;
};

constexpr Utf16Character Utf16CharacterAt(std::u16string_view text, std::size_t at) {
    const char16_t unit = text[at];
    if (!IsSurrogate(unit))
        return {unit, 1, false};
    if (IsHighSurrogate(unit) && at + 1 < text.size() && IsLowSurrogate(text[at + 1]))
        return {JoinSurrogates(unit, text[at + 1]), 2, false};
    return {unit, 1, true};
}

// Writes the UTF-16 units of a code point (one or two) at `out`; returns the end.
constexpr char16_t* WriteUtf16(char16_t* out, char32_t codePoint) {
    if (codePoint < 0x10000) {
        *out++ = static_cast<char16_t>(codePoint);
        return out;
    }
    codePoint -= 0x10000;
    *out++ = static_cast<char16_t>(0xD800 + (codePoint >> 10));
    *out++ = static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
    return out;
}

inline void AppendUtf16(std::u16string& out, char32_t codePoint) {
    char16_t units[2];
    out.append(units, static_cast<std::size_t>(WriteUtf16(units, codePoint) - units));
}

// Writes the UTF-8 bytes of a code point (one to four) at `out`; returns the end.
constexpr unsigned char* WriteUtf8(unsigned char* out, char32_t codePoint) {
    if (codePoint < 0x80) {
        *out++ = static_cast<unsigned char>(codePoint);
    } else if (codePoint < 0x800) {
        *out++ = static_cast<unsigned char>(0xC0 | (codePoint >> 6));
        *out++ = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        *out++ = static_cast<unsigned char>(0xE0 | (codePoint >> 12));
        *out++ = static_cast<unsigned char>(0x80 | ((codePoint >> 6) & 0x3F));
        *out++ = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
    } else {
        *out++ = static_cast<unsigned char>(0xF0 | (codePoint >> 18));
        *out++ = static_cast<unsigned char>(0x80 | ((codePoint >> 12) & 0x3F));
        *out++ = static_cast<unsigned char>(0x80 | ((codePoint >> 6) & 0x3F));
        *out++ = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
    }
    return out;
}

inline void AppendUtf8(std::string& out, char32_t codePoint) {
    unsigned char bytes[4];
    out.append(reinterpret_cast<const char*>(bytes),
               static_cast<std::size_t>(WriteUtf8(bytes, codePoint) - bytes));
}

// What the bytes at the start of a UTF-8 text hold.
struct Utf8Character {
    enum class Kind {
        Valid,   // a character of `length` bytes
        Cut,     // the bytes end inside a character that is valid so far
        Invalid, // `length` bytes (at least one) that no character can start with: the longest
                 // start of a valid sequence, or one byte, which one replacement character stands
                 // for
    };
    Kind kind;
    char32_t codePoint; // Valid only
    std::size_t length;
};

// Reads the character at `in` (`in` < `end`).
constexpr Utf8Character ReadUtf8Character(const unsigned char* in, const unsigned char* end) {
    const unsigned lead = in[0];
    if (lead < 0x80)
        return {Utf8Character::Kind::Valid, lead, 1};
    std::size_t length = 0;
    // The second byte's range excludes overlong forms, surrogates and values past U+10FFFF.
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
        return {Utf8Character::Kind::Invalid, 0, 1};
    }
    const auto available = static_cast<std::size_t>(end - in);
    char32_t codePoint = lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if (k == available)
            return {Utf8Character::Kind::Cut, 0, k};
        const unsigned next = in[k];
        const bool fits = k == 1 ? next >= low && next <= high : (next & 0xC0) == 0x80;
        if (!fits)
            return {Utf8Character::Kind::Invalid, 0, k};
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    return {Utf8Character::Kind::Valid, codePoint, length};
}

inline Utf8Character ReadUtf8Character(std::string_view bytes, std::size_t at) {
    const auto* const data = reinterpret_cast<const unsigned char*>(bytes.data());
    return ReadUtf8Character(data + at, data + bytes.size());
}

// The bytes without a UTF-8 sequence that their end cuts short (a sample taken from a longer
// input).
constexpr std::string_view WithoutCutUtf8Character(std::string_view bytes) {
    std::size_t lead = bytes.size();
    for (int back = 0; back < 3 && lead > 0; ++back) {
        const auto byte = static_cast<unsigned char>(bytes[lead - 1]);
        if (byte < 0x80)
            return bytes;
        --lead;
        if (byte >= 0xC0) {
            const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
            return bytes.size() - lead < length ? bytes.substr(0, lead) : bytes;
        }
    }
    return bytes;
}

// Hands each code point of strict UTF-8 bytes to `take`; false when the bytes are not valid (a cut
// character at the end included).
template <typename Take> bool ForEachUtf8CodePoint(std::string_view bytes, Take take) {
    for (std::size_t at = 0; at < bytes.size();) {
        const Utf8Character character = ReadUtf8Character(bytes, at);
        if (character.kind != Utf8Character::Kind::Valid)
            return false;
        take(character.codePoint);
        at += character.length;
    }
    return true;
}

// The UTF-16 text of strict UTF-8 bytes, or nothing when they are not valid.
inline std::optional<std::u16string> Utf8ToUtf16(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    if (!ForEachUtf8CodePoint(bytes, [&out](char32_t codePoint) { AppendUtf16(out, codePoint); }))
        return std::nullopt;
    return out;
}

// The UTF-8 bytes of a UTF-16 text, or nothing when it holds a lone surrogate, which UTF-8
// cannot carry.
inline std::optional<std::string> Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Utf16Character character = Utf16CharacterAt(text, at);
        if (character.lone)
            return std::nullopt;
        AppendUtf8(out, character.codePoint);
        at += character.units;
    }
    return out;
}

} // namespace miravesk
