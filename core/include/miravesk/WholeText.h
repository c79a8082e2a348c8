#pragma once

#include "miravesk/Recoder.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace miravesk {

// One line of a text: a span of its UTF-16 units, without the line's break.
struct LineSpan {
    std::size_t start = 0;
    std::size_t length = 0;

    friend bool operator==(const LineSpan&, const LineSpan&) = default;
};

// The hard lines of a text whose lines are separated by '\n'. A text that ends with a break has
// no empty line after it, so an empty text has no lines; empty lines elsewhere count.
std::vector<LineSpan> HardLineSpans(std::u16string_view text);

// Recodes the given lines of text in order and ends each result line with '\n'. Everything that
// decides how a letter is recoded travels in the Recoder, so every caller of these two functions
// gets a new recoding choice without a change here.
std::u16string RecodeLineSpans(std::u16string_view text, std::span<const LineSpan> lines,
                               const Recoder& recoder);

// A whole text recoded line by line: one result line per hard line, each ended by '\n'. A text
// that ends with '\n' (or is empty) comes out with exactly the breaks it had, so its parts may
// be recoded one by one and joined.
std::u16string RecodeWholeText(std::u16string_view text, const Recoder& recoder);

} // namespace miravesk
