/*
 * Answers whether a word is spelled correctly by handing it to Hunspell in the byte encoding the
 * loaded dictionary declares. Loading walks a list of folders for a matching .aff and .dic pair,
 * and each lookup converts the UTF-16 word first. A second class puts off that loading until its
 * first lookup, then keeps the outcome for later ones.
 */
#include "miravesk/HunspellDictionary.h"

#include <hunspell.hxx>

#include <fstream>

namespace miravesk {
namespace {

bool IsReadableFile(const std::string& path) {
    return std::ifstream(path, std::ios::binary).good();
}

// UTF-8 of a UTF-16 word; false when it holds half of a surrogate pair.
bool ToUtf8(std::u16string_view word, std::string& out) {
    for (std::size_t at = 0; at < word.size(); ++at) {
        char32_t cp = word[at];
        if (cp >= 0xD800 && cp <= 0xDBFF && at + 1 < word.size() && word[at + 1] >= 0xDC00 &&
            word[at + 1] <= 0xDFFF) {
            // Joins the two halves and steps past the second, so the loop does not meet it alone:
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<char32_t>(word[++at]) - 0xDC00);
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            return false;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            // Two bytes carry 5 + 6 bits: U+0416 becomes D0 96.
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return true;
}

// Latin-1 bytes equal the first 256 code points, so a unit is copied as it is; on false, out may
// hold the part already converted.
bool ToLatin1(std::u16string_view word, std::string& out) {
    for (const char16_t unit : word) {
        if (unit > 0xFF)
            return false;
        out.push_back(static_cast<char>(unit));
    }
    return true;
}

} // namespace

HunspellDictionary::HunspellDictionary(std::unique_ptr<Hunspell> hunspell)
    : hunspell_(std::move(hunspell)) {
    const std::string& encoding = hunspell_->get_dict_encoding();
    utf8_ = encoding == "UTF-8" || encoding == "utf-8";
}

// Defined here, where Hunspell is a complete type, as deleting it through a unique_ptr requires.
HunspellDictionary::~HunspellDictionary() = default;

std::vector<std::string> HunspellDictionary::SystemFolders() {
#ifdef _WIN32
    return {"dictionaries"};
#else
    return {"/usr/share/hunspell", "/usr/share/myspell/dicts", "/usr/share/myspell"};
#endif
}

std::unique_ptr<HunspellDictionary> HunspellDictionary::Load(std::string_view language) {
    return Load(language, SystemFolders());
}

std::unique_ptr<HunspellDictionary>
HunspellDictionary::Load(std::string_view language, const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        const std::string stem = folder + '/' + std::string(language);
        const std::string aff = stem + ".aff";
        const std::string dic = stem + ".dic";
        // Both files must open; a folder with just one of them is passed over, and the first
        // complete pair ends the search.
        if (!IsReadableFile(aff) || !IsReadableFile(dic))
            continue;
        return std::unique_ptr<HunspellDictionary>(
            new HunspellDictionary(std::make_unique<Hunspell>(aff.c_str(), dic.c_str())));
    }
    return nullptr;
}

bool HunspellDictionary::Knows(std::u16string_view word) const {
    std::string bytes;
    bytes.reserve(word.size() * 2);
    // An empty word or one that cannot be converted counts as unknown, and Hunspell is not asked.
    if (word.empty() || !(utf8_ ? ToUtf8(word, bytes) : ToLatin1(word, bytes)))
        return false;
    return hunspell_->spell(bytes);
}

HunspellOnFirstNeed::HunspellOnFirstNeed(std::string language, std::string folder)
    : language_(std::move(language)), folder_(std::move(folder)) {}

HunspellOnFirstNeed::~HunspellOnFirstNeed() = default;

bool HunspellOnFirstNeed::Knows(std::u16string_view word) const {
    if (!tried_) {
        hunspell_ = HunspellDictionary::Load(language_, {folder_});
        // Set even when nothing was found, so a missing dictionary costs one search and later
        // words are simply unknown.
        tried_ = true;
    }
    return hunspell_ != nullptr && hunspell_->Knows(word);
}

} // namespace miravesk
