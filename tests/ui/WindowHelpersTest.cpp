// The main window's helpers on their own: pane heights, hint parts, stored colours and the
// pane's line model.
#include "HintMirror.h"
#include "PaneFont.h"
#include "PaneLayout.h"
#include "PaneText.h"
#include "miravesk/Recoder.h"
#include "miravesk/WindowSettings.h"

#include <QPlainTextEdit>
#include <QStringList>
#include <QTest>
#include <QTextDocument>

using namespace miravesk;

class WindowHelpersTest : public QObject {
    Q_OBJECT

private slots:
    void upperPaneHeight_data();
    void upperPaneHeight();
    void hintParts_data();
    void hintParts();
    void storedColors_data();
    void storedColors();
    void paneTextLength_data();
    void paneTextLength();
    void recodedPane_data();
    void recodedPane();
};

void WindowHelpersTest::upperPaneHeight_data() {
    QTest::addColumn<int>("h1");
    QTest::addColumn<int>("h2");
    QTest::addColumn<int>("previousSum");
    QTest::addColumn<int>("expected");
    QTest::newRow("unchanged") << 115 << 115 << 230 << 115;
    QTest::newRow("one taller, 115.5 to even") << 115 << 116 << 230 << 116;
    QTest::newRow("one shorter, 114.5 to even") << 115 << 114 << 230 << 114;
    QTest::newRow("toolbar hidden") << 115 << 141 << 230 << 128;
    QTest::newRow("after a drag to 60") << 60 << 171 << 230 << 60;
    QTest::newRow("after a drag, taller") << 60 << 200 << 230 << 68;
    QTest::newRow("lower pane gone") << 115 << 0 << 230 << 58;
    QTest::newRow("nothing left") << 0 << 0 << 115 << 0;
    QTest::newRow("no previous total: even split") << 0 << 40 << 0 << 20;
    QTest::newRow("no previous total, odd: to even") << 0 << 41 << 0 << 20;
    QTest::newRow("no previous total, nothing") << 0 << 0 << 0 << 0;
    QTest::newRow("large sizes do not overflow") << 40000 << 40000 << 80000 << 40000;
}

void WindowHelpersTest::upperPaneHeight() {
    QFETCH(int, h1);
    QFETCH(int, h2);
    QFETCH(int, previousSum);
    QFETCH(int, expected);
    QCOMPARE(ProportionalUpperHeight(h1, h2, previousSum), expected);
}

void WindowHelpersTest::hintParts_data() {
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("shortPart");
    QTest::addColumn<QString>("longPart");
    QTest::newRow("both parts") << "Исходный|Исходный, символов: 3"
                                << "Исходный"
                                << "Исходный, символов: 3";
    QTest::newRow("no bar") << "Вызов справки"
                            << "Вызов справки"
                            << "Вызов справки";
    QTest::newRow("first bar splits") << "a|b|c"
                                      << "a"
                                      << "b|c";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void WindowHelpersTest::hintParts() {
    QFETCH(QString, hint);
    QFETCH(QString, shortPart);
    QFETCH(QString, longPart);
    QCOMPARE(ShortHintPart(hint), shortPart);
    QCOMPARE(LongHintPart(hint), longPart);
}

void WindowHelpersTest::storedColors_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<QColor>("color");
    QTest::newRow("red in the low byte") << 0x0000FF << QColor(255, 0, 0);
    QTest::newRow("blue in the third byte") << 0xFF0000 << QColor(0, 0, 255);
    QTest::newRow("mixed") << 0x102030 << QColor(0x30, 0x20, 0x10);
}

void WindowHelpersTest::storedColors() {
    QFETCH(int, stored);
    QFETCH(QColor, color);
    QCOMPARE(ColorFromStored(stored, QPalette()), color);
    QCOMPARE(StoredFromColor(color), stored);
}

void WindowHelpersTest::paneTextLength_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("length");
    QTest::newRow("empty") << "" << qint64{0};
    QTest::newRow("one letter") << "ж" << qint64{1};
    QTest::newRow("one break") << "\n" << qint64{2};
    QTest::newRow("two lines ended") << "ab\ncd\n" << qint64{8};
}

void WindowHelpersTest::paneTextLength() {
    QFETCH(QString, text);
    QFETCH(qint64, length);
    QPlainTextEdit pane;
    pane.setPlainText(text);
    QCOMPARE(PaneTextLength(pane), length);
    QCOMPARE(PaneText(pane), text);
}

void WindowHelpersTest::recodedPane_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::newRow("empty pane has no lines") << ""
                                             << "";
    QTest::newRow("final break adds no line") << "а\nб\n"
                                              << "a\nb\n";
    QTest::newRow("inner empty lines count") << "а\n\n"
                                             << "a\n\n";
    QTest::newRow("only a break") << "\n"
                                  << "\n";
    QTest::newRow("no final break") << "а\nб"
                                    << "a\nb\n";
    QTest::newRow("no-break space kept") << "a\u00A0b"
                                         << "a\u00A0b\n";
}

// Lines that fit the pane's width are its rows with word wrap on and its hard lines with it off.
void WindowHelpersTest::recodedPane() {
    QFETCH(QString, text);
    QFETCH(QString, result);
    const Recoder recoder(MakeDefaultRules());
    QPlainTextEdit pane;
    pane.setPlainText(text);
    for (const auto mode : {QPlainTextEdit::NoWrap, QPlainTextEdit::WidgetWidth}) {
        pane.setLineWrapMode(mode);
        QCOMPARE(RecodePaneText(pane, recoder), result);
    }
}

QTEST_MAIN(WindowHelpersTest)
#include "WindowHelpersTest.moc"
