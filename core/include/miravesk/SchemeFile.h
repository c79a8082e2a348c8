#pragma once

#include "miravesk/ContextRules.h"
#include "miravesk/RuleTable.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace miravesk {

// A scheme file is UTF-8 text (a byte-order mark is allowed) with one "letter=text" line per
// letter, such as "Щ=Shch". Everything after the first "=" is the replacement, blanks included;
// blanks around the letter are ignored. Lines whose first non-blank character is "#" are
// comments; blank lines are skipped; lines may end in LF or CR LF. A letter the file does not
// list gets its built-in replacement.
//
// A file may also hold context rules (see ContextRules.h), one a line, the letters of a rule in
// either case and blanks between them ignored:
//   е после аеиоуэюяъь, в начале слова=ye   after one of these letters, or at the start of a word
//   ь перед аиоуэ=y                          before one of these letters ("в конце слова": at the
//                                            end of a word)
//   -ий=y                                    the ending of a word of more than two characters
// Within each kind the rule written first wins where two apply.

// What is wrong with a line of a scheme file, so that each program can word it in its language.
enum class SchemeFileFault {
    NotUtf8,              // bytes that are not UTF-8
    NotLetterLine,        // neither "letter=text" nor a context rule
    NotRussianLetter,     // left of "=" stands `subject`, not one Russian letter
    LetterGivenTwice,     // the letter `subject` was given on `earlierLine` already
    CarriageReturn,       // the replacement of the letter `subject` holds a CR
    ReplacementTooLong,   // the replacement `text` of the letter `subject` is over five characters
    RuleTextTooLong,      // the replacement `text` of the rule `subject` is over five characters
    EndingNotTwoLetters,  // the ending rule `subject` is not "-" and two Russian letters
    RuleNotRussianLetter, // the character `text` in the rule `subject` is not a Russian letter
    UnknownRule,          // the rule `subject` is none of the forms
    RuleLooksBothWays,    // the rule `subject` looks both before and after its letter
};

struct SchemeFileError {
    int line = 0; // 1-based
    SchemeFileFault fault = SchemeFileFault::NotLetterLine;
    std::string subject; // UTF-8: the letter or the rule's left side as written, where there is one
    std::string text;    // UTF-8: the replacement or the character at fault, where there is one
    int earlierLine = 0; // LetterGivenTwice: where the letter was given first
    std::string message; // UTF-8, in Russian, naming the line, ready to show to the user
};

using SchemeFileResult = std::variant<RuleTable, SchemeFileError>;

// The table a file gives, or the first fault in it: bytes that are not UTF-8, a line that is not
// "letter=text", a letter that is not one of the 66, a letter given twice, a replacement longer
// than five characters or holding a CR. A replacement is read exactly when WriteSchemeFile can
// write it.
SchemeFileResult ParseSchemeFile(std::string_view bytes);

// The same, with the file's context rules, and the same faults besides those of a rule: words that
// are not one of the forms above, a character that is not a Russian letter, a rule that looks
// both before and after its letter, a replacement longer than five characters.
using SchemeFileRulesResult = std::variant<RecodingRules, SchemeFileError>;
SchemeFileRulesResult ParseSchemeFileWithContext(std::string_view bytes);

// The file for a table, every letter in slot order, with LF line breaks. No file when a
// replacement cannot be written as one line of UTF-8 (it holds a line break or half of a
// surrogate pair); FirstUnwritableSlot then names the first such letter.
std::optional<std::string> WriteSchemeFile(const RuleTable& table);
std::optional<SlotIndex> FirstUnwritableSlot(const RuleTable& table);
// With the context rules after the letters, in the forms above. No file when a rule's text cannot
// be written either.
std::optional<std::string> WriteSchemeFile(const RecodingRules& rules);

// Only the context rules, in the lines of a scheme file; an empty text for none. No text when a
// rule's text cannot stand on one line.
std::optional<std::string> WriteContextRules(const ContextRules& rules);
// Lines of context rules as WriteContextRules gives them (letter lines are ignored); nothing when
// they hold a fault.
std::optional<ContextRules> ParseContextRules(std::string_view lines);

// The context rules in Russian words, one line each, as the rules dialog lists them:
// "е в начале слова и после гласных, й, ъ и ь → ye", "окончание -ий → -y". UTF-8.
std::vector<std::string> DescribeContextRules(const ContextRules& rules);

} // namespace miravesk
