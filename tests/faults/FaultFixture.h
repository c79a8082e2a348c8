#pragma once

#include "SystemAccess.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* os) {
    *os << "bytes(" << bytes.size() << "): " << bytes.left(64).toHex(' ').toStdString();
}

namespace miravesk::faults {

// What the driver printed on its first line, and its exit code.
struct DriverOutcome {
    QString output;
    int exitCode = -1;
};

inline QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
    ASSERT_TRUE(file.commit());
}

inline constexpr QFileDevice::Permissions kReadOnly =
    QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
inline constexpr QFileDevice::Permissions kOwnerWrites = kReadOnly | QFileDevice::WriteOwner;
inline constexpr QFileDevice::Permissions kFolderReadOnly =
    kReadOnly | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
inline constexpr QFileDevice::Permissions kFolderOwnerWrites =
    kFolderReadOnly | QFileDevice::WriteOwner;

// A scratch folder that the unprivileged user can reach, and the driver process.
class FaultTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QFile::setPermissions(dir_.path(), kFolderReadOnly | QFileDevice::WriteOwner));
    }

    void TearDown() override {
        // Lets the folder be removed when the tests do not run as the administrator.
        for (const QString& path : restrictedPaths_)
            QFile::setPermissions(path, kFolderOwnerWrites);
    }

    QString PathOf(const QString& name) const { return dir_.filePath(name); }

    QStringList Entries(const QString& folder) const {
        QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                     QDir::Hidden | QDir::System);
        entries.sort();
        return entries;
    }

    // Gives the path the permissions and, when the tests run as the administrator, to the user
    // that the unprivileged driver runs as, so that its permission bits apply to that user.
    void Restrict(const QString& path, QFileDevice::Permissions permissions) {
        if (RunsAsAdministrator()) {
            ASSERT_TRUE(HandToUnprivilegedUser(path)) << path.toStdString();
        }
        ASSERT_TRUE(QFile::setPermissions(path, permissions));
        restrictedPaths_.append(path);
    }

    // The driver is stopped after `boundMs`, so that an operation that hangs fails the case
    // instead of the whole suite.
    static DriverOutcome Run(const QString& program, const QStringList& args,
                             int boundMs = kDriverBoundMs) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, args);
        if (!process.waitForFinished(boundMs) || process.exitStatus() != QProcess::NormalExit) {
            process.kill();
            process.waitForFinished();
            return {QStringLiteral("driver did not finish"), -1};
        }
        const QString output = QString::fromUtf8(process.readAllStandardOutput());
        return {output.section(u'\n', 0, 0), process.exitCode()};
    }

    static DriverOutcome RunDriver(const QStringList& args, int boundMs = kDriverBoundMs) {
        return Run(QStringLiteral(MIRAVESK_FAULT_DRIVER), args, boundMs);
    }

    static constexpr int kDriverBoundMs = 120000;

    // Runs the driver with the rights of an ordinary user. As the administrator that means
    // switching to the unprivileged account first; an ordinary user runs it directly.
    static DriverOutcome RunUnprivileged(const QStringList& args) {
        if (!RunsAsAdministrator())
            return RunDriver(args);
        return Run(QStringLiteral("setpriv"),
                   QStringList{QStringLiteral("--reuid=") + QLatin1StringView(kUnprivilegedUser),
                               QStringLiteral("--regid=") + QLatin1StringView(kUnprivilegedGroup),
                               QStringLiteral("--clear-groups"),
                               QStringLiteral(MIRAVESK_FAULT_DRIVER)} +
                       args);
    }

    // Empty when the unprivileged driver can run, else why not.
    static QString UnprivilegedDriverProblem() {
        if (RunsAsAdministrator() && QStandardPaths::findExecutable(u"setpriv"_qs).isEmpty())
            return u"setpriv is missing, so the administrator cannot drop its rights"_qs;
        const DriverOutcome probe = RunUnprivileged({u"probe"_qs});
        if (probe.exitCode != 0 || probe.output != u"ok")
            return u"the driver does not run as user nobody (is its folder readable by all?)"_qs;
        return {};
    }

    QTemporaryDir dir_;
    QStringList restrictedPaths_;
};

#define SKIP_UNLESS_UNPRIVILEGED_DRIVER_RUNS()                                                     \
    do {                                                                                           \
        if (const QString problem = UnprivilegedDriverProblem(); !problem.isEmpty())               \
            GTEST_SKIP() << "permission case skipped: " << problem.toStdString();                  \
    } while (false)

} // namespace miravesk::faults
