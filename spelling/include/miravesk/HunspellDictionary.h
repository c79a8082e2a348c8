#pragma once

#include "miravesk/SpellingDictionary.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Hunspell;

namespace miravesk {

// A Hunspell dictionary (an .aff and a .dic file), loaded once and asked word by word.
class HunspellDictionary final : public SpellingDictionary {
public:
    ~HunspellDictionary() override;

    // The dictionary of a language ("ru_RU", "en_US") from the first of the folders that holds
    // both of its files; nullptr when none does.
    static std::unique_ptr<HunspellDictionary> Load(std::string_view language,
                                                    const std::vector<std::string>& folders);
    static std::unique_ptr<HunspellDictionary> Load(std::string_view language);

    // Where the system keeps its Hunspell dictionaries, the first place first.
    static std::vector<std::string> SystemFolders();

    bool Knows(std::u16string_view word) const override;

private:
    explicit HunspellDictionary(std::unique_ptr<Hunspell> hunspell);

    // Hunspell's lookups are not const; a lookup changes nothing that a caller can see.
    std::unique_ptr<Hunspell> hunspell_;
    bool utf8_ = true; // else ISO 8859-1, the other encoding our dictionaries come in
};

// A language's Hunspell dictionary in one folder, loaded when it is first asked about a word; one
// that cannot be loaded knows no word.
class HunspellOnFirstNeed {
public:
    HunspellOnFirstNeed(std::string language, std::string folder);
    ~HunspellOnFirstNeed();

    bool Knows(std::u16string_view word) const;

private:
    std::string language_;
    std::string folder_;
    // Loading changes nothing that a caller can see.
    mutable std::unique_ptr<HunspellDictionary> hunspell_;
    mutable bool tried_ = false;
};

} // namespace miravesk
