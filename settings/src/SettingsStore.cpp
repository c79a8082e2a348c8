#include "miravesk/SettingsStore.h"

#include "SettingsKeyAccess.h"
#include "miravesk/RegistryExport.h"
#include "miravesk/SchemeFile.h"
#include "miravesk/SettingsValueNames.h"

#include <algorithm>
#include <optional>

namespace miravesk {
namespace {

namespace names = value_names;

// The rules of reading, as the registry applies them to each value.

std::optional<std::int32_t> ReadInteger(const QVariant& value) {
    if (value.typeId() == QMetaType::Int)
        return value.toInt();
    // A REG_DWORD of any size but four, and every other type, fails.
    return std::nullopt;
}

std::optional<bool> ReadFlag(const QVariant& value) {
    const std::optional<std::int32_t> number = ReadInteger(value);
    if (!number)
        return std::nullopt;
    return *number != 0;
}

QString CutAtFirstNul(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

// A text ends at its first NUL; data of size 0 are the empty text whatever their type; only
// REG_SZ and REG_EXPAND_SZ (taken as stored) are texts otherwise.
std::optional<QString> ReadText(const QVariant& value) {
    if (value.typeId() == QMetaType::QString)
        return CutAtFirstNul(value.toString());
    if (value.metaType() == QMetaType::fromType<RegistryValue>()) {
        const auto stored = value.value<RegistryValue>();
        if (stored.data.isEmpty())
            return QString();
        if (stored.type != kRegSz && stored.type != kRegExpandSz)
            return std::nullopt;
        const qsizetype nul = stored.data.indexOf('\0');
        return DecodeUtf8Strictly(nul < 0 ? stored.data : stored.data.left(nul));
    }
    // The Windows registry hands other types over as byte arrays.
    if (value.typeId() == QMetaType::QByteArray && value.toByteArray().isEmpty())
        return QString();
    return std::nullopt;
}

// Reads `name` when it is stored and hands the result to `apply`; false when reading failed.
template <typename Read, typename Apply>
bool ApplyIfStored(const QSettings::SettingsMap& key, QLatin1StringView name, Read read,
                   Apply apply) {
    const auto found = key.constFind(name);
    if (found == key.cend())
        return true;
    const auto result = read(found.value());
    if (!result)
        return false;
    apply(*result);
    return true;
}

// Reads `name` when it is stored and hands the result to `apply`. A value added after the 79
// stands on its own: when it cannot be read it keeps its default and the load goes on.
template <typename Read, typename Apply>
void ApplyAddedValueIfStored(const QSettings::SettingsMap& key, QLatin1StringView name, Read read,
                             Apply apply) {
    (void)ApplyIfStored(key, name, read, apply);
}

// The window's place is taken only when all of it is stored and readable; a part of it alone
// says nothing.
void ApplyPlacement(const QSettings::SettingsMap& key, WindowSettings& window) {
    WindowPlacement placement;
    const std::pair<QLatin1StringView, std::int32_t*> numbers[] = {
        {names::WindowLeft, &placement.left},
        {names::WindowTop, &placement.top},
        {names::WindowWidth, &placement.width},
        {names::WindowHeight, &placement.height},
    };
    for (const auto& [name, number] : numbers) {
        const auto found = key.constFind(name);
        const std::optional<std::int32_t> read =
            found == key.cend() ? std::nullopt : ReadInteger(found.value());
        if (!read)
            return;
        *number = *read;
    }
    const auto maximized = key.constFind(names::WindowMaximized);
    const std::optional<bool> flag =
        maximized == key.cend() ? std::nullopt : ReadFlag(maximized.value());
    if (!flag)
        return;
    placement.maximized = *flag;
    window.SetPlacement(placement);
}

// The 79 values of the first version: one that cannot be read ends their load there, with the
// earlier steps done.
bool LoadFirstValues(WindowSettings& window, RuleTable& active, const QSettings::SettingsMap& key) {
    for (SlotIndex slot = 0; slot < kSlotCount; ++slot) {
        const auto found = key.constFind(LetterValueName(slot));
        if (found == key.cend())
            continue;
        const std::optional<QString> text = ReadText(found.value());
        if (!text)
            return false;
        SetRuleText(active, slot, text->toStdU16String());
    }

    if (!ApplyIfStored(key, names::ToolBar, ReadFlag, [&](bool on) { window.SetToolBar(on); }) ||
        !ApplyIfStored(key, names::StatusBar, ReadFlag,
                       [&](bool on) { window.SetStatusBar(on); }) ||
        !ApplyIfStored(key, names::ShowHint, ReadFlag, [&](bool on) { window.SetShowHint(on); }))
        return false;
    window.SyncViewChecks();

    const auto addStyleWhenSet = [&](QLatin1StringView name, bool FontStyleSet::*member) {
        return ApplyIfStored(key, name, ReadFlag, [&](bool on) {
            if (!on)
                return;
            FontStyleSet style = window.FontStyle();
            style.*member = true;
            window.SetFontStyle(style);
        });
    };
    if (!ApplyIfStored(key, names::WordWrap, ReadFlag, [&](bool on) { window.SetWordWrap(on); }) ||
        !ApplyIfStored(key, names::FontName, ReadText,
                       [&](const QString& name) { window.SetFontName(name); }) ||
        !ApplyIfStored(key, names::FontSize, ReadInteger,
                       [&](std::int32_t points) { window.SetFontSize(points); }) ||
        !ApplyIfStored(key, names::FontColor, ReadInteger,
                       [&](std::int32_t color) { window.SetFontColor(color); }) ||
        // Bold, when set, replaces the whole style; the other three add to it.
        !ApplyIfStored(key, names::FontBold, ReadFlag,
                       [&](bool on) {
                           if (on)
                               window.SetFontStyle(FontStyleSet{.bold = true});
                       }) ||
        !addStyleWhenSet(names::FontStrikeOut, &FontStyleSet::strikeOut) ||
        !addStyleWhenSet(names::FontUnderline, &FontStyleSet::underline) ||
        !addStyleWhenSet(names::FontItalic, &FontStyleSet::italic))
        return false;
    window.SyncPaneFonts();
    return true;
}

// The values added after the 79, each read on its own whatever became of the others.
void LoadAddedValues(WindowSettings& window, RuleChoices* choices,
                     const QSettings::SettingsMap& key) {
    if (choices) {
        ApplyAddedValueIfStored(key, names::Scheme, ReadText, [&](const QString& name) {
            const std::string shortName = name.toStdString();
            if (FindScheme(shortName))
                choices->scheme = shortName;
        });
        ApplyAddedValueIfStored(key, names::CapitalWords, ReadFlag,
                                [&](bool on) { choices->capitalWords = on; });
        // A faulty text gives no context rules.
        ApplyAddedValueIfStored(key, names::ContextRules, ReadText, [&](const QString& text) {
            const QByteArray bytes = text.toUtf8();
            const std::optional<ContextRules> rules = ParseContextRules(
                std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
            choices->context = rules.value_or(ContextRules{});
        });
    }
    ApplyAddedValueIfStored(key, names::SaveFormat, ReadInteger,
                            [&](std::int32_t format) { window.SetSaveFormatNumber(format); });
    ApplyAddedValueIfStored(key, names::LiveRecode, ReadFlag,
                            [&](bool on) { window.SetLiveRecode(on); });
    ApplyPlacement(key, window);
}

bool LoadFromKey(WindowSettings& window, RuleTable& active, const RuleTable& defaults,
                 RuleChoices* choices, const QString& path) {
    if (choices)
        *choices = RuleChoices{};
    // Starting from the defaults leaves no letter without a replacement when some are missing
    // or unreadable.
    active = defaults;
    const StoredKey stored = ReadSettingsKey(path);
    if (stored.state == KeyState::Damaged)
        return false;
    // A key the user may only read, or that is not a file at all, counts as absent.
    if (stored.state != KeyState::Read)
        return true;
    const bool firstValuesRead = LoadFirstValues(window, active, stored.values);
    LoadAddedValues(window, choices, stored.values);
    return firstValuesRead;
}

QVariant FlagValue(bool on) {
    return on ? 1 : 0;
}

void StoreValues(const WindowSettings& window, const RuleTable& active, const RuleChoices* choices,
                 QSettings::SettingsMap& key) {
    const FontStyleSet style = window.FontStyle();
    key.insert(names::ToolBar, FlagValue(window.ToolBar()));
    key.insert(names::StatusBar, FlagValue(window.StatusBar()));
    key.insert(names::ShowHint, FlagValue(window.ShowHint()));
    key.insert(names::WordWrap, FlagValue(window.WordWrap()));
    key.insert(names::FontName, window.FontName());
    key.insert(names::FontSize, window.FontSize());
    key.insert(names::FontColor, window.FontColor());
    key.insert(names::FontBold, FlagValue(style.bold));
    key.insert(names::FontStrikeOut, FlagValue(style.strikeOut));
    key.insert(names::FontUnderline, FlagValue(style.underline));
    key.insert(names::FontItalic, FlagValue(style.italic));
    key.insert(names::OpenDir, FolderPart(window.OpenFileName()));
    key.insert(names::SaveDir, FolderPart(window.SaveFileName()));
    for (SlotIndex slot = 0; slot < kSlotCount; ++slot)
        key.insert(LetterValueName(slot), QString::fromStdU16String(GetRuleText(active, slot)));
    if (choices) {
        key.insert(names::Scheme, QString::fromStdString(choices->scheme));
        key.insert(names::CapitalWords, FlagValue(choices->capitalWords));
    }
    key.insert(names::SaveFormat, window.SaveFormatNumber());
    key.insert(names::LiveRecode, FlagValue(window.LiveRecode()));
    if (choices) {
        const std::string rules = WriteContextRules(choices->context).value_or(std::string());
        key.insert(names::ContextRules,
                   QString::fromUtf8(rules.data(), static_cast<qsizetype>(rules.size())));
    }
    if (const std::optional<WindowPlacement> placement = window.Placement()) {
        key.insert(names::WindowLeft, placement->left);
        key.insert(names::WindowTop, placement->top);
        key.insert(names::WindowWidth, placement->width);
        key.insert(names::WindowHeight, placement->height);
        key.insert(names::WindowMaximized, FlagValue(placement->maximized));
    }
}

bool SaveToKey(const WindowSettings& window, const RuleTable& active, const RuleChoices* choices,
               const QString& path) {
    // A damaged key comes as no values and is replaced whole; the values of other names stay.
    return UpdateSettingsKey(
        path, [&](QSettings::SettingsMap& key) { StoreValues(window, active, choices, key); });
}

} // namespace

bool LoadSettings(WindowSettings& window, RuleTable& active, const RuleTable& defaults,
                  const QString& path) {
    try {
        return LoadFromKey(window, active, defaults, nullptr, path);
    } catch (...) {
        return false;
    }
}

bool LoadSettings(WindowSettings& window, RuleTable& active, const RuleTable& defaults,
                  RuleChoices& choices, const QString& path) {
    try {
        return LoadFromKey(window, active, defaults, &choices, path);
    } catch (...) {
        return false;
    }
}

bool SaveSettings(const WindowSettings& window, const RuleTable& active, const QString& path) {
    try {
        return SaveToKey(window, active, nullptr, path);
    } catch (...) {
        return false;
    }
}

bool SaveSettings(const WindowSettings& window, const RuleTable& active, const RuleChoices& choices,
                  const QString& path) {
    try {
        return SaveToKey(window, active, &choices, path);
    } catch (...) {
        return false;
    }
}

QString FolderPart(const QString& fileName) {
    const qsizetype last = std::max(
        {fileName.lastIndexOf(u'\\'), fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u':')});
    return fileName.left(last + 1);
}

} // namespace miravesk
