#pragma once

#include <QString>
#include <QtGlobal>

// The few operating-system calls that the fault tests need, kept in one place. On systems
// without them the operations report that they are unavailable and the cases that need them
// are skipped.
namespace miravesk::faults {

// Stands in for a full disk: from now on this process may not write files longer than `bytes`;
// a write past that fails instead of ending the process. False when unavailable.
bool LimitFileSize(qint64 bytes);

// Lets files grow as far as the system allows again.
bool LiftFileSizeLimit();

// Whether this process runs with the rights of the system administrator, for whom permission
// bits stop no write.
bool RunsAsAdministrator();

// The unprivileged account that the permission cases run as when the tests run as the
// administrator, with its group.
inline constexpr const char* kUnprivilegedUser = "nobody";
inline constexpr const char* kUnprivilegedGroup = "nogroup";

// Makes the unprivileged account the owner of `path`. False when unavailable.
bool HandToUnprivilegedUser(const QString& path);

// Makes a FIFO at `path`. False when unavailable.
bool MakeFifo(const QString& path);

// Makes a character device node at `path` that reads as endless zero bytes, as /dev/zero does.
// Only the administrator may; false when unavailable.
bool MakeZeroDeviceNode(const QString& path);

// Whether `path` (not following links) is a FIFO, or a character device.
bool IsFifo(const QString& path);
bool IsCharacterDevice(const QString& path);

} // namespace miravesk::faults
