#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <utility>

#include <gtest/gtest.h>

namespace miravesk::testing_support {

// The variables that choose the messages' language (LANG=ru_RU.UTF-8 ...), set on top of an
// environment without any. Without them a run has the C locale, so its messages are English
// whatever the user's are.
using LanguageVariables = QList<std::pair<QString, QString>>;

struct BatchRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs miravesk-recode in a folder of its own with a configuration folder of its own, so that no
// run reaches the user's settings. Every run is bounded: a hang fails the test, never the suite.
class BatchProgramTest : public ::testing::Test {
protected:
    static constexpr int kTimeoutMs = 60'000;

    void SetUp() override {
        ASSERT_TRUE(work.isValid());
        ASSERT_TRUE(QDir(work.path()).mkpath(QStringLiteral("config")));
    }

    QString Path(const QString& name) const { return work.filePath(name); }
    QString ConfigFolder() const { return work.filePath(QStringLiteral("config")); }

    QString WriteFile(const QString& name, const QByteArray& bytes) const {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return file.fileName();
    }

    static QByteArray ReadFile(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }

    void Start(QProcess& process, const QStringList& arguments,
               const LanguageVariables& language = {}) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), ConfigFolder());
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
            environment.remove(QString::fromLatin1(name));
        if (language.isEmpty())
            environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        for (const auto& [name, value] : language)
            environment.insert(name, value);
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(work.path());
        process.start(QStringLiteral(MIRAVESK_RECODE_PROGRAM), arguments);
    }

    BatchRun Run(const QStringList& arguments, const QByteArray& input = {},
                 int timeoutMs = kTimeoutMs, const LanguageVariables& language = {}) const {
        QProcess process;
        Start(process, arguments, language);
        if (!process.waitForStarted(timeoutMs)) {
            ADD_FAILURE() << "miravesk-recode did not start";
            return {};
        }
        process.write(input);
        process.closeWriteChannel();
        return Finish(process, timeoutMs);
    }

    // The program with standard input redirected from the file at `path`, as the shell's "<".
    BatchRun RunOnFile(const QStringList& arguments, const QString& path) const {
        QProcess process;
        process.setStandardInputFile(path);
        Start(process, arguments);
        if (!process.waitForStarted(kTimeoutMs)) {
            ADD_FAILURE() << "miravesk-recode did not start";
            return {};
        }
        return Finish(process, kTimeoutMs);
    }

    // Waits for the program to end, killing it after `timeoutMs`, and takes what it wrote.
    static BatchRun Finish(QProcess& process, int timeoutMs) {
        BatchRun run;
        if (!process.waitForFinished(timeoutMs)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "miravesk-recode did not finish in time";
            return run;
        }
        run.out = process.readAllStandardOutput();
        run.err = process.readAllStandardError();
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return run;
    }

    QTemporaryDir work;
};

} // namespace miravesk::testing_support
