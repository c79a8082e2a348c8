// The window program's own command line, run as a process.
#include <QProcess>
#include <QTest>

class WindowCommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void printsAndExits_data();
    void printsAndExits();
    void moreThanOneFileIsRefused();

private:
    static constexpr int kTimeoutMs = 60'000;
};

void WindowCommandLineTest::printsAndExits_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("--help") << QStringLiteral("--help") << QByteArray("Usage: miravesk ");
    QTest::newRow("-h") << QStringLiteral("-h") << QByteArray("Usage: miravesk ");
    QTest::newRow("--version") << QStringLiteral("--version")
                               << QByteArray("miravesk " MIRAVESK_VERSION "\n");
}

void WindowCommandLineTest::printsAndExits() {
    QFETCH(QString, option);
    QFETCH(QByteArray, start);
    // They print without a display to show a window on.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(MIRAVESK_WINDOW_PROGRAM), {option});
    QVERIFY(process.waitForFinished(kTimeoutMs));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    const QByteArray out = process.readAllStandardOutput();
    QVERIFY2(out.startsWith(start), out.constData());
}

void WindowCommandLineTest::moreThanOneFileIsRefused() {
    QProcess process;
    process.start(QStringLiteral(MIRAVESK_WINDOW_PROGRAM), {"a.txt", "b.txt"});
    QVERIFY(process.waitForFinished(kTimeoutMs));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 2);
    QVERIFY(process.readAllStandardError().contains("only one FILE"));
}

QTEST_GUILESS_MAIN(WindowCommandLineTest)
#include "WindowCommandLineTest.moc"
