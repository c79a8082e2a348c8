#pragma once

#include <array>
#include <cstdint>

namespace miravesk::detail {

// A scheme's letters for the 64-bytes-a-round loop: for each letter by its index (the lead
// byte's low bit, then the second byte's low six bits: U+0400..U+047F) the bytes of its
// replacement in four planes (byte 0 of every letter, then byte 1, ...) and its length. Only
// replacements of up to four bytes fit.
struct LetterPlanes {
    static constexpr std::size_t kLongest = 4;
    std::array<std::array<std::uint8_t, 128>, kLongest> bytes{};
    std::array<std::uint8_t, 128> lengths{};
};

// Recodes whole rounds of 64 bytes that hold nothing but ASCII, letters of U+0400..U+047F and
// other characters of two or three bytes (copied), as long as at least 128 bytes are left, so that
// every store of 64 bytes stays within the room the recoder asks for. With `capitalWords`, a round
// holding an upper-case letter that is not right before a lower-case one is not taken. Returns
// where it stopped (at the first round it did not take, always between characters); `out` moves on
// past what it wrote.
using LetterRunRecoder = const unsigned char* (*)(const LetterPlanes& planes, bool capitalWords,
                                                  const unsigned char* in, const unsigned char* end,
                                                  char*& out);

// The loop for this processor, or nullptr where it has none (it needs the byte permutes and
// byte compression of AVX-512 VBMI and VBMI2); the recoder then takes rounds of eight bytes.
LetterRunRecoder ChooseLetterRunRecoder();

} // namespace miravesk::detail
