#pragma once

#include "miravesk/RuleTable.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace miravesk {

// Replaces each of the 66 Russian letters by its slot's text and copies every other UTF-16 unit
// as it is (line breaks, NUL, lone surrogates included). The output is never scanned again.
std::u16string RecodeLine(std::u16string_view line, const RuleTable& table);

// Recodes each line in order; the result has exactly as many lines as the input.
std::vector<std::u16string> RecodeLines(const std::vector<std::u16string>& lines,
                                        const RuleTable& table);

// A rule table prepared for the hot loop. Build it once per run and recode any number of lines
// into caller-owned buffers without allocating per character.
class Recoder {
public:
    explicit Recoder(const RuleTable& table);

    // How many UTF-16 units RecodeInto may touch for an input of `length` units: the room the
    // output buffer must have (it includes a little slack for whole-word stores).
    std::size_t BufferSizeFor(std::size_t length) const;

    // Writes the recoded line at out and returns the end of what was written. out must have room
    // for BufferSizeFor(line.size()) units.
    char16_t* RecodeInto(std::u16string_view line, char16_t* out) const;

    // Appends the recoded line to out, reusing its capacity.
    void AppendTo(std::u16string_view line, std::u16string& out) const;

private:
    // Fast path, used when no replacement is longer than three UTF-16 units: one 64-bit word
    // per UTF-16 unit value, holding the units to write in its low 48 bits and their count
    // above them. Only the few cache lines that a text touches are ever loaded.
    static constexpr unsigned kCountShift = 48;
    std::unique_ptr<std::uint64_t[]> words_;

    RuleTable table_;
    std::size_t maxUnitsPerChar_ = 1;
};

} // namespace miravesk
