#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace miravesk::bench {

// Common Russian words with the punctuation of running text; every letter of the alphabet occurs.
inline constexpr std::array<std::u16string_view, 96> kWords = {
    u"и",        u"в",       u"не",          u"на",
    u"я",        u"быть",    u"он",          u"с",
    u"что",      u"а",       u"по",          u"это",
    u"она",      u"этот",    u"к",           u"но",
    u"они",      u"мы",      u"как",         u"из",
    u"у",        u"который", u"то",          u"за",
    u"свой",     u"весь",    u"год",         u"от",
    u"так",      u"о",       u"для",         u"ты",
    u"же",       u"всё",     u"тот",         u"мочь",
    u"вы",       u"человек", u"такой",       u"его",
    u"сказать",  u"только",  u"или",         u"ещё",
    u"бы",       u"себя",    u"один",        u"когда",
    u"уже",      u"до",      u"время",       u"если",
    u"сам",      u"другой",  u"Москва",      u"Россия",
    u"жизнь",    u"щука",    u"объявление",  u"съёмка",
    u"Юлия",     u"Эхо",     u"цирк",        u"чай",
    u"шёпот",    u"подъезд", u"хлеб",        u"фильм",
    u"йогурт",   u"Ёлка",    u"ЖУРНАЛ",      u"Щедрость",
    u"вопрос",   u"дело",    u"рука",        u"день",
    u"глаз",     u"работа",  u"слово",       u"место",
    u"лицо",     u"друг",    u"сторона",     u"дом",
    u"2026",     u"№ 5",     u"«новости»",   u"—",
    u"(пример)", u"…",       u"Владивосток", u"Екатеринбург",
    u"ящик",     u"любовь",  u"взгляд",      u"война",
};

// A deterministic text of about targetUnits UTF-16 units: sentences of Russian words, lines of
// wordsPerLine words joined by '\n', as a pane would hold them.
inline std::u16string MakeRussianText(std::size_t targetUnits, std::size_t wordsPerLine,
                                      std::uint32_t seed) {
    std::mt19937 random(seed);
    std::u16string text;
    text.reserve(targetUnits + 64);
    std::size_t wordInLine = 0;
    bool sentenceStart = true;
    while (text.size() < targetUnits) {
        std::u16string word(kWords[random() % kWords.size()]);
        if (sentenceStart && word[0] >= u'а' && word[0] <= u'я')
            word[0] = static_cast<char16_t>(word[0] - 0x20);
        text += word;
        sentenceStart = random() % 9 == 0;
        if (sentenceStart)
            text += random() % 4 == 0 ? u'!' : u'.';
        else if (random() % 7 == 0)
            text += u',';
        if (++wordInLine == wordsPerLine) {
            text += u'\n';
            wordInLine = 0;
        } else {
            text += u' ';
        }
    }
    return text;
}

} // namespace miravesk::bench
