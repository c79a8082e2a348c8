#pragma once

#include "miravesk/ContextRules.h"
#include "miravesk/RuleTable.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace miravesk {

struct RecodeOptions {
    // An upper-case letter inside a word written all in capitals gets its replacement in capitals
    // too (ЖУК gives "ZHUK", not "ZhUK"); see ScanWord for what such a word is.
    bool capitalWords = false;

    friend bool operator==(const RecodeOptions&, const RecodeOptions&) = default;
};

// The table for the letters of words written in capitals: each upper-case slot in capitals.
RuleTable CapitalWordRules(const RuleTable& table);

// Replaces each of the 66 Russian letters by its slot's text and copies every other UTF-16 unit
// as it is (line breaks, NUL, lone surrogates included). The output is never scanned again.
std::u16string RecodeLine(std::u16string_view line, const RuleTable& table);
std::u16string RecodeLine(std::u16string_view line, const RuleTable& table,
                          const RecodeOptions& options);
// With rules that look at a letter's neighbours (see ContextRules.h) besides the slots.
std::u16string RecodeLine(std::u16string_view line, const RuleTable& table,
                          const ContextRules& context, const RecodeOptions& options = {});

// Recodes each line in order; the result has exactly as many lines as the input.
std::vector<std::u16string> RecodeLines(const std::vector<std::u16string>& lines,
                                        const RuleTable& table, const RecodeOptions& options = {});

// A rule table prepared for the hot loop. Build it once per run and recode any number of lines
// into caller-owned buffers without allocating per character.
namespace detail {
struct WideWord;
} // namespace detail

class Recoder {
public:
    explicit Recoder(const RuleTable& table, const RecodeOptions& options = {});
    Recoder(const RuleTable& table, const ContextRules& context, const RecodeOptions& options = {});
    Recoder(Recoder&&) noexcept;
    Recoder& operator=(Recoder&&) noexcept;
    ~Recoder();

    // How many UTF-16 units RecodeInto may touch for an input of `length` units: the room the
    // output buffer must have (it includes a little slack for whole-word stores).
    std::size_t BufferSizeFor(std::size_t length) const;

    // Writes the recoded line at out and returns the end of what was written. out must have room
    // for BufferSizeFor(line.size()) units.
    char16_t* RecodeInto(std::u16string_view line, char16_t* out) const;

    // Appends the recoded line to out, reusing its capacity.
    void AppendTo(std::u16string_view line, std::u16string& out) const;

private:
    char16_t* RecodeWithContext(std::u16string_view line, char16_t* out) const;

    // Fast path, used when no replacement is longer than three UTF-16 units: one 64-bit word
    // per UTF-16 unit value, holding the units to write in its low 48 bits and their count
    // above them. Only the few cache lines that a text touches are ever loaded.
    std::unique_ptr<std::uint64_t[]> words_;

    // The same for replacements of four to seven units: 16 bytes per UTF-16 unit value.
    std::unique_ptr<detail::WideWord[]> wideWords_;

    RuleTable table_;
    std::size_t maxUnitsPerChar_ = 1;
    std::size_t slack_ = kRuleTextCapacity; // room past the end that whole-block stores use

    // With capitalWords on the recoder goes word by word, and words_ stays empty: the letters of
    // a word written in capitals come from `capitals`, those of other words from table_. The
    // word tables are there when every replacement fits the fast path.
    struct CapitalWords {
        RuleTable capitals;
        std::unique_ptr<std::uint64_t[]> plainWords;
        std::unique_ptr<std::uint64_t[]> capitalWords;
        std::unique_ptr<detail::WideWord[]> plainWide;
        std::unique_ptr<detail::WideWord[]> capitalWide;
    };
    std::unique_ptr<CapitalWords> capitals_;

    // Set when the scheme has context rules; then the word tables and capitals_ stay empty.
    struct Context;
    std::unique_ptr<Context> context_;
};

} // namespace miravesk
