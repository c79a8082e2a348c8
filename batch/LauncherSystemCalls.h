#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The operating-system calls of miravesk-recode's own part, which links no Qt (its module's are
// in SystemCalls.cpp). Where a call has no counterpart on a system, the common case is not
// recoded there: the module does all.
namespace miravesk::batch::launcher {

// Whether this system has the calls below that the common case needs.
bool QuickPathAvailable();

// A regular file opened for reading, or nothing (not there, not a regular file, not readable).
std::optional<int> OpenRegularFile(const char* name);

// Standard input, when it is a regular file, and the position it is read from.
std::optional<std::int64_t> StandardInputFilePosition();
// Puts standard input back at `position`, so that the module reads it from there.
bool RewindStandardInput(std::int64_t position);

inline constexpr int kStandardInput = 0;
inline constexpr int kStandardOutput = 1;

// Reads up to `size` bytes; -1 with `error` (errno) set when the read failed.
std::int64_t ReadSome(int descriptor, char* data, std::size_t size, int& error);
// Writes all `size` bytes; false with `error` set when a write failed.
bool WriteAll(int descriptor, const char* data, std::size_t size, int& error);
void Close(int descriptor);

// Lets a pipe on standard output hold `bytes`, as the module does.
void WidenStandardOutputPipe(int bytes);

// True only when the user's settings file `fileName` is surely not there: in the folder of the
// configuration files that Qt names ($XDG_CONFIG_HOME, else ~/.config), worked out here the same
// way. False wherever that folder is in doubt or the settings live elsewhere (the registry).
bool SettingsFileSurelyAbsent(const char* fileName);

// The folder of the running program, without a trailing separator (from `programName`, argv[0],
// where the system does not tell); empty when unknown.
std::string ProgramFolder(const char* programName);

bool FileExists(const std::string& path);

// The address of `entry` in the module at `path`, loaded for good; null with `error` set.
void* LoadModuleEntry(const std::string& path, const char* entry, std::string& error);

} // namespace miravesk::batch::launcher
