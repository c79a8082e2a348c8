#include "miravesk/SchemeFile.h"

#include "miravesk/Utf.h"

#include <array>
#include <vector>

namespace miravesk {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

constexpr std::string_view kHeading =
    "# Схема перекодировки Miravesk: одна строка на букву, «буква=замена» (до пяти символов).\n"
    "# Всё, что стоит после «=», — замена, пробелы тоже. Буква, которой нет в файле, получает\n"
    "# встроенную замену. Строки, начинающиеся с «#», — комментарии.\n";

// The code points of strict UTF-8 bytes, or nothing when they are not valid.
std::optional<std::u32string> DecodeUtf8(std::string_view bytes) {
    std::u32string out;
    out.reserve(bytes.size());
    if (!ForEachUtf8CodePoint(bytes, [&out](char32_t codePoint) { out.push_back(codePoint); }))
        return std::nullopt;
    return out;
}

std::u16string ToUtf16(std::u32string_view text) {
    std::u16string out;
    for (const char32_t codePoint : text)
        AppendUtf16(out, codePoint);
    return out;
}

// The UTF-8 form of a replacement, or nothing when it cannot stand on one line of the file.
std::optional<std::string> RuleTextAsUtf8(std::u16string_view text) {
    if (text.find_first_of(u"\r\n") != std::u16string_view::npos)
        return std::nullopt;
    return Utf16ToUtf8(text);
}

std::string Utf8Of(std::u32string_view text) {
    std::string out;
    for (const char32_t cp : text)
        AppendUtf8(out, cp);
    return out;
}

bool IsBlank(char32_t cp) {
    return cp == U' ' || cp == U'\t';
}

std::u32string_view TrimBlanks(std::u32string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string Quoted(std::string_view text) {
    return "«" + std::string(text) + "»";
}

std::optional<LetterIndex> RussianLetter(char32_t cp) {
    if (cp >= 0x10000)
        return std::nullopt;
    const std::optional<SlotIndex> slot = SlotOfUnicode(static_cast<char16_t>(cp));
    if (!slot)
        return std::nullopt;
    return LetterOfSlotIndex(*slot);
}

std::string LowerLetterText(LetterIndex letter) {
    std::string out;
    AppendUtf8(out, UnicodeLetterOfSlot(2 * letter + 1));
    return out;
}

constexpr std::u32string_view kAfter = U"после";
constexpr std::u32string_view kBefore = U"перед";
constexpr std::u32string_view kWordStart = U"в начале слова";
constexpr std::u32string_view kWordEnd = U"в конце слова";

constexpr std::string_view kRuleForms =
    " Правило пишется так: «е после аеиоуэюяъь, в начале слова=ye», «ь перед аоу=y», "
    "«й в конце слова=i» или «-ий=y».";

// The window's Russian wording of a fault.
std::string RussianMessage(const SchemeFileError& error) {
    const std::string subject = Quoted(error.subject);
    std::string what;
    switch (error.fault) {
    case SchemeFileFault::NotUtf8:
        what = "текст не в кодировке UTF-8. Сохраните файл в UTF-8.";
        break;
    case SchemeFileFault::NotLetterLine:
        what = "ожидается строка вида «буква=замена», например «Щ=Shch».";
        break;
    case SchemeFileFault::NotRussianLetter:
        what = subject + " — не русская буква. Слева от «=» должна стоять одна буква от А до Я "
                         "(или от а до я).";
        break;
    case SchemeFileFault::LetterGivenTwice:
        what =
            "буква " + subject + " уже задана в строке " + std::to_string(error.earlierLine) + ".";
        break;
    case SchemeFileFault::CarriageReturn:
        what = "в замене для буквы " + subject +
               " стоит возврат каретки (CR): замена должна умещаться в одной строке.";
        break;
    case SchemeFileFault::ReplacementTooLong:
        what =
            "замена для буквы " + subject + " длиннее пяти символов: " + Quoted(error.text) + ".";
        break;
    case SchemeFileFault::RuleTextTooLong:
        what =
            "замена в правиле " + subject + " длиннее пяти символов: " + Quoted(error.text) + ".";
        break;
    case SchemeFileFault::EndingNotTwoLetters:
        what = "окончание " + subject + " — не две русские буквы." + std::string(kRuleForms);
        break;
    case SchemeFileFault::RuleNotRussianLetter:
        what = Quoted(error.text) + " в правиле " + subject + " — не русская буква.";
        break;
    case SchemeFileFault::UnknownRule:
        what = "непонятное правило " + subject + "." + std::string(kRuleForms);
        break;
    case SchemeFileFault::RuleLooksBothWays:
        what = "правило " + subject +
               " смотрит и на букву до, и на букву после; каждое правило — только на одну.";
        break;
    }
    return "Строка " + std::to_string(error.line) + ": " + what;
}

SchemeFileError ErrorAt(int line, SchemeFileFault fault, std::string subject = {},
                        std::string text = {}, int earlierLine = 0) {
    SchemeFileError error{line, fault, std::move(subject), std::move(text), earlierLine, {}};
    error.message = RussianMessage(error);
    return error;
}

// A fault of a context rule, before its line is known.
struct RuleFault {
    SchemeFileFault fault;
    std::string text;
};

// A context rule's left side and its text, read into `rules`; the fault when it is not one.
std::optional<RuleFault> ReadContextRule(std::u32string_view left, std::u32string_view text,
                                         ContextRules& rules) {
    if (text.size() > kRuleMaxChars)
        return RuleFault{SchemeFileFault::RuleTextTooLong, Utf8Of(text)};
    const RuleText ruleText = MakeRuleText(ToUtf16(text));

    if (left.front() == U'-') {
        const std::u32string_view letters = TrimBlanks(left.substr(1));
        const std::optional<LetterIndex> first =
            letters.size() == 2 ? RussianLetter(letters[0]) : std::nullopt;
        const std::optional<LetterIndex> second =
            letters.size() == 2 ? RussianLetter(letters[1]) : std::nullopt;
        if (!first || !second)
            return RuleFault{SchemeFileFault::EndingNotTwoLetters, {}};
        rules.endings.push_back({*first, *second, ruleText});
        return std::nullopt;
    }

    NeighbourRule rule{*RussianLetter(left.front()), 0, false, ruleText};
    std::optional<bool> after; // which side the rule looks at, once a clause has said
    std::u32string_view rest = left.substr(1);
    while (!rest.empty()) {
        const std::size_t comma = rest.find(U',');
        const std::u32string_view clause = TrimBlanks(rest.substr(0, comma));
        rest = comma == std::u32string_view::npos ? std::u32string_view{} : rest.substr(comma + 1);
        bool clauseAfter = true;
        if (clause == kWordStart || clause == kWordEnd) {
            clauseAfter = clause == kWordStart;
            rule.atWordEdge = true;
        } else if ((clause.starts_with(kAfter) || clause.starts_with(kBefore)) &&
                   clause.size() > kAfter.size() && IsBlank(clause[kAfter.size()])) {
            clauseAfter = clause.starts_with(kAfter);
            for (const char32_t cp : clause.substr(kAfter.size())) {
                if (IsBlank(cp))
                    continue;
                const std::optional<LetterIndex> letter = RussianLetter(cp);
                if (!letter)
                    return RuleFault{SchemeFileFault::RuleNotRussianLetter,
                                     Utf8Of(std::u32string(1, cp))};
                rule.neighbours |= LetterBit(*letter);
            }
        } else {
            return RuleFault{SchemeFileFault::UnknownRule, {}};
        }
        if (after && *after != clauseAfter)
            return RuleFault{SchemeFileFault::RuleLooksBothWays, {}};
        after = clauseAfter;
    }
    if (!after)
        return RuleFault{SchemeFileFault::UnknownRule, {}};
    (*after ? rules.afterLetter : rules.beforeLetter).push_back(rule);
    return std::nullopt;
}

// Whether a line's left side is a context rule rather than a letter: "-" and an ending, or a
// Russian letter followed by words.
bool IsContextRule(std::u32string_view left) {
    if (left.empty())
        return false;
    if (left.front() == U'-')
        return true;
    return left.size() > 2 && RussianLetter(left.front()) && IsBlank(left[1]);
}

std::optional<std::string> TextLine(std::string prefix, const RuleText& text) {
    const std::optional<std::string> written = RuleTextAsUtf8(text.view());
    if (!written)
        return std::nullopt;
    return prefix + "=" + *written + "\n";
}

// "-ий".
std::string EndingLetters(const EndingRule& ending) {
    std::string out = "-";
    out += LowerLetterText(ending.first);
    out += LowerLetterText(ending.second);
    return out;
}

std::string LettersText(LetterSet set) {
    std::string out;
    for (LetterIndex letter = 0; letter < kLetterCount; ++letter) {
        if ((set & LetterBit(letter)) != 0)
            out += LowerLetterText(letter);
    }
    return out;
}

// "после аеи, в начале слова" and its kind.
std::string RuleWords(const NeighbourRule& rule, bool after) {
    std::string out;
    if (rule.neighbours != 0)
        out += std::string(after ? "после " : "перед ") + LettersText(rule.neighbours);
    if (rule.atWordEdge)
        out += std::string(out.empty() ? "" : ", ") + (after ? "в начале слова" : "в конце слова");
    return out;
}

// A set of letters in words: the vowels and the consonants by name, the rest one by one.
std::string DescribeLetters(LetterSet set) {
    const LetterSet vowels = LettersOf(u"аеёиоуыэюя");
    const LetterSet consonants = LettersOf(u"бвгджзйклмнпрстфхцчшщ");
    std::vector<std::string> parts;
    if ((set & vowels) == vowels) {
        parts.push_back("гласных");
        set &= ~vowels;
    }
    const LetterSet shortI = LettersOf(u"й");
    if ((set & consonants) == consonants) {
        parts.push_back("согласных");
        set &= ~consonants;
    } else if ((set & consonants) == (consonants & ~shortI)) {
        parts.push_back("согласных, кроме й");
        set &= ~consonants;
    }
    for (LetterIndex letter = 0; letter < kLetterCount; ++letter) {
        if ((set & LetterBit(letter)) != 0)
            parts.push_back(LowerLetterText(letter));
    }
    std::string out;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (k > 0)
            out += k + 1 == parts.size() ? " и " : ", ";
        out += parts[k];
    }
    return out;
}

std::string DescribedText(const RuleText& text) {
    const std::optional<std::string> written = RuleTextAsUtf8(text.view());
    if (text.length == 0)
        return "не пишется";
    return written ? *written : "?";
}

} // namespace

SchemeFileResult ParseSchemeFile(std::string_view bytes) {
    SchemeFileRulesResult result = ParseSchemeFileWithContext(bytes);
    if (auto* rules = std::get_if<RecodingRules>(&result))
        return rules->table;
    return std::get<SchemeFileError>(result);
}

SchemeFileRulesResult ParseSchemeFileWithContext(std::string_view bytes) {
    if (bytes.starts_with(kByteOrderMark))
        bytes.remove_prefix(kByteOrderMark.size());

    RuleTable table = MakeDefaultRules();
    ContextRules context;
    std::array<int, kSlotCount> givenOnLine{};
    int lineNumber = 0;
    while (!bytes.empty()) {
        ++lineNumber;
        const std::size_t lineEnd = bytes.find('\n');
        std::string_view raw = bytes.substr(0, lineEnd);
        bytes.remove_prefix(lineEnd == std::string_view::npos ? bytes.size() : lineEnd + 1);
        if (raw.ends_with('\r'))
            raw.remove_suffix(1);

        const std::optional<std::u32string> decoded = DecodeUtf8(raw);
        if (!decoded)
            return ErrorAt(lineNumber, SchemeFileFault::NotUtf8);
        const std::u32string_view line = *decoded;
        const std::u32string_view content = TrimBlanks(line);
        if (content.empty() || content.front() == U'#')
            continue;

        const std::size_t equals = line.find(U'=');
        const std::u32string_view letter = equals == std::u32string_view::npos
                                               ? std::u32string_view{}
                                               : TrimBlanks(line.substr(0, equals));
        if (IsContextRule(letter)) {
            if (std::optional<RuleFault> fault =
                    ReadContextRule(letter, line.substr(equals + 1), context))
                return ErrorAt(lineNumber, fault->fault, Utf8Of(letter), std::move(fault->text));
            continue;
        }
        if (letter.empty()) {
            return ErrorAt(lineNumber, SchemeFileFault::NotLetterLine);
        }
        const std::optional<SlotIndex> slot =
            letter.size() == 1 && letter.front() < 0x10000
                ? SlotOfUnicode(static_cast<char16_t>(letter.front()))
                : std::nullopt;
        if (!slot) {
            return ErrorAt(lineNumber, SchemeFileFault::NotRussianLetter, Utf8Of(letter));
        }
        const std::string letterText = Utf8Of(letter);
        int& firstLine = givenOnLine[static_cast<std::size_t>(*slot)];
        if (firstLine != 0) {
            return ErrorAt(lineNumber, SchemeFileFault::LetterGivenTwice, letterText, {},
                           firstLine);
        }
        firstLine = lineNumber;

        const std::u32string_view text = line.substr(equals + 1);
        // A CR left after the line break's own (CR CR LF) would slip into the replacement; the
        // saving side refuses such a replacement, so the reading side does too.
        if (text.find(U'\r') != std::u32string_view::npos) {
            return ErrorAt(lineNumber, SchemeFileFault::CarriageReturn, letterText);
        }
        if (text.size() > kRuleMaxChars) {
            return ErrorAt(lineNumber, SchemeFileFault::ReplacementTooLong, letterText,
                           Utf8Of(text));
        }
        SetRuleText(table, *slot, ToUtf16(text));
    }
    return RecodingRules{table, std::move(context)};
}

std::optional<SlotIndex> FirstUnwritableSlot(const RuleTable& table) {
    for (SlotIndex slot = 0; slot < kSlotCount; ++slot) {
        if (!RuleTextAsUtf8(table.texts[static_cast<std::size_t>(slot)].view()))
            return slot;
    }
    return std::nullopt;
}

std::optional<std::string> WriteContextRules(const ContextRules& context) {
    std::string out;
    const auto add = [&](const std::vector<NeighbourRule>& list, bool after) {
        for (const NeighbourRule& rule : list) {
            if (rule.letter < 0 || rule.letter >= kLetterCount ||
                (rule.neighbours == 0 && !rule.atWordEdge))
                continue; // a rule that never applies has no written form
            const std::optional<std::string> line =
                TextLine(LowerLetterText(rule.letter) + " " + RuleWords(rule, after), rule.text);
            if (!line)
                return false;
            out += *line;
        }
        return true;
    };
    if (!add(context.afterLetter, true) || !add(context.beforeLetter, false))
        return std::nullopt;
    for (const EndingRule& ending : context.endings) {
        if (ending.first < 0 || ending.first >= kLetterCount || ending.second < 0 ||
            ending.second >= kLetterCount)
            continue;
        const std::optional<std::string> line = TextLine(EndingLetters(ending), ending.text);
        if (!line)
            return std::nullopt;
        out += *line;
    }
    return out;
}

std::optional<ContextRules> ParseContextRules(std::string_view lines) {
    SchemeFileRulesResult read = ParseSchemeFileWithContext(lines);
    if (auto* rules = std::get_if<RecodingRules>(&read))
        return std::move(rules->context);
    return std::nullopt;
}

std::optional<std::string> WriteSchemeFile(const RecodingRules& rules) {
    std::optional<std::string> out = WriteSchemeFile(rules.table);
    if (!out || rules.context.empty())
        return out;
    const std::optional<std::string> context = WriteContextRules(rules.context);
    if (!context)
        return std::nullopt;
    return *out + "# Правила по соседним буквам и окончания слов.\n" + *context;
}

std::vector<std::string> DescribeContextRules(const ContextRules& rules) {
    std::vector<std::string> lines;
    const auto add = [&](const std::vector<NeighbourRule>& list, bool after) {
        for (const NeighbourRule& rule : list) {
            std::string where;
            if (rule.atWordEdge)
                where = after ? "в начале слова" : "в конце слова";
            if (rule.neighbours != 0) {
                where += std::string(where.empty() ? "" : " и ") + (after ? "после " : "перед ") +
                         DescribeLetters(rule.neighbours);
            }
            lines.push_back(LowerLetterText(rule.letter) + " " + where + " → " +
                            DescribedText(rule.text));
        }
    };
    add(rules.afterLetter, true);
    add(rules.beforeLetter, false);
    for (const EndingRule& ending : rules.endings) {
        std::string line = "окончание ";
        line += EndingLetters(ending);
        line += " → ";
        if (ending.text.length > 0)
            line += '-';
        line += DescribedText(ending.text);
        lines.push_back(std::move(line));
    }
    return lines;
}

std::optional<std::string> WriteSchemeFile(const RuleTable& table) {
    std::string out(kHeading);
    for (SlotIndex slot = 0; slot < kSlotCount; ++slot) {
        const std::optional<std::string> text =
            RuleTextAsUtf8(table.texts[static_cast<std::size_t>(slot)].view());
        if (!text)
            return std::nullopt;
        AppendUtf8(out, UnicodeLetterOfSlot(slot));
        out += '=';
        out += *text;
        out += '\n';
    }
    return out;
}

} // namespace miravesk
