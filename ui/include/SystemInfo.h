#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace miravesk {

// The parts of the Windows version record that the About dialog shows.
struct OsVersionRecord {
    std::uint32_t platformId = 0; // 1: Windows 95 family, 2: NT family, 0: the query failed
    std::uint32_t majorVersion = 0;
    std::uint32_t minorVersion = 0;
    std::uint32_t buildNumber = 0;
    QString servicePack;
};

// The version record, read once per process; all zero and empty when the query fails. Empty on
// systems other than Windows, which have no such record.
std::optional<OsVersionRecord> WindowsVersionRecord();

// The total installed physical memory in bytes, or 0 when the system does not tell.
std::uint64_t TotalPhysicalMemoryBytes();

} // namespace miravesk
