#include "SystemAccess.h"

#ifdef Q_OS_UNIX
#include <QFile>

#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace miravesk::faults {

bool LimitFileSize(qint64 bytes) {
#ifdef Q_OS_UNIX
    if (std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR)
        return false;
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return false;
    limit.rlim_cur = bytes < 0 ? limit.rlim_max : static_cast<rlim_t>(bytes);
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
#else
    Q_UNUSED(bytes);
    return false;
#endif
}

bool LiftFileSizeLimit() {
    return LimitFileSize(-1);
}

bool RunsAsAdministrator() {
#ifdef Q_OS_UNIX
    return geteuid() == 0;
#else
    return false;
#endif
}

bool HandToUnprivilegedUser(const QString& path) {
#ifdef Q_OS_UNIX
    const passwd* user = getpwnam(kUnprivilegedUser);
    const group* userGroup = getgrnam(kUnprivilegedGroup);
    return user != nullptr && userGroup != nullptr &&
           chown(QFile::encodeName(path).constData(), user->pw_uid, userGroup->gr_gid) == 0;
#else
    Q_UNUSED(path);
    return false;
#endif
}

#ifdef Q_OS_UNIX
namespace {

bool HasFileType(const QString& path, mode_t type) {
    struct stat status {};
    return lstat(QFile::encodeName(path).constData(), &status) == 0 &&
           (status.st_mode & S_IFMT) == type;
}

} // namespace
#endif

bool MakeFifo(const QString& path) {
#ifdef Q_OS_UNIX
    return mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
#else
    Q_UNUSED(path);
    return false;
#endif
}

bool MakeZeroDeviceNode(const QString& path) {
#if defined(Q_OS_LINUX)
    constexpr unsigned kMemoryDevices = 1;
    constexpr unsigned kZero = 5;
    return RunsAsAdministrator() && mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666,
                                          makedev(kMemoryDevices, kZero)) == 0;
#else
    Q_UNUSED(path);
    return false;
#endif
}

bool IsFifo(const QString& path) {
#ifdef Q_OS_UNIX
    return HasFileType(path, S_IFIFO);
#else
    Q_UNUSED(path);
    return false;
#endif
}

bool IsCharacterDevice(const QString& path) {
#ifdef Q_OS_UNIX
    return HasFileType(path, S_IFCHR);
#else
    Q_UNUSED(path);
    return false;
#endif
}

} // namespace miravesk::faults
