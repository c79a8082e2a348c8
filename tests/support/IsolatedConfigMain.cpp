// The main of the GoogleTest suites that reach settings code: each run gets a configuration
// folder of its own.
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    // Nothing here may reach the real user's settings, not even through a default argument.
    const QTemporaryDir configHome;
    if (!configHome.isValid())
        return 1;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome.path()));
    return RUN_ALL_TESTS();
}
