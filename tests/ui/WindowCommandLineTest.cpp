// The window program's own command line, run as a process without a display: everything on it is
// read before the GUI starts, and its texts are Russian whatever the locale.
#include <QProcess>
#include <QTest>

class WindowCommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void printsAndExits_data();
    void printsAndExits();
    void badCommandLineIsRefused_data();
    void badCommandLineIsRefused();

private:
    struct Finished {
        int status = -1;
        QByteArray out;
        QByteArray err;
    };
    static Finished run(const QStringList& arguments, const QString& locale);
    // Russian whatever the locale says.
    static inline const QStringList kLocales = {QStringLiteral("C"), QStringLiteral("en_US.UTF-8"),
                                                QStringLiteral("ru_RU.UTF-8")};
    static constexpr int kTimeoutMs = 60'000;
};

WindowCommandLineTest::Finished WindowCommandLineTest::run(const QStringList& arguments,
                                                           const QString& locale) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE", "LANG", "LC_MESSAGES"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LC_ALL"), locale);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(MIRAVESK_WINDOW_PROGRAM), arguments);
    if (!process.waitForFinished(kTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

void WindowCommandLineTest::printsAndExits_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("start");
    const QString usage = QStringLiteral("Использование: miravesk ");
    QTest::newRow("--help") << QStringList{"--help"} << usage;
    QTest::newRow("-h") << QStringList{"-h"} << usage;
    QTest::newRow("Qt's option before --help")
        << QStringList{"-style", "fusion", "--help"} << usage;
    QTest::newRow("--version") << QStringList{"--version"}
                               << QStringLiteral("miravesk " MIRAVESK_VERSION "\n");
}

void WindowCommandLineTest::printsAndExits() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, start);
    for (const QString& locale : kLocales) {
        const Finished finished = run(arguments, locale);
        QCOMPARE(finished.status, 0);
        const QString out = QString::fromUtf8(finished.out);
        QVERIFY2(out.startsWith(start), qPrintable(locale + u' ' + out));
        QVERIFY(finished.err.isEmpty());
    }
}

void WindowCommandLineTest::badCommandLineIsRefused_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason");
    QTest::newRow("unknown long option")
        << QStringList{"--bogus"} << QStringLiteral("неизвестный параметр «--bogus»");
    QTest::newRow("unknown short option")
        << QStringList{"-x", "a.txt"} << QStringLiteral("неизвестный параметр «-x»");
    QTest::newRow("two files") << QStringList{"a.txt", "b.txt"}
                               << QStringLiteral("можно указать только один ФАЙЛ");
    QTest::newRow("the value of Qt's option is not a file")
        << QStringList{"-style", "fusion", "a.txt", "b.txt"}
        << QStringLiteral("можно указать только один ФАЙЛ");
    QTest::newRow("after -- an option is a file")
        << QStringList{"--", "--bogus", "a.txt"}
        << QStringLiteral("можно указать только один ФАЙЛ");
    QTest::newRow("Qt's option without its value")
        << QStringList{"-platform"} << QStringLiteral("после «-platform» не указано значение");
    QTest::newRow("a value to --help")
        << QStringList{"--help=all"} << QStringLiteral("у параметра «--help» не бывает значения");
}

void WindowCommandLineTest::badCommandLineIsRefused() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    for (const QString& locale : kLocales) {
        const Finished finished = run(arguments, locale);
        QCOMPARE(finished.status, 2);
        QCOMPARE(QString::fromUtf8(finished.err),
                 QStringLiteral("miravesk: %1\nПодробнее: miravesk --help\n").arg(reason));
        QVERIFY(finished.out.isEmpty());
    }
}

QTEST_GUILESS_MAIN(WindowCommandLineTest)
#include "WindowCommandLineTest.moc"
