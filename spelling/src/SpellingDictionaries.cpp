#include "miravesk/SpellingDictionaries.h"

#include "miravesk/AffixDictionary.h"
#include "miravesk/HunspellDictionary.h"

namespace miravesk {
namespace {

// Our checker, with Hunspell loaded on first need for the words it leaves (those with characters
// other than basic Latin and Cyrillic letters, which reading back never asks about).
class CheckedDictionary final : public SpellingDictionary {
public:
    CheckedDictionary(std::unique_ptr<AffixDictionary> checker, std::string language,
                      std::string folder)
        : checker_(std::move(checker)), hunspell_(std::move(language), std::move(folder)) {}

    bool Knows(std::u16string_view word) const override {
        if (const std::optional<bool> answer = checker_->Check(word))
            return *answer;
        return hunspell_.Knows(word);
    }

private:
    std::unique_ptr<AffixDictionary> checker_;
    // Apart, so that asking the checker stays a short call.
    HunspellOnFirstNeed hunspell_;
};

} // namespace

std::unique_ptr<SpellingDictionary> LoadSpellingDictionary(std::string_view language) {
    return LoadSpellingDictionary(language, HunspellDictionary::SystemFolders());
}

std::unique_ptr<SpellingDictionary>
LoadSpellingDictionary(std::string_view language, const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        const std::string stem = folder + '/' + std::string(language);
        if (auto checker = AffixDictionary::Load(stem + ".aff", stem + ".dic"))
            return std::make_unique<CheckedDictionary>(std::move(checker), std::string(language),
                                                       folder);
        // Files we do not check exactly, or cannot read: Hunspell decides.
        if (auto hunspell = HunspellDictionary::Load(language, {folder}))
            return hunspell;
    }
    return nullptr;
}

} // namespace miravesk
