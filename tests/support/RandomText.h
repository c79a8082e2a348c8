#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <string_view>

namespace miravesk::testing_support {

// A text of 0 to `maxLength` units, its length and each of its units drawn from `random`, the
// units from `alphabet`.
inline std::u16string RandomText(std::mt19937& random, std::u16string_view alphabet,
                                 std::size_t maxLength) {
    std::u16string text(random() % (maxLength + 1), u' ');
    for (char16_t& ch : text)
        ch = alphabet[random() % alphabet.size()];
    return text;
}

} // namespace miravesk::testing_support
