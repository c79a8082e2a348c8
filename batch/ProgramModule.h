#pragma once

// What miravesk-recode and its module agree on. The program itself recodes the common case (one
// UTF-8 file into standard output) with no library beyond the C++ one; everything else, and every
// message in the user's language, is the module's, which brings Qt.

#include <cstdint>

namespace miravesk::batch {

// The whole program as run from the command line; returns its exit status.
using ProgramEntry = int (*)(int argc, char** argv);

// A failure of the common case, which the module reports as the whole program would.
struct QuickFailure {
    enum class Kind : int { NotValidUtf8, ReadFailed, WriteFailed };
    Kind kind = Kind::NotValidUtf8;
    const char* input = nullptr; // as named on the command line ("-" for standard input)
    std::int64_t line = 0;       // NotValidUtf8: the line of the first bytes replaced
    std::int64_t bytes = 0;      // NotValidUtf8: the bytes replaced
    int systemError = 0;         // ReadFailed, WriteFailed: errno
};

// Writes the failure's message on standard error.
using ReportEntry = void (*)(const QuickFailure& failure);

// Room that both give a pipe on standard output (and the module one on standard input): a few
// blocks, so that neither end waits on the other for each one.
inline constexpr int kStandardPipeBytes = 1024 * 1024;

inline constexpr char kProgramEntryName[] = "MiraveskRecodeProgram";
inline constexpr char kReportEntryName[] = "MiraveskRecodeReport";

} // namespace miravesk::batch
