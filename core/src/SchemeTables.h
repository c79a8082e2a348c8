#pragma once

// The replacement tables of the schemes, in slot order: each row is one letter, upper case then
// lower case. An upper-case letter whose replacement has several letters has the form for the
// start of a word ("Shch"); words written in capitals get theirs from the capitals rule.

#include "miravesk/RuleTable.h"

#include <array>
#include <string_view>

namespace miravesk::scheme_tables {

using Texts = std::array<std::u16string_view, kSlotCount>;

// clang-format off

// The program's own scheme; stored settings and the Default button depend on it.
inline constexpr Texts kBuiltIn = {
    u"A", u"a",     u"B", u"b",     u"V", u"v",     u"G", u"g",     u"D", u"d",
    u"E", u"e",     u"Jo", u"jo",   u"Zh", u"zh",   u"Z", u"z",     u"I", u"i",
    u"J", u"j",     u"K", u"k",     u"L", u"l",     u"M", u"m",     u"N", u"n",
    u"O", u"o",     u"P", u"p",     u"R", u"r",     u"S", u"s",     u"T", u"t",
    u"U", u"u",     u"F", u"f",     u"H", u"h",     u"C", u"c",     u"Ch", u"ch",
    u"Sh", u"sh",   u"Sch", u"sch", u"'", u"'",     u"Y", u"y",     u"'", u"'",
    u"E", u"e",     u"Ju", u"ju",   u"Ja", u"ja",
};

// ICAO Doc 9303, Part 3, the transliteration of Russian Cyrillic (Russian passports since 2013).
// Ь is not written.
inline constexpr Texts kIcao9303 = {
    u"A", u"a",     u"B", u"b",     u"V", u"v",     u"G", u"g",     u"D", u"d",
    u"E", u"e",     u"E", u"e",     u"Zh", u"zh",   u"Z", u"z",     u"I", u"i",
    u"I", u"i",     u"K", u"k",     u"L", u"l",     u"M", u"m",     u"N", u"n",
    u"O", u"o",     u"P", u"p",     u"R", u"r",     u"S", u"s",     u"T", u"t",
    u"U", u"u",     u"F", u"f",     u"Kh", u"kh",   u"Ts", u"ts",   u"Ch", u"ch",
    u"Sh", u"sh",   u"Shch", u"shch", u"Ie", u"ie", u"Y", u"y",     u"", u"",
    u"E", u"e",     u"Iu", u"iu",   u"Ia", u"ia",
};

// GOST R 52535.1-2006, Appendix A (Russian passports 2010-2013): as ICAO but Ц is "Tc", and
// neither Ъ nor Ь is written.
inline constexpr Texts kGost52535 = {
    u"A", u"a",     u"B", u"b",     u"V", u"v",     u"G", u"g",     u"D", u"d",
    u"E", u"e",     u"E", u"e",     u"Zh", u"zh",   u"Z", u"z",     u"I", u"i",
    u"I", u"i",     u"K", u"k",     u"L", u"l",     u"M", u"m",     u"N", u"n",
    u"O", u"o",     u"P", u"p",     u"R", u"r",     u"S", u"s",     u"T", u"t",
    u"U", u"u",     u"F", u"f",     u"Kh", u"kh",   u"Tc", u"tc",   u"Ch", u"ch",
    u"Sh", u"sh",   u"Shch", u"shch", u"", u"",     u"Y", u"y",     u"", u"",
    u"E", u"e",     u"Iu", u"iu",   u"Ia", u"ia",
};

// ISO 9:1995 = GOST 7.79-2000 system A: one Latin letter for each Cyrillic one, with diacritics
// (precomposed characters); Ъ and Ь are the modifier letters double prime and prime.
inline constexpr Texts kIso9 = {
    u"A", u"a",     u"B", u"b",     u"V", u"v",     u"G", u"g",     u"D", u"d",
    u"E", u"e",     u"\u00CB", u"\u00EB", u"\u017D", u"\u017E", u"Z", u"z", u"I", u"i",
    u"J", u"j",     u"K", u"k",     u"L", u"l",     u"M", u"m",     u"N", u"n",
    u"O", u"o",     u"P", u"p",     u"R", u"r",     u"S", u"s",     u"T", u"t",
    u"U", u"u",     u"F", u"f",     u"H", u"h",     u"C", u"c",     u"\u010C", u"\u010D",
    u"\u0160", u"\u0161", u"\u015C", u"\u015D", u"\u02BA", u"\u02BA", u"Y", u"y",
    u"\u02B9", u"\u02B9", u"\u00C8", u"\u00E8", u"\u00DB", u"\u00FB", u"\u00C2", u"\u00E2",
};

// GOST R 7.0.34-2014, simplified transliteration: basic Latin letters and the ASCII quotation
// mark and apostrophe.
inline constexpr Texts kGost7034 = {
    u"A", u"a",     u"B", u"b",     u"V", u"v",     u"G", u"g",     u"D", u"d",
    u"E", u"e",     u"Yo", u"yo",   u"Zh", u"zh",   u"Z", u"z",     u"I", u"i",
    u"J", u"j",     u"K", u"k",     u"L", u"l",     u"M", u"m",     u"N", u"n",
    u"O", u"o",     u"P", u"p",     u"R", u"r",     u"S", u"s",     u"T", u"t",
    u"U", u"u",     u"F", u"f",     u"X", u"x",     u"C", u"c",     u"Ch", u"ch",
    u"Sh", u"sh",   u"Shh", u"shh", u"\"", u"\"",   u"Y", u"y",     u"'", u"'",
    u"E", u"e",     u"Yu", u"yu",   u"Ya", u"ya",
};

// The scholarly (scientific, linguistic) transliteration: Ъ and Ь are the double prime and the
// prime (U+2033, U+2032).
inline constexpr Texts kScholarly = {
    u"A", u"a",     u"B", u"b",     u"V", u"v",     u"G", u"g",     u"D", u"d",
    u"E", u"e",     u"\u00CB", u"\u00EB", u"\u017D", u"\u017E", u"Z", u"z", u"I", u"i",
    u"J", u"j",     u"K", u"k",     u"L", u"l",     u"M", u"m",     u"N", u"n",
    u"O", u"o",     u"P", u"p",     u"R", u"r",     u"S", u"s",     u"T", u"t",
    u"U", u"u",     u"F", u"f",     u"X", u"x",     u"C", u"c",     u"\u010C", u"\u010D",
    u"\u0160", u"\u0161", u"\u0160\u010D", u"\u0161\u010D", u"\u2033", u"\u2033", u"Y", u"y",
    u"\u2032", u"\u2032", u"\u00C8", u"\u00E8", u"Ju", u"ju", u"Ja", u"ja",
};

// ALA-LC (Library of Congress), with its diacritics and its tie marks as the combining double
// inverted breve U+0361 between the two letters.
inline constexpr Texts kAlaLc = {
    u"A", u"a",     u"B", u"b",     u"V", u"v",     u"G", u"g",     u"D", u"d",
    u"E", u"e",     u"\u00CB", u"\u00EB", u"Zh", u"zh", u"Z", u"z", u"I", u"i",
    u"\u012C", u"\u012D", u"K", u"k", u"L", u"l",   u"M", u"m",     u"N", u"n",
    u"O", u"o",     u"P", u"p",     u"R", u"r",     u"S", u"s",     u"T", u"t",
    u"U", u"u",     u"F", u"f",     u"Kh", u"kh",   u"T\u0361s", u"t\u0361s", u"Ch", u"ch",
    u"Sh", u"sh",   u"Shch", u"shch", u"\u02BA", u"\u02BA", u"Y", u"y",
    u"\u02B9", u"\u02B9", u"\u0116", u"\u0117", u"I\u0361u", u"i\u0361u", u"I\u0361a", u"i\u0361a",
};

// clang-format on

} // namespace miravesk::scheme_tables
