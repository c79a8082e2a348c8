#include "LauncherSystemCalls.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace miravesk::batch::launcher {

#if defined(_WIN32)

bool QuickPathAvailable() {
    return false; // the settings live in the registry; the module reads them
}

std::optional<int> OpenRegularFile(const char*) {
    return std::nullopt;
}

std::optional<std::int64_t> StandardInputFilePosition() {
    return std::nullopt;
}

bool RewindStandardInput(std::int64_t) {
    return false;
}

std::int64_t ReadSome(int, char*, std::size_t, int& error) {
    error = ENOSYS;
    return -1;
}

bool WriteAll(int, const char*, std::size_t, int& error) {
    error = ENOSYS;
    return false;
}

void Close(int) {}

void WidenStandardOutputPipe(int) {}

bool SettingsFileSurelyAbsent(const char*) {
    return false;
}

namespace {

std::wstring Wide(const std::string& text) {
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 1), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), length);
    wide.resize(wide.size() - 1);
    return wide;
}

} // namespace

std::string ProgramFolder(const char*) {
    std::wstring path(32768, L'\0');
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    path.resize(length);
    path = path.substr(0, path.find_last_of(L"\\/"));
    const int bytes =
        ::WideCharToMultiByte(CP_UTF8, 0, path.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string folder(static_cast<std::size_t>(bytes > 0 ? bytes : 1), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, path.c_str(), -1, folder.data(), bytes, nullptr, nullptr);
    folder.resize(folder.size() - 1);
    return folder;
}

bool FileExists(const std::string& path) {
    return ::GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void* LoadModuleEntry(const std::string& path, const char* entry, std::string& error) {
    const HMODULE module = ::LoadLibraryW(Wide(path).c_str());
    void* const address =
        module != nullptr ? reinterpret_cast<void*>(::GetProcAddress(module, entry)) : nullptr;
    if (address == nullptr)
        error = "error " + std::to_string(::GetLastError());
    return address;
}

#else

namespace {

// A folder named by the environment that is taken as it stands: absolute, with no "." or ".."
// in it, which Qt would resolve by the name rather than as the system does.
bool PlainAbsoluteFolder(std::string_view folder) {
    if (folder.empty() || folder.front() != '/')
        return false;
    std::size_t start = 0;
    while (start < folder.size()) {
        const std::size_t end = std::min(folder.find('/', start), folder.size());
        const std::string_view part = folder.substr(start, end - start);
        if (part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

bool QuickPathAvailable() {
    return true;
}

std::optional<int> OpenRegularFile(const char* name) {
    const int descriptor = ::open(name, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return std::nullopt;
    }
    return descriptor;
}

std::optional<std::int64_t> StandardInputFilePosition() {
    struct stat status {};
    if (::fstat(kStandardInput, &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    const off_t position = ::lseek(kStandardInput, 0, SEEK_CUR);
    if (position < 0)
        return std::nullopt;
    return std::int64_t{position};
}

bool RewindStandardInput(std::int64_t position) {
    return ::lseek(kStandardInput, static_cast<off_t>(position), SEEK_SET) == position;
}

std::int64_t ReadSome(int descriptor, char* data, std::size_t size, int& error) {
    for (;;) {
        const ssize_t count = ::read(descriptor, data, size);
        if (count >= 0)
            return count;
        if (errno != EINTR) {
            error = errno;
            return -1;
        }
    }
}

bool WriteAll(int descriptor, const char* data, std::size_t size, int& error) {
    while (size > 0) {
        const ssize_t count = ::write(descriptor, data, size);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        data += count;
        size -= static_cast<std::size_t>(count);
    }
    return true;
}

void Close(int descriptor) {
    ::close(descriptor);
}

void WidenStandardOutputPipe(int bytes) {
#ifdef F_SETPIPE_SZ
    struct stat status {};
    if (::fstat(kStandardOutput, &status) == 0 && S_ISFIFO(status.st_mode) &&
        ::fcntl(kStandardOutput, F_GETPIPE_SZ) < bytes)
        (void)::fcntl(kStandardOutput, F_SETPIPE_SZ, bytes); // a refusal keeps the pipe
#else
    (void)bytes;
#endif
}

bool SettingsFileSurelyAbsent(const char* fileName) {
    std::string folder;
    const char* const configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome != nullptr && *configHome != '\0') {
        folder = configHome;
    } else {
        const char* const home = std::getenv("HOME");
        if (home == nullptr)
            return false;
        folder = std::string(home) + "/.config";
    }
    if (!PlainAbsoluteFolder(folder))
        return false;
    struct stat status {};
    return ::stat((folder + '/' + fileName).c_str(), &status) != 0 && errno == ENOENT;
}

std::string ProgramFolder(const char* programName) {
    std::string path(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length > 0 && static_cast<std::size_t>(length) < path.size()) {
        path.resize(static_cast<std::size_t>(length));
    } else {
        char* const resolved = programName != nullptr && std::strchr(programName, '/') != nullptr
                                   ? ::realpath(programName, nullptr)
                                   : nullptr;
        if (resolved == nullptr)
            return {};
        path = resolved;
        std::free(resolved);
    }
    return path.substr(0, path.rfind('/'));
}

bool FileExists(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}

void* LoadModuleEntry(const std::string& path, const char* entry, std::string& error) {
    void* const module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    void* const address = module != nullptr ? ::dlsym(module, entry) : nullptr;
    if (address == nullptr) {
        const char* const reason = ::dlerror();
        error = reason != nullptr ? reason : "no entry";
    }
    return address;
}

#endif

} // namespace miravesk::batch::launcher
