#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QMetaType>
#include <QSettings>
#include <QString>

#include <cstdint>
#include <optional>

namespace miravesk {

// Registry value type numbers that the settings rules name.
inline constexpr std::uint32_t kRegNone = 0;
inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegExpandSz = 2;
inline constexpr std::uint32_t kRegBinary = 3;
inline constexpr std::uint32_t kRegDword = 4;

// How a settings map holds registry values:
//  - REG_DWORD: int, the 32-bit pattern read as a signed number;
//  - REG_SZ: QString (may hold NULs; readers end the text at the first one);
//  - every other type, and REG_SZ data that are not valid UTF-8: RegistryValue, the type number
//    with the data bytes exactly as stored.
struct RegistryValue {
    std::uint32_t type = kRegNone;
    QByteArray data;

    friend bool operator==(const RegistryValue&, const RegistryValue&) = default;
};

// A real settings file is a few kilobytes; larger ones are taken as damaged. Values that other
// tools added may fill kMaxOtherValuesBytes, and the program's own 79 values have room of their
// own, so that a file that loads can always be saved again with whatever the user changed.
inline constexpr qsizetype kMaxOtherValuesBytes = 4 * 1024 * 1024;
inline constexpr qsizetype kOwnValuesRoom = 1024 * 1024;
inline constexpr qsizetype kMaxRegistryExportBytes = kMaxOtherValuesBytes + kOwnValuesRoom + 1024;

// The settings file, written like a registry export:
//
//   Miravesk Registry Export Version 1
//
//   [HKEY_CURRENT_USER\Velmorin]
//   "ToolBar"=dword:00000001
//   "FontName"="MS Sans Serif"
//   "Other"=hex(2):25,54,45,4d,50,25
//
// Texts are UTF-8 between quotes with \" and \\ escaped; a text holding control characters is
// written as hex(1) with its UTF-8 bytes. Reading also takes a UTF-8 byte order mark, CR LF line
// ends, blank lines, comment lines starting with ';', "hex:" for REG_BINARY, hex(4) of four bytes
// as a REG_DWORD, and hex lists continued on the next line after ",\".

// False when the bytes are not one whole well-formed file of at most kMaxRegistryExportBytes;
// `out` is then empty. Work is linear in the size of the input.
bool ParseRegistryExport(QByteArrayView bytes, QSettings::SettingsMap& out);

// The program's settings values first, in the order of writing, then any other names in map
// order.
// Empty when a name or value cannot be written so that it reads back equal (an empty name, a
// name with control characters, a value of another QVariant type) or when the file would pass
// kMaxRegistryExportBytes. A text with unpaired surrogates is written with replacement
// characters.
std::optional<QByteArray> WriteRegistryExport(const QSettings::SettingsMap& values);

// The text of UTF-8 bytes; empty when they are not valid UTF-8. A leading byte order mark is
// kept as a character.
std::optional<QString> DecodeUtf8Strictly(QByteArrayView bytes);

// The values' lines, as written, fit the file's limits: at most kOwnValuesRoom bytes for the 79
// values and kMaxOtherValuesBytes for all others. A settings file whose values do not is taken
// as damaged, and such values are never saved.
bool LeavesRoomToSave(const QSettings::SettingsMap& values);

} // namespace miravesk

Q_DECLARE_METATYPE(miravesk::RegistryValue)
