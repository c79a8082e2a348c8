#include "SystemAccess.h"

#ifdef Q_OS_UNIX
#include <QFile>

#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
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

} // namespace miravesk::faults
