// miravesk-recode: the window's recoding for scripts and whole folders of files. The common case
// (one UTF-8 file into standard output) is recoded here with no library but the C++ one, so that
// starting the program costs what starting a small tool does; the rest of the program is a module
// that brings Qt, loaded only when needed.
#include "LauncherSystemCalls.h"
#include "ProgramModule.h"
#include "QuickRecode.h"

#include <cstdio>
#include <string>

namespace miravesk::batch {
namespace {

// The module, beside the program in the build folder, in the library folder once installed.
void* ModuleEntry(const char* programName, const char* entry) {
    const std::string folder = launcher::ProgramFolder(programName);
    const std::string file = MIRAVESK_PROGRAM_MODULE;
    std::string path = folder + '/' + file;
    if (!launcher::FileExists(path))
        path = folder + "/" MIRAVESK_PROGRAM_MODULE_DIR "/" + file;
    std::string error;
    void* const address = launcher::LoadModuleEntry(path, entry, error);
    if (address == nullptr)
        std::fprintf(stderr, "miravesk-recode: %s: %s\n", path.c_str(), error.c_str());
    return address;
}

constexpr int kExitFailure = 1;

} // namespace
} // namespace miravesk::batch

int main(int argc, char* argv[]) {
    using namespace miravesk::batch;
    const QuickOutcome quick = TryQuickRecode(argc, argv);
    if (quick.taken && !quick.failure)
        return 0;
    if (quick.taken) {
        if (void* const entry = ModuleEntry(argv[0], kReportEntryName))
            reinterpret_cast<ReportEntry>(entry)(*quick.failure);
        return kExitFailure;
    }
    void* const entry = ModuleEntry(argv[0], kProgramEntryName);
    return entry != nullptr ? reinterpret_cast<ProgramEntry>(entry)(argc, argv) : kExitFailure;
}
